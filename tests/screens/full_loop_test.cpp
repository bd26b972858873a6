// The whole game from an empty data folder, as a player goes through it: the policy, the
// first twelve levels (ten straight on, then the main scene with the victory coins), the
// mini bundle from the test store, Key boosters bought with gold, music off in the settings;
// the next day every life lost by giving up, the more-lives popup and its countdown, a refill
// with gold — and after each restart everything is as it was left.
#include <gtest/gtest.h>

#include <memory>

#include "board/game_manager.h"
#include "board/tube.h"
#include "device/gm_local_data.h"
#include "data/kest_user_data.h"
#include "engine/files.h"
#include "engine/prefs.h"
#include "framework/driver_registry.h"
#include "framework/gm_global_event.h"
#include "framework/gm_menu.h"
#include "framework/localization_manager.h"
#include "device/loom.h"
#include "framework/panel_registry.h"
#include "hub/world_messenger.h"
#include "device/config.h"
#include "online/loading_manager.h"
#include "online/my_app.h"
#include "device/native_helper.h"
#include "platform/desktop/desktop_native_helper.h"
#include "platform/desktop/desktop_test_store.h"
#include "screens/game/popup_victory.h"
#include "screens/game/screen_game.h"
#include "screens/game/gameplay_scene.h"
#include "screens/intro/intro_popups.h"
#include "screens/loading_scene.h"
#include "screens/main/home_scene.h"
#include "store/popup_buy_item.h"
#include "store/popup_more_lives.h"
#include "store/store_panels.h"
#include "screens/play_support.h"
#include "support/harness.h"

namespace {

constexpr int64_t kStart = 1732579200 + 9 * 3600;  // a morning, local seconds

class FullLoop : public ::testing::Test {
 protected:
  void TearDown() override { Quit(); }

