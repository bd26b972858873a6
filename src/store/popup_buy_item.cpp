/*
 * Sells one booster at a time, for gold, and offers gold for watching an advert. The constructor
 * builds the visuals for all three boosters, and InitData shows the set for the one on sale. A
 * purchase goes through the economy commands; then the card closes while the booster flies to its
 * button on the game screen. The board is set to wait while the popup is open and returned to play
 * at the end of the closing routine.
 */
#include "store/popup_buy_item.h"

#include "board/game_manager.h"
#include "data/economy/advert_reward.h"
#include "data/economy/booster_commands.h"
#include "data/kest_user_data.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "framework/gm_button.h"
#include "framework/gm_menu.h"
#include "framework/s_fade_ui.h"
#include "framework/s_move_ui.h"
#include "framework/text_keys.h"
#include "framework/text_metrics.h"
#include "framework/ui_kit.h"
#include "online/ads_manager.h"
#include "online/my_app.h"
#include "store/i_booster_slots.h"
#include "store/popup_support.h"
#include "store/resource_element.h"
#include "store/ui_vfx_manager.h"

namespace {

using engine::Color;
namespace pal = ui_kit::palette;

struct BoosterText {
  const char* nameKey;
  const char* name;
  const char* guideKey;
  const char* guide;
  const char* buttonNode;  // the game screen's button of that booster
};
// Indexed by the BoosterItem value, like kGlow, the visuals, the prices and the flight sprites, so
// the order must stay the same in all of them.
constexpr BoosterText kTexts[3] = {
    {"130", "Undo", "131", "Undo your last move", "btnBack"},
    {"132", "Key", "133", "Unlock a locked stack", "btnKey"},
    {"134", "Color Peek", "135", "Reveal the top hidden block in each stack", "btnHidden"},
};
constexpr Color kGlow[3] = {Color::Hex(0x9fd8ff), Color::Hex(0xd2bcff), Color::Hex(0xffd09a)};

// Guards the array lookups, since a BoosterItem can hold a value outside the three on sale.
bool ValidBooster(BoosterItem b) { return int(b) >= 0 && int(b) < 3; }

// The shown game screen and its button of that booster, looked up by name: the store does
// not build against the game screen.
GM_Panel* ShownGameScreen() {
  GM_Menu* menu = GM_Menu::Instance();
  if (!menu) return nullptr;
  for (auto& weak : menu->screens)
    if (GM_Panel* p = weak.get(); p && p->IsShown() && p->ClassName() == "ScreenGame") return p;
  return nullptr;
}

void ReloadSlot(BoosterItem item) {
  // The cast of a null screen gives null, so nothing happens when no game screen is shown or it
  // has no booster slots.
  if (auto* slots = dynamic_cast<IBoosterSlots*>(ShownGameScreen())) slots->ReloadItem(item);
}

}  // namespace

