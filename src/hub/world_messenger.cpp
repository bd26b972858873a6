/*
 * Holds the run's level catalogue and item icons, and pays out rewards. The constructor fills the
 * icon table and the view factory, Awake claims the single instance and Start parses the catalogue
 * texts. Until then the lists are empty, so each level reads as normal and not hard. GetRw credits
 * a reward before it tries to show it, while SpawnVisualItemList only builds views and credits
 * nothing.
 */
#include "hub/world_messenger.h"

#include <algorithm>

#include "board/level/config_list.h"
#include "data/kest_user_data.h"
#include "data/reward_data.h"
#include "data/economy/economy_table.h"
#include "data/economy/reward_grant.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "framework/gm_menu.h"
#include "hub/i_reward_popup.h"
#include "hub/item_icons.h"
#include "hub/ui_element_in_shop_pack.h"

WorldMessenger::WorldMessenger(std::string name) : SingletonX(std::move(name)) {
  dataItem = DefaultItemIcons();
  elementInShopPack = [] { return std::make_unique<UiElementInShopPack>(); };
}

// These values are static and outlive any hub object, so building a new hub does not reset them.
void WorldMessenger::ResetSharedValues() {
  isInPlayScene = false;
  isFirstPlay = true;
  isEffectCoin = false;
  moreGold = economy::kWinGold;
  mDataMiniGold = economy::kGoldPackAmounts;
}

void WorldMessenger::Awake() { ClaimInstance(true); }

void WorldMessenger::Start() {
  // A hub that did not become the instance skips the parsing.
  if (!IsInstance()) return;
  LoadConfigHard();
  LoadConfigLevels();
}

void WorldMessenger::Update() {
  if (!developmentBuild || !IsInstance()) return;
  if (!engine::Engine::Get().Input().GetKeyDown(engine::KeySpace)) return;
  if (Kest_UserData* store = Kest_UserData::Instance()) store->SaveData();
}

// Replaces the whole list, so call it again after changing configLevels at run time.
void WorldMessenger::LoadConfigLevels() { listConfigLevels = ParseConfigList(configLevels); }

void WorldMessenger::LoadConfigHard() { listConfigLevelsHard = ParseConfigList(configHard); }

bool WorldMessenger::IsLevelHard(int32_t level) const {
  return std::find(listConfigLevelsHard.begin(), listConfigLevelsHard.end(), level) != listConfigLevelsHard.end();
}

int32_t WorldMessenger::GetLevelKind(int32_t level) const {
  // The negative test must come before the cast to size_t. With three entries, index 2 reads the
  // last one and index 3 gives normal.
  if (level < 0 || size_t(level) >= listConfigLevels.size()) return CFG_LEVEL_NORMAL;
  return listConfigLevels[size_t(level)];
}

engine::ArtRef WorldMessenger::GetItemSprite(int32_t id) const {
  // The first entry wins if an id appears twice.
  for (const ItemIcon& icon : dataItem)
    if (icon.mId == id) return icon.spr;
  return nullptr;
}

void WorldMessenger::GetRw(const RewardData& rewardData, std::function<void()> actionEndRw, const std::string& loc,
                           const std::string& reason) {
  LogRewardEarned(rewardData, loc, reason);
  // Credited and saved before anything shows: what was granted is never lost for want of a
  // popup to show it in.
  CreditReward(rewardData);
  GM_Menu* menu = GM_Menu::Instance();
  GM_Panel* panel = menu ? menu->DoShowByName(PanelType::Popup, IRewardPopup::kClassName, ShowType::NotHide) : nullptr;
  // A null panel casts to null, so a missing menu, a missing panel and a panel of another type all
  // reach the fallback below.
  auto* popup = dynamic_cast<IRewardPopup*>(panel);
  if (popup) {
    popup->InitData(rewardData, std::move(actionEndRw));
    return;
  }
  engine::Log::Warning("WorldMessenger: no reward popup in this scene; the reward is credited without it");
  // Here the callback runs before GetRw returns; with a popup it is handed over instead. It may be
  // empty.
  if (actionEndRw) actionEndRw();
}

std::vector<UiElementInShopPack*> WorldMessenger::SpawnVisualItemList(const std::string& mInput, engine::Node* holder) {
  std::vector<UiElementInShopPack*> views;
  if (!holder || !elementInShopPack) return views;
  RewardData data(mInput);
  for (const RewardElement& e : data.mElements) {
    std::unique_ptr<UiElementInShopPack> view = elementInShopPack();
    // A factory that yields nothing ends the list early; the views made so far are still returned.
    if (!view) break;
    view->InitData(e.mId, e.mAmount);
    // The holder takes ownership; the returned pointers only refer to its children.
    views.push_back(static_cast<UiElementInShopPack*>(holder->Adopt(std::move(view))));
  }
  return views;
}

WorldMessenger* InstallWorldMessenger(engine::Scene& scene) { return scene.AddRoot<WorldMessenger>(); }
