/*
 * Shows a list of rewards as a grid of cells that pop in, then sends copies of the items to their
 * counters. InitData recycles the old cells, fills and lays out new ones and starts Reveal, which
 * sets canClose once the last pop has begun. From then on a tap, a key, a pad button or the back
 * key leads to Closing, which launches the flights outside the play scene and ends in
 * OnCloseClick, where the caller's end action runs.
 */
#include "store/popup_rewards.h"

#include <algorithm>

#include "data/item_manager.h"
#include "data/economy/reward_grant.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/tween_shortcuts.h"
#include "framework/gm_global_event.h"
#include "framework/sfeedbacks.h"
#include "framework/sound_manager.h"
#include "framework/text_keys.h"
#include "framework/ui_kit.h"
#include "hub/world_messenger.h"
#include "store/store_grant.h"
#include "store/ui_rw_element.h"
#include "store/ui_vfx_manager.h"

namespace {

constexpr int kMaxFlyingCopies = 5;
constexpr float kGoldCounterDelay = 1.0f;  // the counter counts up as the coins arrive
constexpr float kCellGap = 30;

}  // namespace

PopupRewards::PopupRewards() : CardPopup("PopupRewards") {
  BuildCard({940, 820}, LocalText(text_keys::kRewards, "Rewards"), "");
  mHolder = frame->AddChild<engine::Node>("Holder");
  mHolder->SetLocalPosition({0, 20, 0});
  ui_kit::LabelStyle hint{.fontSize = 40, .color = ui_kit::palette::kInkSoft, .bold = false};
  txtTapToClose = ui_kit::AddLabel(frame, "TapToClose", LocalText("600", "Tap to continue"), hint, {0, -340, 0});
  cellTemplate = [] { return std::make_unique<UiRwElement>(); };
}

// Pooled cells come first; the template is called only when the pool is empty. The holder owns the
// cells, so the pool and activeElements keep plain pointers.
UiRwElement* PopupRewards::TakeCell() {
  if (!pool.empty()) {
    UiRwElement* cell = pool.top();
    pool.pop();
    cell->SetParent(mHolder, false);
    // The pool hands cells back in reverse, so this keeps the holder's children in the order of
    // the list.
    cell->SetAsLastSibling();
    return cell;
  }
  ++createdCells;
  return static_cast<UiRwElement*>(mHolder->Adopt(cellTemplate()));
}

void PopupRewards::InitData(const RewardData& data, std::function<void()> actionEnd) {
  actionEndRw = std::move(actionEnd);
  canClose = false;
  // A reveal still running would walk activeElements while it is refilled, and would allow closing
  // too early.
  if (reveal_) StopCoroutine(reveal_);
  for (UiRwElement* cell : activeElements) {
    // Without this an unfinished pop would go on scaling a pooled cell and play its sound under
    // the new list.
    engine::DOKill(cell);
    cell->SetActive(false);
    pool.push(cell);
  }
  activeElements.clear();
  // Kept as a copy because FlyItems reads it at closing time, long after this call.
  rewardData = data;

  WorldMessenger* hub = WorldMessenger::Instance();
  for (const RewardElement& e : rewardData.mElements) {
    UiRwElement* cell = TakeCell();
    cell->SetActive(true);
    engine::ArtRef art = hub ? hub->GetItemSprite(e.mId) : nullptr;
    cell->mIcon->art = art;
    cell->mIcon->SetActive(art != nullptr);
    cell->txtNum->text = ShopAmountText(e.mId, e.mAmount);
    activeElements.push_back(cell);
  }
  LayoutCells();
  txtTapToClose->SetActive(false);
  reveal_ = StartCoroutine(Reveal());
}