PopupBuyItem::PopupBuyItem() : CardPopup("PopupBuyItem") {
  BuildCard({900, 1180}, LocalText(kTexts[0].nameKey, kTexts[0].name), "btnX");
  btnX = btnCloseCard;
  // The card slides up from below and back down, instead of growing.
  onEnableFx = OnEnableFx::None;
  fadeUi = dimFade;

  // The balance, with the way to the mini shop.
  engine::Image* coinIcon = nullptr;
  ResourceElement balance = BuildGoldCounter(frame, "btnCoin", {0, 410, 0}, &coinIcon, &btnCoin);
  txtGold = balance.txtValue;
  btnCoin->onClick.AddListener([] { popup_support::OpenMiniShop(); }, this);

  // One tile per booster; InitData shows the one on sale.
  engine::Image* tile = ui_kit::AddImage(frame, "Tile", ui_kit::InsetArt(), {420, 330}, {0, 170, 0});
  ui_kit::LabelStyle guide{.fontSize = 44, .color = pal::kInk, .bold = false};
  for (int b = 0; b < 3; ++b) {
    auto* glow = ui_kit::AddImage(tile, std::string("Glow") + char('0' + b), ui_kit::StarArt(kGlow[b]), {300, 300}, {0, 10, 0});
    glow->color = Color::White().WithAlpha(0.45f);
    objVisuals2.push_back(glow);
    objVisuals.push_back(ui_kit::AddImage(tile, std::string("Visual") + char('0' + b), ui_kit::ItemIconArt(b), {220, 220}, {0, 10, 0}));
    // The wrap is measured at size 44 and not bold, the same as the guide style above. Change both
    // together or lines may break at the wrong width.
    txtGuide.push_back(ui_kit::AddLabel(frame, std::string("Guide") + char('0' + b),
                                        text_metrics::WrapToWidth(LocalText(kTexts[b].guideKey, kTexts[b].guide), 44, false, 740),
                                        guide, {0, -60, 0}));
    // The three entries share one tile, so the flight starts from the same place whichever booster
    // is bought.
    checkItems.push_back({BoosterItem(b), tile});
  }
  ui_kit::LabelStyle amount{.fontSize = 64, .color = Color::White(), .outlineWidth = 6, .outlineColor = pal::kOutline};
  ui_kit::AddLabel(tile, "Amount", "x" + std::to_string(kQuantity), amount, {140, -120, 0});

  // Buy with gold: the coin and the price.
  btnBuy = ui_kit::AddButton(frame, "btnBuy", ui_kit::GreenButtonArt(), {620, 150}, {0, -240, 0}, "");
  ui_kit::AddImage(btnBuy, "Coin", ui_kit::CoinArt(), {84, 84}, {-80, 6, 0});
  ui_kit::LabelStyle price{.fontSize = 64, .color = Color::White(), .outlineWidth = 4.5f, .outlineColor = Color{0, 0, 0, 0.35f}};
  txtGoldPrice = ui_kit::AddLabel(btnBuy, "txtGoldPrice", "", price, {30, 6, 0});
  btnBuy->onClick.AddListener([this] { GetByTicket(); }, this);

  // Gold for an advert, a few times a day.
  groupAds = frame->AddChild<engine::Node>("groupAds");
  btnAds = ui_kit::AddButton(groupAds, "btnAds", ui_kit::BlueButtonArt(), {620, 150}, {0, -420, 0}, "");
  ui_kit::LabelStyle adText{.fontSize = 42, .color = Color::White(), .outlineWidth = 3.5f, .outlineColor = Color{0, 0, 0, 0.35f}};
  ui_kit::AddLabel(btnAds, "Label", LocalText("139", "Watch a video"), adText, {-95, 8, 0});
  ui_kit::AddImage(btnAds, "Coin", ui_kit::CoinArt(), {58, 58}, {145, 8, 0});
  ui_kit::AddLabel(btnAds, "Reward", "+" + std::to_string(kAdvertGold), adText, {230, 8, 0});
  btnAds->onClick.AddListener([this] { OnClickAds(); }, this);

  moveUi = AddChild<SMoveUi>("MoveIn");
  // The slide lasts kCloseSeconds, the same time that Closing waits before it hides the popup.
  moveUi->mElements = {{.mTarget = frame, .moveType = SMoveUi::MoveType::FromBottom, .mEase = engine::Ease::OutBack,
                        .mDuration = kCloseSeconds}};
  // Gives the title, price and visuals a valid first state. It must come last, because it uses the
  // labels and lists filled above.
  InitData(BoosterItem::Back);
}

void PopupBuyItem::InitData(int ropeItem) {
  // The range is checked before the cast, so the warning shows the number as it was passed.
  if (ropeItem < 0 || ropeItem > 2) {
    engine::Log::Warning("PopupBuyItem: no booster " + std::to_string(ropeItem) + " on sale");
    return;
  }
  InitData(BoosterItem(ropeItem));
}

void PopupBuyItem::InitData(BoosterItem ropeItem) {
  // A refused booster leaves the previous one on sale, with its visuals and price unchanged.
  if (!ValidBooster(ropeItem)) {
    engine::Log::Warning("PopupBuyItem: no booster " + std::to_string(int(ropeItem)) + " on sale");
    return;
  }
  boosterItem = ropeItem;
  // Everything is hidden before one set is shown, so the popup can be switched from one booster to
  // another.
  for (engine::Node* n : objVisuals) n->SetActive(false);
  for (engine::Node* n : objVisuals2) n->SetActive(false);
  for (engine::TextLabel* t : txtGuide) t->SetActive(false);
  const size_t i = size_t(ropeItem);
  if (i < objVisuals.size()) objVisuals[i]->SetActive(true);
  if (i < objVisuals2.size()) objVisuals2[i]->SetActive(true);
  if (i < txtGuide.size()) txtGuide[i]->SetActive(true);
  checkItem = nullptr;
  for (CheckItem& c : checkItems)
    if (c.boosterItem == ropeItem) {
      // Points into the checkItems vector, so adding entries after this could leave the pointer
      // dangling.
      checkItem = &c;
      break;
    }
  txtGoldPrice->text = std::to_string(prices[i]);
  txtTitle->text = LocalText(kTexts[i].nameKey, kTexts[i].name);
}

void PopupBuyItem::OnEnable() {
  CardPopup::OnEnable();
  // Clears a flag left by a closing that was cut short; while it is set, the buy, advert and close
  // handlers return at once.
  closing_ = false;
  moveUi->Visualize();
  SetBoardState(true);
  UpdateLayoutAds();
  // Fills in the balance at once instead of leaving it to the next update.
  Update();
}

