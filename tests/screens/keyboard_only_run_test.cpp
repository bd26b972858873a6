// The game played from the keyboard alone, as a player without a mouse would: from the main
// screen into a level, the level won with the stacks' keys, a setting changed, and a bundle of
// boosters bought in the shop through the store's confirmation. Only keys are pressed; the
// test store's answers are delivered as they come, as the frame loop would.
#include <gtest/gtest.h>

#include <memory>

#include "device/gm_local_data.h"
#include "data/kest_user_data.h"
#include "engine/files.h"
#include "engine/input.h"
#include "engine/prefs.h"
#include "framework/driver_registry.h"
#include "framework/gm_button.h"
#include "framework/gm_global_event.h"
#include "framework/gm_menu.h"
#include "framework/localization_manager.h"
#include "device/loom.h"
#include "framework/panel_registry.h"
#include "framework/popup_key_focus.h"
#include "hub/world_messenger.h"
#include "device/config.h"
#include "online/loading_manager.h"
#include "online/my_app.h"
#include "device/native_helper.h"
#include "platform/desktop/desktop_native_helper.h"
#include "platform/desktop/desktop_test_store.h"
#include "screens/game/gameplay_scene.h"
#include "screens/game/popup_victory.h"
#include "screens/loading_scene.h"
#include "screens/main/home_scene.h"
#include "screens/popup_settings.h"
#include "store/store_panels.h"
#include "support/harness.h"

namespace {

constexpr int64_t kStart = 1732579200 + 9 * 3600;

class KeyboardOnlyRun : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto write = [this](const char* name, const char* text) {
      ASSERT_TRUE(engine::WriteFileAtomic(dir.Path() / name, text, nullptr));
    };
    write("desktop_adverts.json", R"({"available": false})");
    write("prefs.json", R"({"key_policy_x": 1, "key_run_first_x": 1, "gamelang": "en", "initlang": 1})");
    write("userdata.dat", R"({"DataUser":{"mGold":900,"mLives":5,"mLevel":15,"mNumBoosterBack":3,)"
                          R"("mNumBoosterKey":2,"mNumBoosterHidden":2,"mTimeLogin":1732611600},)"
                          R"("DataTutorial":{"mTutorialProgress":"0=1=1=1=1=1=1=1=1=1=1"}})");
    h = std::make_unique<testing_support::Harness>(kStart, dir.Path());
    Loom::Instance();
    desktop = std::make_unique<DesktopNativeHelper>(dir.Path());
    NativeBridge::SetHelper(desktop.get());
    engine::Scene& persistent = *h->Engine().Scenes().PersistentScene();
    InstallSaveStore(persistent);
    InstallWorldMessenger(persistent);
    persistent.AddRoot<LocalizationManager>();
    RegisterStorePanels();
    InstallStartUp(persistent, h->Engine().Scenes());
    RegisterGamePlayScene(h->Engine().Scenes());
    RegisterHomeScene(h->Engine().Scenes());
    RegisterHomePanels();
    h->LoadScene("Loading");
  }
  void TearDown() override {
    desktop->Flush();
    h.reset();
    desktop.reset();
  }

  std::string SceneName() const {
    auto* scene = h->Engine().Scenes().ActiveScene();
    return scene ? scene->Name() : "";
  }
  bool Loading() const { return LoadingManager::Instance() && LoadingManager::Instance()->IsLoading(); }
  void WaitForScene(const std::string& name) {
    for (int i = 0; i < 900 && !(SceneName() == name && !Loading()); ++i) h->Frames(1);
    ASSERT_EQ(SceneName(), name);
    ASSERT_FALSE(Loading());
  }
  // A key, then the store's answers and a little time.
  void Key(int key, int times = 1, double settle = 0.1) {
    for (int i = 0; i < times; ++i) h->PressKey(key);
    for (int i = 0; i < 3; ++i) {
      desktop->Flush();
      h->Frames(2);
    }
    h->RunFor(settle);
  }
  std::string Lit() const {
    PopupKeyFocus* focus = PopupKeyFocus::Live();
    GM_Button* b = focus ? focus->Focused() : nullptr;
    return b ? b->Name() : "";
  }
  template <class T>
  bool Shown() {
    GM_Menu* menu = GM_Menu::Instance();
    T* p = menu ? menu->GetPopupByName<T>() : nullptr;
    return p && p->IsShown();
  }
  DataUser& User() { return Kest_UserData::Instance()->dataUser; }

  testing_support::TempDir dir;
  std::unique_ptr<testing_support::Harness> h;
  std::unique_ptr<DesktopNativeHelper> desktop;
};

TEST_F(KeyboardOnlyRun, MainScreenToAWonLevelASettingAndAShopPurchaseWithoutTheMouse) {
  WaitForScene("Home");
  h->RunFor(1);
  // The counters, the settings and the streak come before Play.
  Key(engine::KeyTab, 5);
  ASSERT_EQ(Lit(), "btnPlay");
  Key(engine::KeyReturn);
  for (int i = 0; i < 300 && !Loading(); ++i) h->Frames(1);
  WaitForScene("GamePlay");
  h->RunFor(1);

  // Level 16's shortest win, with the stacks' keys (stack 0 is the key 1).
  for (const char* move : {"0>3", "1>0", "2>3", "1>2", "3>1", "0>3", "2>0", "3>2"}) {
    Key('1' + (move[0] - '0'), 1, 0.3);
    Key('1' + (move[2] - '0'), 1, 0.8);
  }
  h->RunFor(4);
  ASSERT_TRUE(Shown<PopupVictory>()) << "the level was won";
  // Continue is among the victory's buttons (the advert's and the watch's come and go with
  // what is on offer): Tab goes round them until it is lit.
  for (int i = 0; i < 6 && Lit() != "btnNext"; ++i) Key(engine::KeyTab);
  ASSERT_EQ(Lit(), "btnNext");
  Key(engine::KeyReturn);
  WaitForScene("Home");
  EXPECT_EQ(User().mLevel, 16);
  h->RunFor(1);

  // Music off in the settings, which close with Esc.
  Key(engine::KeyTab, 3);
  ASSERT_EQ(Lit(), "btnSetting");
  Key(engine::KeyReturn, 1, 0.8);
  ASSERT_TRUE(Shown<PopupSettings>());
  Key(engine::KeyTab, 2);
  ASSERT_EQ(Lit(), "btnBgMusic");
  Key(engine::KeyReturn);
  EXPECT_FALSE(GM_LocalData::GetStatusMusic());
  Key(engine::KeyEscape, 1, 0.8);
  EXPECT_FALSE(Shown<PopupSettings>());

  // The shop tab, then the Mini Bundle (six of each booster) and the store's Buy.
  Key(engine::KeyTab, 6);
  ASSERT_EQ(Lit(), "btnShop");
  Key(engine::KeyReturn, 1, 1.0);
  Key(engine::KeyTab, 9);
  ASSERT_EQ(Lit(), "btnBuyMini");
  Key(engine::KeyReturn);
  EXPECT_EQ(desktop->TestStore().DialogProduct(), Config::PACK_MINI);
  Key(engine::KeyTab);
  ASSERT_EQ(Lit(), "btnTestStoreBuy") << "the store's confirmation takes the keys";
  Key(engine::KeyReturn, 1, 1.0);
  EXPECT_EQ(User().mNumBoosterBack, 3 + 6);
  EXPECT_EQ(User().mNumBoosterKey, 2 + 6);
  EXPECT_EQ(User().mNumBoosterHidden, 2 + 6);
}

}  // namespace