// Each row is centred by itself. Five cells at three per row give two rows: the first at -1, 0 and
// 1 steps across, the second at -0.5 and 0.5, with the rows half a step above and below the
// middle.
void PopupRewards::LayoutCells() {
  const int n = int(activeElements.size());
  // Keeps the division below valid if cellsPerRow is set to 0 or less.
  const int perRow = std::max(1, cellsPerRow);
  const int rows = (n + perRow - 1) / perRow;
  const float stepX = UiRwElement::kSize.x + kCellGap, stepY = UiRwElement::kSize.y + kCellGap;
  for (int i = 0; i < n; ++i) {
    const int row = i / perRow;
    const int inRow = std::min(perRow, n - row * perRow);
    const float x = (float(i % perRow) - float(inRow - 1) / 2) * stepX;
    const float y = (float(rows - 1) / 2 - float(row)) * stepY;
    activeElements[size_t(i)]->SetLocalPosition({x, y, 0});
  }
}

engine::Routine PopupRewards::Reveal() {
  // All cells shrink before the first wait, or the later ones would stand at full size until their
  // turn.
  for (UiRwElement* cell : activeElements) cell->SetLocalScale(0.f);
  for (size_t i = 0; i < activeElements.size(); ++i) {
    // With the default times, the fourth of four cells starts at about 0.4 s and is full size at
    // 0.6 s, while closing is allowed from 0.4 s.
    co_await engine::Wait(revealStep);
    UiRwElement* cell = activeElements[i];
    engine::DOScale(cell, 1.f, revealGrow).SetEase(engine::Ease::OutBack).OnComplete([cell] {
      PlaySfx(SoundName::ItemBung, GM_SoundManager::PlayType::Duplicate);
      cell->feedbacks->PlayFeedbacks();
    });
  }
  // The last pop may still be growing: the player need not wait for it.
  canClose = true;
  txtTapToClose->SetActive(true);
}

void PopupRewards::Update() {
  if (!canClose) return;
  engine::InputState& in = engine::Engine::Get().Input();
  if (in.GetMouseButtonDown() || !in.KeysDown().empty() || in.AnyPadButtonDown()) Closing();
}

void PopupRewards::OnBackKey(bool) {
  if (canClose) Closing();
}

void PopupRewards::Closing() {
  if (!canClose) return;
  canClose = false;  // one close: a second tap while the card shrinks flies nothing more
  if (UiVfxManager::Instance() && !WorldMessenger::isInPlayScene) FlyItems();
  OnCloseClick();
}

void PopupRewards::FlyItems() {
  UiVfxManager* vfx = UiVfxManager::Instance();
  WorldMessenger* hub = WorldMessenger::Instance();
  if (!vfx || !hub) return;
  // Everything flies from the middle of the grid, not from its own cell.
  const engine::Vec3 from = mHolder->WorldPosition();
  for (const RewardElement& e : rewardData.mElements) {
    engine::Node* target = nullptr;
    SoundName sound = SoundName::ItemFlyBack;
    switch (e.mId) {
      case ItemManager::INDEX_BOOSTER_BACK:
      case ItemManager::INDEX_BOOSTER_KEY:
      case ItemManager::INDEX_BOOSTER_HIDDEN: target = hub->mPlayBtn.get(); break;
      case ItemManager::INDEX_GOLD: target = hub->mCoinTop.get(); sound = SoundName::Coin; break;
      case ItemManager::INDEX_UNLIMITED_LIVE: target = hub->mLiveTop.get(); break;
      default: continue;  // nothing to land anywhere
    }
    if (target) {
      // The amount only sets how many copies fly: 2 sends two, 250 sends five, and a negative
      // amount none.
      const int copies = std::clamp(e.mAmount, 0, kMaxFlyingCopies);
      vfx->AddVisualMove(from, copies, target, vfx->sprs[size_t(e.mId)], 1.f, nullptr, sound);
    }
    // Outside the target check, so the gold counter is told to update even when there is nowhere
    // to fly to.
    if (e.mId == ItemManager::INDEX_GOLD && GM_GlobalEvent::OnUpdateResources.HasListeners())
      GM_GlobalEvent::OnUpdateResources.Invoke(MainResource::Gold, kGoldCounterDelay);
  }
}

void PopupRewards::OnCloseClick() {
  canClose = false;
  CardPopup::OnCloseClick();
  // The action is taken out before it runs, so it cannot run twice, and it may itself call
  // InitData with a new list and end action.
  if (auto end = std::exchange(actionEndRw, nullptr)) end();
}
