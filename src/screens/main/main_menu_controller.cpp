/*
 * Runs what happens on entering the main scene and starts the player's level. Start leads to
 * Initialize, which settles an abandoned level, shows the resource layer and launches Effcoin.
 * Effcoin drives the gold counter of PopupMainLayer and takes its flight endpoints from
 * WorldMessenger, where ScreenMain::Start and PopupMainLayer::Start put them. PlayGame leaves a
 * preference behind that Initialize reads in the next run.
 */
#include "screens/main/main_menu_controller.h"

#include "data/kest_user_data.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "framework/driver_registry.h"
#include "framework/gm_menu.h"
#include "framework/sound_manager.h"
#include "hub/world_messenger.h"
#include "device/game_helper.h"
#include "online/loading_manager.h"
#include "screens/daily/daily_play.h"
#include "screens/main/home_dump.h"
#include "screens/main/popup_main_layer.h"
#include "store/ui_vfx_manager.h"
#include "store/popup_more_lives.h"
#include "store/resource_element.h"

void MainMenuController::Awake() {
  Instance = this;
  DriverRegistry::SetDumpSection(kHomeDumpSection, DumpHome);
}

void MainMenuController::Start() { Initialize(); }

void MainMenuController::OnDestroy() {
  if (Instance != this) return;
  Instance = nullptr;
  DriverRegistry::RemoveDumpSection(kHomeDumpSection);
}

// The life is charged and saved before the layer is shown, so the layer opens on lives that
// already include the loss.
void MainMenuController::Initialize() {
  Kest_UserData* store = Kest_UserData::Instance();
  // A level left open when the last run ended costs its life, once per run of the game.
  if (WorldMessenger::isFirstPlay) {
    // PlayGame stored the level index at the start. If 4 was stored and mLevel is still 4, the
    // level was left open; if mLevel has moved to 5, nothing matches and no life is lost. The
    // default -1 stands for no stored start.
    if (store && engine::Prefs::Get().GetInt(DataUser::KEY_LAST_PLAY, -1) == store->dataUser.mLevel) {
      store->dataUser.LoseInGame();
      store->SaveData();
      chargedQuitLife = true;
      engine::Log::Info("MainMenuController: the level left open last time cost a life");
    }
    // Cleared even when there was no store or nothing to charge, so coming back from a level in
    // the same run does not charge again.
    WorldMessenger::isFirstPlay = false;
  }
  WorldMessenger::isInPlayScene = false;
  DailyPlay::End();
  if (GM_Menu* menu = GM_Menu::Instance()) menu->DoShow<PopupMainLayer>(PanelType::Popup, ShowType::NotHide);
  if (store) store->dataUser.InitData();
  StartCoroutine(Effcoin());
}

// Shows the old balance after 0.5 s, launches the coins at 1.5 s and starts counting up at 2.25 s.
// The request flag is cleared before the first wait, so the same victory is not played twice.
engine::Routine MainMenuController::Effcoin() {
  UiVfxManager* vfx = UiVfxManager::Instance();
  if (!vfx || !WorldMessenger::isEffectCoin) co_return;
  WorldMessenger::isEffectCoin = false;
  Kest_UserData* store = Kest_UserData::Instance();
  const int32_t gold = store ? store->dataUser.mGold : 0;
  // The win is already in mGold, so it is taken off for the start: with 500 gold and 40 just won
  // the counter first shows 460, then counts to 500.
  const int32_t before = gold - WorldMessenger::moreGold;
  co_await engine::Wait(0.5);
  GM_Menu* menu = GM_Menu::Instance();
  PopupMainLayer* layer = menu ? menu->GetPopupByName<PopupMainLayer>() : nullptr;
  if (layer && !layer->mResources.empty()) layer->mResources[0].SetValue(before);
  co_await engine::Wait(1.0);

  WorldMessenger* hub = WorldMessenger::Instance();
  engine::Node* from = hub ? hub->mPlayBtn.get() : nullptr;
  engine::Node* to = hub ? hub->mCoinTop.get() : nullptr;
  // Fetched again because the manager may have gone during the waits. If it or an endpoint is
  // missing, the flight is skipped but the counter still counts up.
  vfx = UiVfxManager::Instance();
  if (vfx && from && to) {
    // Shared by all copies of the callback, so the bar sparkles on the first landing even if
    // several coins report one.
    auto landed = std::make_shared<bool>(false);
    vfx->AddVisualMove(from->WorldPosition(), kFlyingCoins, to, vfx->sprs[3], 1.f,
                       engine::OwnedCallback<void()>::Free([landed] {
                         if (*landed) return;
                         *landed = true;
                         // The layer is looked up on landing instead of captured, since it may be
                         // gone by then.
                         GM_Menu* m = GM_Menu::Instance();
                         if (PopupMainLayer* l = m ? m->GetPopupByName<PopupMainLayer>() : nullptr) l->PlayFeedbackCoin();
                       }),
                       SoundName::Coin);
  }
  // The counter starts while the coins are in the air and ends as they land.
  co_await engine::Wait(0.75);
  layer = menu ? menu->GetPopupByName<PopupMainLayer>() : nullptr;
  if (layer && !layer->mResources.empty()) layer->mResources[0].LerpValue(gold, layer);
}

void MainMenuController::PlayGame() {
  Kest_UserData* store = Kest_UserData::Instance();
  if (!store) return;
  LoadingManager* loader = LoadingManager::Instance();
  if (loader && loader->IsLoading()) return;  // a second tap while the level loads
  DataUser& user = store->dataUser;
  // A running period of infinite lives lets the start through whatever mLives holds.
  if (user.mLives >= DataUser::kMaxLives && !user.IsInfinityLives()) {
    if (GM_Menu* menu = GM_Menu::Instance()) menu->DoShow<PopupMoreLives>(PanelType::Popup, ShowType::NotHide);
    return;
  }
  if (!loader) {
    engine::Log::Error("MainMenuController: no loading manager to start level " + std::to_string(user.mLevel + 1));
    return;
  }
  // Written to storage before the load starts, so the note survives if the game is closed in the
  // middle of the level.
  engine::Prefs::Get().SetInt(DataUser::KEY_LAST_PLAY, user.mLevel);
  engine::Prefs::Get().Save();
  loader->LoadScene(LoadingManager::scenePlay, false, true);
  GameHelper::LogEvtLevelStart(user.mLevel, "Home");
}
