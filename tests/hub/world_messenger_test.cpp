/*
 * Checks the parser for comma-separated integer lists and the hub that keeps the level lists, the
 * item icons and the static values shared between scenes. Boot registers a scene that creates the
 * hub, lets a test change its fields, and runs one frame so that the hub has read its list strings
 * before the checks. The static values outlive any one hub, so they are reset around each hub
 * test. The last test goes the whole way from a key press through an engine frame to the save file
 * on disk.
 */
#include "hub/world_messenger.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "board/level/config_list.h"
#include "data/kest_user_data.h"
#include "support/harness.h"

namespace {

using WM = WorldMessenger;

// A piece counts only if the whole of it is an integer that fits 32 bits. Spaces around it and a
// leading plus are accepted; "9x" is dropped, not read as 9, and 2147483648 is dropped, not
// clamped.
TEST(ConfigList, SkipsPiecesThatAreNotIntegers) {
  struct Case {
    const char* text;
    std::vector<int32_t> expected;
  };
  const Case cases[] = {
      {"1,x,3", {1, 3}},
      {"0,2,0,", {0, 2, 0}},
      {"", {}},
      {" 4 , -1,+5,,7", {4, -1, 5, 7}},
      {"3.5,2e1,9x,12", {12}},
      {"2147483647,2147483648,-2147483648", {2147483647, -2147483647 - 1}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseConfigList(c.text), c.expected) << '"' << c.text << '"';
}

class WorldMessengerTest : public ::testing::Test {
 protected:
  testing_support::Harness h;
  WorldMessenger* hub = nullptr;

  void SetUp() override { WM::ResetSharedValues(); }
  void TearDown() override { WM::ResetSharedValues(); }

  // A first scene with the hub (and, when asked, the save store); `configure` may change
  // the hub's scene values before it first runs.
  void Boot(std::function<void(WorldMessenger&)> configure = {}, bool withSaveStore = false) {
    h.Engine().Scenes().Register("First", [&, configure](engine::Scene& s) {
      if (withSaveStore) InstallSaveStore(s);
      auto* w = s.AddRoot<WorldMessenger>();
      if (configure) configure(*w);
    });
    h.LoadScene("First");
    h.Frames(1);
    hub = WM::Instance();
    ASSERT_NE(hub, nullptr);
  }
};

TEST_F(WorldMessengerTest, TheBuiltInCatalogue) {
  Boot();
  ASSERT_EQ(hub->listConfigLevels.size(), 350u);
  EXPECT_EQ(hub->listConfigLevelsHard.size(), 34u);
  // Levels index the list from 0, so 349 is the last of the 350 entries; 350 and -1 fall outside
  // it and count as normal.
  EXPECT_EQ(hub->GetLevelKind(7), WM::CFG_LEVEL_SPECIAL);
  EXPECT_EQ(hub->GetLevelKind(25), WM::CFG_LEVEL_STACK);
  EXPECT_EQ(hub->GetLevelKind(349), WM::CFG_LEVEL_CURTAIN);
  EXPECT_EQ(hub->GetLevelKind(350), WM::CFG_LEVEL_NORMAL);
  EXPECT_EQ(hub->GetLevelKind(-1), WM::CFG_LEVEL_NORMAL);
  // The hard list holds level numbers, not one flag per level: a level is hard if its number is in
  // it.
  EXPECT_TRUE(hub->IsLevelHard(30));
  EXPECT_TRUE(hub->IsLevelHard(20));
  EXPECT_FALSE(hub->IsLevelHard(31));
  EXPECT_FALSE(hub->IsLevelHard(0));
}

TEST_F(WorldMessengerTest, TheSceneMayReplaceTheListsBeforeTheHubRuns) {
  Boot([](WorldMessenger& w) {
    w.configLevels = "1,x,3";
    w.configHard = "5, 2";
  });
  EXPECT_EQ(hub->listConfigLevels, (std::vector<int32_t>{1, 3}));
  // The dropped "x" leaves no gap: 3 moves up from the third place to index 1, and level 2 is past
  // the end.
  EXPECT_EQ(hub->GetLevelKind(1), 3);
  EXPECT_EQ(hub->GetLevelKind(2), WM::CFG_LEVEL_NORMAL);
  EXPECT_TRUE(hub->IsLevelHard(2));
  EXPECT_FALSE(hub->IsLevelHard(30));
}

TEST_F(WorldMessengerTest, OneHubSurvivesSceneChangesAndASecondCopyRemovesItself) {
  Boot();
  // The second copy carries a list of one entry, so a size still at 350 shows that the first hub
  // and its data stayed.
  h.Engine().Scenes().Register("Other", [](engine::Scene& s) { InstallWorldMessenger(s)->configLevels = "7"; });
  h.LoadScene("Other");
  h.Frames(1);
  EXPECT_EQ(WM::Instance(), hub);
  EXPECT_EQ(hub->listConfigLevels.size(), 350u);
  int hubs = 0;
  // A copy already marked as destroyed may still be visited, so it is left out of the count.
  h.Engine().ForEachLiveRoot([&](engine::Node& n) { hubs += dynamic_cast<WorldMessenger*>(&n) && !n.IsDestroyed(); });
  EXPECT_EQ(hubs, 1);
}

TEST_F(WorldMessengerTest, ItemIconsByIdAndNoneForAnUnknownId) {
  Boot();
  auto art = std::make_shared<engine::SpriteArt>();
  // Id 3 is there twice and the first entry wins; the later one would give null.
  hub->dataItem = {{3, art}, {3, nullptr}, {0, nullptr}};
  EXPECT_EQ(hub->GetItemSprite(3), art);
  EXPECT_EQ(hub->GetItemSprite(9), nullptr);
}

TEST_F(WorldMessengerTest, SharedValuesStartAsAtLaunch) {
  WM::isInPlayScene = true;
  WM::moreGold = 5;
  WM::ResetSharedValues();
  EXPECT_FALSE(WM::isInPlayScene);
  EXPECT_TRUE(WM::isFirstPlay);
  EXPECT_FALSE(WM::isEffectCoin);
  EXPECT_EQ(WM::moreGold, 20);
  EXPECT_EQ(WM::mDataMiniGold, "500#2500#5000#12500#25000#50000");
}

TEST_F(WorldMessengerTest, SpaceSavesPlayerDataOnlyInADevelopmentBuild) {
  Boot([](WorldMessenger& w) { w.developmentBuild = false; }, true);
  const auto save = Kest_UserData::SaveFilePath();
  // Any file left from before is removed, so finding one afterwards proves that this key press
  // wrote it.
  std::filesystem::remove(save);
  h.Engine().Input().KeyDown(engine::KeySpace);
  h.Engine().Frame(testing_support::Harness::kStep);
  EXPECT_FALSE(std::filesystem::exists(save));

  // Changing the flag on the running hub is enough: it is consulted at the key press, not just at
  // start-up.
  hub->developmentBuild = true;
  h.Engine().Input().BeginFrame();
  h.Engine().Input().KeyDown(engine::KeySpace);
  h.Engine().Frame(testing_support::Harness::kStep);
  EXPECT_TRUE(std::filesystem::exists(save));
}

}  // namespace
