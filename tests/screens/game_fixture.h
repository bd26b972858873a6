#pragma once
// A player's run under test: the managers of the whole run in the persistent scene, the
// loading scene, and the play scene opening the level the save holds, on the virtual clock
// with a recording native helper. Boards are won through the board controller, the way
// the designers' T key does, or by taps.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "board/game_manager.h"
#include "board/tube.h"
#include "data/kest_user_data.h"
#include "engine/log.h"
#include "engine/skeleton.h"
#include "framework/gm_button.h"
#include "engine/prefs.h"
#include "framework/gm_global_event.h"
#include "framework/gm_menu.h"
#include "framework/localization_manager.h"
#include "hub/world_messenger.h"
#include "device/config.h"
#include "online/loading_manager.h"
#include "online/my_app.h"
#include "device/native_helper.h"
#include "online/recording_native_helper.h"
#include "screens/game/gameplay_scene.h"
#include "screens/game/screen_game.h"
#include "screens/loading_scene.h"
#include "screens/main/home_scene.h"
#include "store/store_panels.h"
#include "support/harness.h"

namespace game_test {

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h = std::make_unique<testing_support::Harness>();
    NativeBridge::SetHelper(&native);
  }
  void TearDown() override { h.reset(); }

  // Starts the run with the save at level index `level` and waits until its board is up.
  // `configJson`: the settings the native helper pushed (KEY_CF_DATA), e.g. {"play_stack":1}.
  void StartAt(int32_t level, const std::string& configJson = "") {
    engine::Scene& persistent = *h->Engine().Scenes().PersistentScene();
    store = InstallSaveStore(persistent);
    InstallWorldMessenger(persistent);
    persistent.AddRoot<LocalizationManager>();
    InstallStartUp(persistent, h->Engine().Scenes());
    RegisterGamePlayScene(h->Engine().Scenes());
    RegisterHomeScene(h->Engine().Scenes());
    RegisterHomePanels();
    RegisterStorePanels();
    // The level opens as the main scene's play button opens it, whatever FirstLoad would choose.
    store->openFirstScene = nullptr;
    h->LoadScene("Loading");
    h->Frames(2);
    store->dataUser.mLevel = level;
    store->SaveData();
    if (!configJson.empty()) engine::Prefs::Get().SetString(Config::KEY_CF_DATA, configJson);
    LoadingManager::Instance()->LoadScene(LoadingManager::scenePlay, false, true);
    WaitForBoard();
  }

  // Runs until the play scene's board is built and the cover is gone.
  void WaitForBoard() {
    for (int i = 0; i < 600 && !BoardUp(); ++i) h->Frames(1);
    ASSERT_TRUE(BoardUp()) << "the play scene did not come up";
  }
  // Runs until a scene change has started and ended on a play scene with its board.
  void WaitForNewBoard() {
    for (int i = 0; i < 300 && !LoadingManager::Instance()->IsLoading(); ++i) h->Frames(1);
    ASSERT_TRUE(LoadingManager::Instance()->IsLoading()) << "no scene change started";
    WaitForBoard();
  }
  bool BoardUp() const {
    auto* scene = h->Engine().Scenes().ActiveScene();
    GameManager* g = GameManager::Instance;
    return scene && scene->Name() == "GamePlay" && g && !g->tubes.empty() && LoadingManager::Instance() &&
           !LoadingManager::Instance()->IsLoading();
  }
  std::string SceneName() const {
    auto* scene = h->Engine().Scenes().ActiveScene();
    return scene ? scene->Name() : "";
  }
  // Runs until the scene named `name` is active and no change is under way.
  void WaitForScene(const std::string& name, double seconds = 6) {
    for (int i = 0; i < int(seconds * 60) && !(SceneName() == name && !LoadingManager::Instance()->IsLoading()); ++i)
      h->Frames(1);
  }

  GameManager& Gm() { return *GameManager::Instance; }
  ScreenGame& Scr() { return *GameManager::Instance->scr; }
  DataUser& User() { return store->dataUser; }

  // Wins the board on screen as the T key does, and lets the win's steps run.
  void WinBoard(double settle = 0.1) {
    Gm().StartCoroutine(Gm()._GoVictory());
    h->RunFor(settle);
  }
  template <class T>
  T* Shown() {
    GM_Menu* menu = GM_Menu::Instance();
    T* p = menu ? menu->GetPopupByName<T>() : nullptr;
    return p && p->IsShown() ? p : nullptr;
  }

  std::unique_ptr<testing_support::Harness> h;
  RecordingNativeHelper native;
  engine::LogCapture log;
  Kest_UserData* store = nullptr;
};

}  // namespace game_test