void PopupBuyItem::Update() {
  // The balance is read again on each update, so gold spent or gained while the popup is open
  // shows without a separate notification.
  if (Kest_UserData* store = Kest_UserData::Instance()) txtGold->text = std::to_string(store->dataUser.mGold);
}

int32_t PopupBuyItem::ViewedAdsToday() { return economy::GoldAdvertsWatchedToday(); }

// With a limit of 3, the offer shows after 0, 1 or 2 adverts and disappears after the third.
void PopupBuyItem::UpdateLayoutAds() { groupAds->SetActive(ViewedAdsToday() < MyApp::GetConfigViewAds()); }

const char* PopupBuyItem::PositionTracking(BoosterItem item) {
  switch (item) {
    case BoosterItem::Back: return "AddItemBack";
    case BoosterItem::Key: return "AddItemKey";
    case BoosterItem::Hidden: return "AddItemHidden";
    default: return "AddItemBack";
  }
}

void PopupBuyItem::GetByTicket() {
  // A tap during the closing slide must not buy a second time.
  if (closing_) return;
  const economy::Outcome bought = economy::Execute(economy::BuyBooster{boosterItem}, Kest_UserData::Instance());
  if (bought) {
    CallbackRw();
  } else if (bought.refusal == economy::Refusal::NotEnoughGold) {
    popup_support::OpenMiniShop();
  }
  // A booster count at its cap: the gold stays where it is.
}

void PopupBuyItem::CallbackRw() {
  // The booster and the starting point are taken before closing begins, because the slide moves
  // the frame that the tile hangs from.
  const BoosterItem item = boosterItem;
  const engine::Vec3 from = (checkItem && checkItem->obj ? checkItem->obj : frame)->WorldPosition();
  OnCloseClick();

  UiVfxManager* vfx = UiVfxManager::Instance();
  GM_Panel* screen = ShownGameScreen();
  engine::Node* target = screen ? screen->Find(kTexts[size_t(item)].buttonNode) : nullptr;
  // Without the effects manager, the target button or a pooled icon there can be no flight, so the
  // slot is refreshed straight away. Otherwise the refresh is handed over with the flight.
  if (!vfx || !target || vfx->pointQueue.empty()) {
    ReloadSlot(item);
    return;
  }
  // The callback captures the booster by value and not the popup, so it does not depend on the
  // popup still being there.
  vfx->AddVisualMove(from, kQuantity, target, vfx->sprs[size_t(item)], 1.f, engine::OwnedCallback<void()>::Free([item] { ReloadSlot(item); }),
                     SoundName::ItemFlyBack);
}

void PopupBuyItem::OnClickAds() {
  if (closing_) return;
  popup_support::RequestRewardedAdvert(this, PositionTracking(boosterItem));
}

void PopupBuyItem::CallbackAds(int state, int) {
  // An advert closed early gets a message, while other unfinished states pass silently. Only the
  // completed state reaches the reward.
  if (state == AdsManager::ADS_S_NOT_COM_C) {
    popup_support::ToastText(text_keys::kAdvertClosedEarly, "Watch the whole video to get your reward.");
    return;
  }
  if (state != AdsManager::ADS_S_COM_C) return;
  economy::GrantAdvertReward reward{.reward = economy::AdvertReward::BuyItemGold};
  // The command gets the same daily limit that UpdateLayoutAds uses. The layout is refreshed after
  // the grant, so the offer goes away once the limit is reached.
  reward.goldAdvertsPerDay = MyApp::GetConfigViewAds();
  economy::Execute(reward, Kest_UserData::Instance());
  UpdateLayoutAds();
}

void PopupBuyItem::OnCloseClick() {
  // Both a second close request and one on an inactive popup are dropped, so only one closing
  // routine runs at a time.
  if (closing_ || !ActiveSelf()) return;
  closing_ = true;
  StartCoroutine(Closing());
}

engine::Routine PopupBuyItem::Closing() {
  // The card's slide and the fade of the dimmed backdrop start together, and the wait that follows
  // covers the slide.
  moveUi->Reverse();
  if (fadeUi) fadeUi->FadeOut();
  co_await engine::Wait(kCloseSeconds);
  // Hiding stops this routine: everything else goes first.
  SetBoardState(false);
  closing_ = false;
  Hide();
}

void PopupBuyItem::SetBoardState(bool waiting) {
  // The earlier state is not remembered: closing sets Play whatever the board was doing before.
  // Without a board this does nothing.
  if (GameManager* board = GameManager::Instance) board->mGameState = waiting ? GameState::Wait : GameState::Play;
}
