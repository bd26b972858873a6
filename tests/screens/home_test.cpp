// The main scene: the life a level left open costs, starting a level or not, the strip of
// level markers after a win, the play button's art, the tab bar, the victory coins and the
// designers' test operations.
#include <gtest/gtest.h>

#include "home_fixture.h"
#include "screens/main/bottom_layer_controller.h"
#include "screens/main/main_menu_controller.h"
#include "screens/main/popup_main_layer.h"
#include "screens/main/ui_level_element.h"
#include "screens/main/ui_scroll_level.h"
#include "store/ui_vfx_manager.h"
#include "store/popup_more_lives.h"

using namespace home_testing;

namespace {

// Tests that do not call Boot themselves run on the fixture's own save, which the expectations
// below show as level index 11 with no life spent.
class HomeTest : public HomeFixture {};

TEST_F(HomeTest, ALevelLeftOpenCostsOneLifeOnTheFirstVisitOfARunOnly) {
  SetLastPlay(11);  // the last run was killed in level 12
  OpenHome();
  // mLives counts lives spent, not lives left, so the charge raises it from 0 to 1.
  EXPECT_EQ(User().mLives, 1);
  // -1 stands for no level left open; the charge clears the marker so that it cannot be paid
  // twice.
  EXPECT_EQ(LastPlay(), -1);
  EXPECT_NE(SavedText().find("\"mLives\":1,"), std::string::npos) << "saved at once";
  EXPECT_TRUE(Dump("home").at("chargedQuitLife"));

  // Back from a level in the same run with the marker still set: nothing more.
  SetLastPlay(11);
  // Leaves the main scene, so that the next OpenHome is a second visit within the same run.
  harness->LoadScene("Empty");
  OpenHome();
  EXPECT_EQ(User().mLives, 1);
  EXPECT_FALSE(Dump("home").at("chargedQuitLife"));
}

TEST_F(HomeTest, ARelaunchAfterALostLevelCostsNothingMore) {
  OpenHome();
  User().LoseInGame();  // the give-up of a level
  store->SaveData();
  // The loss has already taken its life and cleared the marker, which is the state the relaunch
  // must find.
  ASSERT_EQ(LastPlay(), -1);
  ASSERT_EQ(User().mLives, 1);

  // Without this the second visit would be free simply because a run charges once, and the test
  // would prove nothing about the marker.
  WorldMessenger::ResetSharedValues();  // a new run of the game
  harness->LoadScene("Empty");
  OpenHome();
  EXPECT_EQ(User().mLives, 1);
}

TEST_F(HomeTest, PlayStartsTheLevelThroughTheLoaderAndRemembersIt) {
  OpenHome();
  ASSERT_TRUE(Press("btnPlay"));
  // The marker is written on the press itself, before the loader has run, so a run killed while
  // loading still counts as a level left open.
  EXPECT_EQ(LastPlay(), 11);
  harness->RunFor(3.5);
  EXPECT_EQ(ActiveScene(), "GamePlay");
  bool started = false;
  // Other events may be logged as well, so the calls are searched for one whose name is
  // level_start and whose parameter text mentions "Home".
  for (auto& c : native.CallsTo("logFirEventWithParams"))
    if (c.args.at(0) == "level_start" && c.args.at(1).find("\"Home\"") != std::string::npos) started = true;
  EXPECT_TRUE(started) << "a level start from the main screen";
}

TEST_F(HomeTest, WithoutLivesPlayOpensTheMoreLivesPopupAndStartsNothing) {
  // Five lives spent means none left, with the next one due only 600 seconds after kDayStart.
  Boot({.level = 11, .lives = 5, .nextLife = kDayStart + 600});
  OpenHome();
  ASSERT_TRUE(Press("btnPlay"));
  // The same wait that takes a successful start into GamePlay, so a level started by mistake would
  // show up here.
  harness->RunFor(3.5);
  EXPECT_TRUE(Shown<PopupMoreLives>());
  EXPECT_EQ(ActiveScene(), "Home");
  EXPECT_EQ(LastPlay(), -1);

  // Unlimited lives play whatever the count says.
  Boot({.level = 11, .lives = 5, .nextLife = kDayStart + 600, .infinity = kDayStart + 3600});
  OpenHome();
  ASSERT_TRUE(Press("btnPlay"));
  harness->RunFor(3.5);
  EXPECT_EQ(ActiveScene(), "GamePlay");
  EXPECT_EQ(LastPlay(), 11);
}

// level is the zero-based index of the level to play: 10 means level 11 is next and levels up to
// 10 are won. One slide of the strip moves the holder by -300.
struct StripCase {
  int level;
  bool won;
  float startY;  // after the first settle
  float endY;    // once the strip has moved on
  int firstMarker;
};

class StripTest : public HomeFixture, public ::testing::WithParamInterface<StripCase> {};

TEST_P(StripTest, TheStripStartsBySideAndSlidesOnAfterAWin) {
  const StripCase c = GetParam();
  Boot({.level = c.level});
  ScreenMain::_IsCurrentWinned = c.won;
  // Short enough to catch the strip in its starting place, before the slide after a win begins.
  OpenHome(0.3);
  nlohmann::json screen = Dump("home").at("screenMain");
  EXPECT_FLOAT_EQ(screen.at("holderY").get<float>(), c.startY);
  EXPECT_EQ(screen.at("markers").at(0).at("level"), c.firstMarker);
  // Gives the slide time to end. Without a win the same wait shows that the strip stays where it
  // was.
  harness->RunFor(2.5);
  EXPECT_FLOAT_EQ(Dump("home").at("screenMain").at("holderY").get<float>(), c.endY);
  EXPECT_FALSE(ScreenMain::_IsCurrentWinned) << "consumed by the screen";

  // Every level below the one to play shows as won, and the one to play does not.
  const nlohmann::json markers = Dump("home").at("screenMain").at("markers");
  int toPlay = 0;
  for (const auto& m : markers) {
    const bool won = m.at("level").get<int>() <= c.level;
    // The size is tested first, so at(0) is not reached for a marker without badges. Won markers
    // must carry objCompleted and nothing else.
    EXPECT_EQ(m.at("badges").size() == 1 && m.at("badges").at(0) == "objCompleted", won) << m.dump();
    if (m.at("level") == c.level + 1) ++toPlay;
  }
  EXPECT_EQ(toPlay, 1);
}

// Even and odd indices start on different sides. After a win, index 10 slides from 0 to -300 and
// index 11 from -300 to -600; without one both stay put, and index 11 then begins at marker 11
// instead of 10.
INSTANTIATE_TEST_SUITE_P(Sides, StripTest,
                         ::testing::Values(StripCase{10, true, 0, -300, 10}, StripCase{11, true, -300, -600, 10},
                                           StripCase{10, false, 0, 0, 10}, StripCase{11, false, -300, -300, 11}),
                         [](const ::testing::TestParamInfo<StripCase>& info) {
                           return "Index" + std::to_string(info.param.level) + (info.param.won ? "AfterAWin" : "");
                         });

TEST_F(HomeTest, TheMarkersShowWonLevelsAndTheKindOfEachLevelToCome) {
  OpenHome();
  // A catalogue with one level of each kind: index 0 normal, 1 stack, ... 7 maple; index 8 hard.
  hub->listConfigLevels = {0, 1, 2, 3, 4, 5, 6, 7, 2};
  // Both lists work on zero-based indices, so level 9 reads entry 8. That entry is also kind 2 in
  // the list above, which makes level 9 special and hard at once.
  hub->listConfigLevelsHard = {8};
  const struct {
    int lv;
    const char* badge;
  } cases[] = {{1, ""},
               {2, "objStack"},
               {3, "objLevelSpecial"},
               {4, "objSpawner"},
               {5, "objSpecialColor"},
               {6, "objCurtain"},
               {7, "objIce"},
               {8, "objMapple"},
               {9, "objLevelHard"},  // hard and special: hard wins
               {10, ""}};            // past the list: normal
  GM_Menu* menu = GM_Menu::Instance();
  // One marker is enough, since InitData can refill it for any level.
  UiLevelElement* marker = menu->GetScreenByName<ScreenMain>()->uiScrollLevel->elements[0];
  for (auto& c : cases) {
    // The last argument acts as the level to play. With 1 no level of the table counts as won, so
    // the badges of levels to come are shown.
    marker->InitData(c.lv, nullptr, 1);
    std::vector<std::string> expected;
    if (*c.badge) expected.push_back(c.badge);
    EXPECT_EQ(marker->ShownBadges(), expected) << "level " << c.lv;
    // Compares two truths, so the disc must carry the special colour art for that kind and must
    // have lost it again for the next ones.
    EXPECT_EQ(marker->imgDisc->art == marker->sprSpecialColor, std::string(c.badge) == "objSpecialColor") << c.lv;
  }
  marker->InitData(9, nullptr, 10);
  EXPECT_EQ(marker->ShownBadges(), std::vector<std::string>{"objCompleted"}) << "won levels show only that";

  // Stacked levels are marked only where every stage is played.
  engine::Prefs::Get().SetString(Config::KEY_CF_DATA, "{\"play_stack\": 1}");
  // The config is cached once read; the reset makes the next InitData see the string just written.
  MyApp::ResetConfigCache();
  marker->InitData(2, nullptr, 1);
  EXPECT_TRUE(marker->ShownBadges().empty());
}

TEST_F(HomeTest, PlayButtonArtFollowsTheLevelKindWithHardFirst) {
  const struct {
    int level;
    const char* art;
    const char* caption;
  } cases[] = {{104, "hard", "LEVEL 105"}, {13, "special", "LEVEL 14"}, {12, "normal", "LEVEL 13"},
               // A saved level past the last one is damage: the map opens at the first level.
               {400, "normal", "LEVEL 1"}};
  for (auto& c : cases) {
    Boot({.level = c.level});
    OpenHome();
    nlohmann::json screen = Dump("home").at("screenMain");
    EXPECT_EQ(screen.at("playArt"), c.art) << c.level;
    EXPECT_EQ(screen.at("textLv"), c.caption);
  }
  Boot({.level = 104});  // the level to play, second in the strip, shows the hard badge
  OpenHome();
  EXPECT_EQ(Dump("home").at("screenMain").at("markers").at(1).at("badges"), nlohmann::json({"objLevelHard"}));
}

// A shop screen standing in for the store's.
class ScreenShop : public GM_Panel {
 public:
  // The name matches the "Screen/ScreenShop" path that the failed lookup reports in the log below.
  ScreenShop() : GM_Panel("ScreenShop") {}
};

TEST_F(HomeTest, TabsSwitchScreens) {
  engine::LogCapture log;
  OpenHome();
  EXPECT_EQ(Dump("home").at("mainLayer").at("tab"), "Main");

  ASSERT_TRUE(Press("btnDaily"));
  EXPECT_EQ(Dump("home").at("mainLayer").at("tab"), "Daily");
  EXPECT_TRUE(Dump("daily").at("shown"));
  EXPECT_FALSE(Dump("home").at("screenMain").at("shown"));
  ASSERT_TRUE(Press("btnMain"));
  EXPECT_FALSE(Dump("daily").at("shown"));

  // Without the store's screen the tab moves but the main screen stays, with a log line.
  ASSERT_TRUE(Press("btnShop"));
  EXPECT_EQ(Dump("home").at("mainLayer").at("tab"), "Shop");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Screen/ScreenShop"));
  EXPECT_TRUE(Dump("home").at("screenMain").at("shown"));

  PanelRegistry::Register<ScreenShop>(PanelType::Screen, [] { return std::make_unique<ScreenShop>(); });
  ASSERT_TRUE(Press("btnMain"));
  ASSERT_TRUE(Press("btnShop"));
  harness->RunFor(0.3);
  GM_Menu* menu = GM_Menu::Instance();
  EXPECT_TRUE(menu->GetScreenByName<ScreenShop>()->IsShown());
  EXPECT_FALSE(menu->GetScreenByName<ScreenMain>()->IsShown());
  BottomLayerController* bar = menu->GetPopupByName<PopupMainLayer>()->controller;
  EXPECT_NEAR(bar->bottomButtons[0]->icon->LocalPosition().y, bar->iconOffsetY, 0.01);
  EXPECT_NEAR(bar->bottomButtons[1]->icon->LocalPosition().y, bar->originY, 0.01);
  EXPECT_NEAR(bar->bottomButtons[0]->icon->LocalScale().x, bar->selectedScale, 0.01);
  EXPECT_TRUE(bar->bottomButtons[0]->labelText->ActiveSelf());
  EXPECT_FALSE(bar->bottomButtons[1]->labelText->ActiveSelf());

  ASSERT_TRUE(Press("btnMain"));
  EXPECT_TRUE(menu->GetScreenByName<ScreenMain>()->IsShown());
  EXPECT_FALSE(menu->GetScreenByName<ScreenShop>()->IsShown());
}

TEST_F(HomeTest, TheBackKeyClosesAPopupButNeverTheResourceBar) {
  Boot({.level = 11, .lives = 2, .nextLife = kDayStart + 700});
  OpenHome();
  ASSERT_TRUE(Press("btnLives"));
  harness->RunFor(0.4);
  ASSERT_TRUE(Shown<PopupMoreLives>());
  harness->PressKey(engine::KeyEscape);
  harness->RunFor(0.5);
  EXPECT_FALSE(Shown<PopupMoreLives>());
  // With the popup gone only the resource bar is left for the key to act on, and it must stay.
  harness->PressKey(engine::KeyEscape);
  harness->RunFor(0.5);
  EXPECT_TRUE(Shown<PopupMainLayer>());
}

TEST_F(HomeTest, AfterAVictoryCoinsFlyFromPlayToTheCounterWhichCountsUp) {
  Boot({.level = 11, .gold = 120});
  WorldMessenger::isEffectCoin = true;
  // The balance of 120 already includes the 20 won, so the counter has to start at 120 - 20 = 100.
  WorldMessenger::moreGold = 20;
  OpenHome(0.6);
  EXPECT_EQ(Dump("home").at("mainLayer").at("gold"), "100") << "the gold before the victory";
  EXPECT_FALSE(WorldMessenger::isEffectCoin);
  UiVfxManager* vfx = UiVfxManager::Instance();
  // Taken before the coins start. Flying coins leave this queue, so the drop in its size is the
  // number in the air.
  const size_t idle = vfx->pointQueue.size();
  harness->RunFor(1.0);
  EXPECT_EQ(idle - vfx->pointQueue.size(), size_t(MainMenuController::kFlyingCoins)) << "coins in the air";
  // Lands in the middle of the count, 2.85 seconds after opening, so the value must lie strictly
  // between 100 and 120.
  harness->RunFor(0.75 + 0.5);
  const int mid = std::stoi(Dump("home").at("mainLayer").at("gold").get<std::string>());
  EXPECT_GT(mid, 100);
  EXPECT_LT(mid, 120);
  harness->RunFor(0.6);
  EXPECT_EQ(Dump("home").at("mainLayer").at("gold"), "120");

  // Without a victory the counter just shows the balance.
  Boot({.level = 11, .gold = 120});
  OpenHome(2.5);
  EXPECT_EQ(Dump("home").at("mainLayer").at("gold"), "120");
  // The queue is as full as it was before the earlier flight, so no coin has been taken.
  EXPECT_EQ(UiVfxManager::Instance()->pointQueue.size(), idle);
}

TEST_F(HomeTest, TestOperationsStayOffForPlayers) {
  OpenHome();
  EXPECT_FALSE(Dump("home").at("screenMain").at("devTools"));
  EXPECT_FALSE(harness->TapButton("btnPlayTest"));
  harness->PressKey(engine::KeySpace);
  harness->RunFor(0.5);
  // Index 11 rests at -300; a strip moved by the space key would stand at -600.
  EXPECT_FLOAT_EQ(Dump("home").at("screenMain").at("holderY").get<float>(), -300);
}

TEST_F(HomeTest, DevelopmentBuildsJumpToALevelMakeANewDayAndSlideTheStrip) {
  hub->developmentBuild = true;
  OpenHome();
  EXPECT_TRUE(Dump("home").at("screenMain").at("devTools"));

  harness->PressKey(engine::KeySpace);
  harness->RunFor(0.5);
  EXPECT_FLOAT_EQ(Dump("home").at("screenMain").at("holderY").get<float>(), -600);

  const int64_t login = User().mTimeLogin;
  ASSERT_TRUE(Press("btnNextLogin"));
  // The last login moves back by 86400 seconds, one day, so that today counts as a new day.
  EXPECT_EQ(User().mTimeLogin, login - 86400);
  EXPECT_NE(SavedText().find("\"mTimeLogin\":" + std::to_string(login - 86400)), std::string::npos);

  // A number out of range is refused; a good one is saved and played.
  engine::LogCapture log;
  ASSERT_TRUE(Press("inputField"));
  for (int k : {'9', '9', '9'}) harness->PressKey(k);
  ASSERT_TRUE(Press("btnPlayTest"));
  EXPECT_EQ(User().mLevel, 11);
  EXPECT_TRUE(log.Contains("PlayTest"));
  ASSERT_TRUE(Press("inputField"));
  // The refused 999 is still in the field, so three backspaces clear it before 25 is typed. The
  // casts give the list one element type.
  for (int k : {int(engine::KeyBackspace), int(engine::KeyBackspace), int(engine::KeyBackspace), int('2'), int('5')}) harness->PressKey(k);
  ASSERT_TRUE(Press("btnPlayTest"));
  // The field takes the level as players see it, so 25 is stored as index 24.
  EXPECT_EQ(User().mLevel, 24);
  harness->RunFor(3.5);
  EXPECT_EQ(ActiveScene(), "GamePlay");
}

}  // namespace