  // Starts the game on the test's data folder, as the program does for a player.
  void Launch(int64_t now) {
    h = std::make_unique<testing_support::Harness>(now, dir.Path());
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
  void Quit() {
    if (!h) return;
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
  // A scene change starts, then ends on the play scene with its board built.
  void WaitForNewBoard() {
    for (int i = 0; i < 300 && !Loading(); ++i) h->Frames(1);
    ASSERT_TRUE(Loading()) << "no scene change started";
    WaitForScene("GamePlay");
    ASSERT_NE(GameManager::Instance, nullptr);
  }
  void Press(const std::string& button, double settle = 0.5) {
    ASSERT_TRUE(h->TapButton(button)) << "no shown button " << button;
    for (int i = 0; i < 3; ++i) {
      desktop->Flush();
      h->Frames(2);
    }
    h->RunFor(settle);
  }
  template <class T>
  T* Shown() {
    GM_Menu* menu = GM_Menu::Instance();
    T* p = menu ? menu->GetPopupByName<T>() : nullptr;
    return p && p->IsShown() ? p : nullptr;
  }
  DataUser& User() { return Kest_UserData::Instance()->dataUser; }
  GameManager& Gm() { return *GameManager::Instance; }

  void Play(int from, int to) { play_support::Play(*h, from, to); }
  void SolveAndTap() { play_support::SolveAndTap(*h); }
  void CloseIntroductions() {
    for (int n = 0; n < 2; ++n) {
      for (int i = 0; i < 300 && !ShownIntro(); ++i) h->Frames(1);
      if (!ShownIntro()) return;
      h->RunFor(0.5);
      Press("btnClose");
    }
  }
  // The victory popup, then on: to the next level or the main scene.
  void ContinueAfterWin() {
    h->RunFor(1.6);
    ASSERT_NE(Shown<PopupVictory>(), nullptr);
    Press("btnNext", 0.1);
  }

  testing_support::TempDir dir;
  std::unique_ptr<testing_support::Harness> h;
  std::unique_ptr<DesktopNativeHelper> desktop;
};

TEST_F(FullLoop, FromAnEmptyFolderToTheShopAndBackAfterARestart) {
  // No house advert covers the screens: adverts have tests of their own.
  ASSERT_TRUE(engine::WriteFileAtomic(dir.Path() / "desktop_adverts.json", R"({"available": false})", nullptr));
  Launch(kStart);
  h->RunFor(0.6);
  Press("btnAccept");
  WaitForScene("GamePlay");

  // Level 1 and its lesson, then nine more levels straight on.
  Play(1, 2);
  Play(0, 1);
  Play(0, 2);
  ContinueAfterWin();
  for (int32_t level = 1; level <= 9; ++level) {
    SCOPED_TRACE(level);
    WaitForNewBoard();
    ASSERT_EQ(Gm().mLevel, level);
    if (level == 2) {  // the Key lesson: lift from stack 0, drop on stack 1, then the Key
      h->RunFor(0.2);
      Play(0, 1);
      h->RunFor(0.2);
      Press("btnKey");
      EXPECT_EQ(User().mNumBoosterKey, 2);
      Gm().StartCoroutine(Gm()._GoVictory());  // the rest of the board as the T key does
    } else if (level == 4) {  // the Color Peek lesson
      h->RunFor(0.3);
      Press("btnHidden");
      EXPECT_EQ(User().mNumBoosterHidden, 2);
      Gm().StartCoroutine(Gm()._GoVictory());
    } else {
      if (level == 7) CloseIntroductions();
      SolveAndTap();
    }
    ContinueAfterWin();
  }
  // After the tenth win the main scene lands the victory coins on its counter.
  WaitForScene("Home");
  EXPECT_EQ(User().mLevel, 10);
  EXPECT_EQ(User().mGold, 200);
  h->RunFor(3.5);
  auto home = DriverRegistry::DumpSections()["home"];
  EXPECT_EQ(home["mainLayer"]["gold"], "200");

  // Levels 11 and 12 from the play button.
  for (int32_t level = 10; level <= 11; ++level) {
    SCOPED_TRACE(level);
    Press("btnPlay");
    WaitForNewBoard();
    ASSERT_EQ(Gm().mLevel, level);
    if (level == 11) CloseIntroductions();
    SolveAndTap();
    ContinueAfterWin();
    WaitForScene("Home");
  }
  EXPECT_EQ(User().mLevel, 12);
  EXPECT_EQ(User().mGold, 240);

  // The mini bundle through the test store.
  Press("btnShop");
  Press("btnBuyMini");
  EXPECT_EQ(desktop->TestStore().DialogProduct(), Config::PACK_MINI);
  Press("btnTestStoreBuy", 1.0);
  EXPECT_EQ(User().mGold, 5240);
  EXPECT_EQ(User().mNumBoosterBack, 3 + 6);
  EXPECT_EQ(User().mNumBoosterKey, 2 + 6);
  EXPECT_EQ(User().mNumBoosterHidden, 2 + 6);
  EXPECT_TRUE(User().IsInfinityLives());
  h->TapScreen({270, 480});  // the reward popup closes on a tap
  h->RunFor(2.0);
  Press("btnMain");

  // Key boosters bought with gold, in the buy popup the game screen opens when one runs out.
  auto* buy = GM_Menu::Instance()->DoShow<PopupBuyItem>(PanelType::Popup, ShowType::NotHide);
  ASSERT_NE(buy, nullptr);
  buy->InitData(BoosterItem::Key);
  h->RunFor(0.6);
  Press("btnBuy", 1.0);
  EXPECT_EQ(User().mNumBoosterKey, 8 + 3);
  EXPECT_EQ(User().mGold, 5240 - 700);

  // Music off in the settings.
  Press("btnSetting");
  Press("btnBgMusic");
  EXPECT_FALSE(GM_LocalData::GetStatusMusic());
  Press("btnX");
  Quit();

  // The next morning the unlimited lives are over: every life lost by giving up, a restart
  // while one is left, then home.
  Launch(kStart + 86400);
  WaitForScene("Home");
  EXPECT_FALSE(User().IsInfinityLives());
  Press("btnPlay");
  WaitForNewBoard();
  for (int lost = 1; lost <= 5; ++lost) {
    SCOPED_TRACE(lost);
    h->RunFor(0.5);
    Press("btnReplay", 0.4);
    Press("btnAction", 0.1);
    EXPECT_EQ(User().mLives, lost);
    if (lost < 5) WaitForNewBoard();
  }
  WaitForScene("Home");

  // No life left: the play button opens the more-lives popup with its countdown, and gold
  // refills them.
  Press("btnPlay");
  ASSERT_NE(Shown<PopupMoreLives>(), nullptr);
  EXPECT_EQ(SceneName(), "Home");
  auto moreLives = DriverRegistry::DumpSections()["moreLives"];
  EXPECT_EQ(moreLives["lives"], "0");
  const std::string countdown = moreLives["time"];
  EXPECT_NE(countdown.find("19m:"), std::string::npos) << countdown;
  const int32_t beforeRefill = User().mGold;
  Press("btnBuyGold");
  EXPECT_EQ(User().mLives, 0);
  EXPECT_EQ(User().mGold, beforeRefill - 450);

  const int32_t gold = User().mGold;
  Quit();

  // A restart: straight to the main scene, every value as it was left.
  Launch(kStart + 86400 + 600);
  WaitForScene("Home");
  EXPECT_EQ(User().mLevel, 12);
  EXPECT_EQ(User().mGold, gold);
  EXPECT_EQ(User().mLives, 0);
  EXPECT_EQ(User().mNumBoosterBack, 9);
  EXPECT_EQ(User().mNumBoosterKey, 11);
  EXPECT_EQ(User().mNumBoosterHidden, 8);
  EXPECT_FALSE(GM_LocalData::GetStatusMusic());
  EXPECT_FALSE(User().GetSttPackLimited(LimitedPackType::Mini));
  auto ledger = desktop->TestStore().ReadLedger();
  ASSERT_TRUE(ledger);
  EXPECT_EQ(ledger->size(), 1u);
  EXPECT_EQ(DriverRegistry::DumpSections()["home"]["screenMain"]["textLv"], "LEVEL 13");
}

}  // namespace
