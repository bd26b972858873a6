// Where level texts come from: the downloaded folder once its data version is recent enough,
// otherwise the built-in files; and how a stage sequence is read from them.
#include <filesystem>

#include "board/kest_data_utils.h"
#include "board/level_result.h"
#include "board_fixture.h"
#include "engine/files.h"
#include "engine/prefs.h"

namespace board_test {
namespace {

class LevelSourceTest : public BoardTest {
 protected:
  void Download(const std::string& name, const std::string& text) {
    auto dir = h.DataDir() / "datagame" / "Levels";
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(engine::WriteFileAtomic(dir / (name + ".json"), text, nullptr));
  }
  void SetVersion(int v) { engine::Prefs::Get().SetInt(Kest_DataUtils::KEY_VER_FILE, v); }

  static constexpr const char* kOneStack = R"({"tubes":[{"layers":[{"ballIds":[1]}]}]})";
  // Stage boards with a block out of place: a board already sorted is won as it is built.
  static constexpr const char* kTwoStacks = R"({"tubes":[{"layers":[{"ballIds":[1,2]}]},{"layers":[]}]})";
  static constexpr const char* kThreeStacks =
      R"({"tubes":[{"layers":[{"ballIds":[1,2]}]},{"layers":[]},{"layers":[]}]})";
};

// Level 900 has no built-in file, so what is found comes from the download alone.
TEST_F(LevelSourceTest, ADownloadedFileCountsOnlyFromTheBuiltInVersionOn) {
  Download("Level_900", kOneStack);
  struct Case {
    int version;
    bool fromFile;
  };
  for (Case c : {Case{0, false}, Case{5, false}, Case{6, true}, Case{9, true}}) {
    SetVersion(c.version);
    log.Clear();
    GameManager::loadFrom = -1;
    const std::string text = Kest_DataUtils::GetDataClientByFolder("Levels/Level_900", true);
    EXPECT_EQ(text, c.fromFile ? kOneStack : "") << c.version;
    EXPECT_TRUE(log.Contains("Path Load: " + h.DataDir().string() + "/datagame/Levels/Level_900.json"));
    EXPECT_TRUE(log.Contains("verServer: " + std::to_string(c.version) + ", verFile: 6"));
    EXPECT_EQ(log.Contains("Load From File"), c.fromFile);
    // Without a built-in file of that name nothing is found, and the source is not touched.
    EXPECT_EQ(GameManager::loadFrom, c.fromFile ? 1 : -1) << c.version;
  }
}

TEST_F(LevelSourceTest, LoadFromIsSetOnlyWhenAsked) {
  Download("Level_2", kOneStack);
  SetVersion(6);
  GameManager::loadFrom = 0;
  EXPECT_FALSE(Kest_DataUtils::GetDataClientByFolder("Levels/Level_2", false).empty());
  EXPECT_EQ(GameManager::loadFrom, 0);
  EXPECT_TRUE(Kest_DataUtils::GetDataClientByResources("Levels/Level_999999").empty());
}

TEST_F(LevelSourceTest, AStageFileFromTheSameSourceMakesAThreeBoardLevel) {
  Load(kOneStack);
  SetVersion(6);
  Download("Level_4", kOneStack);
  Download("Level_4a", kTwoStacks);
  Download("Level_4b", kThreeStacks);
  gm->mLevel = 3;
  ASSERT_TRUE(gm->LoadLevel(0));
  EXPECT_TRUE(gm->multiLevel);
  EXPECT_EQ(gm->tubes.size(), 1u);
  Tube* first = gm->tubes[0];

  // Winning the main board brings the "a" board, then the "b" board; only then is it won.
  h.PressKey(engine::KeyShift | 't');
  EXPECT_EQ(gm->mStage, 1);
  EXPECT_EQ(gm->tubes.size(), 2u);
  EXPECT_FALSE(first->ActiveSelf()) << "the old stacks are put away";
  EXPECT_TRUE(log.Contains("Load Stage 2"));
  h.PressKey(engine::KeyShift | 't');
  EXPECT_EQ(gm->mStage, 2);
  EXPECT_EQ(gm->tubes.size(), 3u);
  EXPECT_TRUE(log.Contains("Load Stage 3"));
  EXPECT_EQ(gm->mGameState, GameState::Play);
  h.PressKey(engine::KeyShift | 't');
  EXPECT_EQ(gm->mGameState, GameState::Wait);
}

TEST_F(LevelSourceTest, WithPlayStackSetOnlyTheLastStageIsPlayed) {
  Load(kOneStack);
  SetVersion(6);
  Download("Level_4", kOneStack);
  Download("Level_4a", kTwoStacks);
  Download("Level_4b", kThreeStacks);
  gm->mLevel = 3;
  gm->playStack = 1;
  ASSERT_TRUE(gm->LoadLevel(0));
  EXPECT_FALSE(gm->multiLevel);
  EXPECT_EQ(gm->tubes.size(), 3u);
}

TEST_F(LevelSourceTest, StagesWithoutTheirMainFileAreNoLevel) {
  // Only the stage files were downloaded. The lookup before left the source record at
  // "downloaded", the stages' own source: they must not be taken for the main board's.
  Load(kOneStack);
  SetVersion(6);
  Download("Level_901a", kTwoStacks);
  Download("Level_901b", kThreeStacks);
  ASSERT_FALSE(Kest_DataUtils::GetDataClientByFolder("Levels/Level_901a", true).empty());
  ASSERT_EQ(GameManager::loadFrom, 1);
  gm->mLevel = 900;
  gm->playStack = 1;
  EXPECT_FALSE(gm->LoadLevel(0));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "LoadLevel: level 901 stage 0 has no level file."));
  EXPECT_EQ(gm->tubes.size(), 1u);
  const auto boards = PlayedBoards(901, 1);
  ASSERT_EQ(boards.size(), 1u);
  EXPECT_EQ(boards[0].first, "Level_901") << "the win looks for the main board, not a stage";
}

TEST_F(LevelSourceTest, AMissingOrBrokenLevelLeavesTheBoardAsItWas) {
  Load(kOneStack);
  SetVersion(6);
  gm->mLevel = 900;  // past the built-in levels
  EXPECT_FALSE(gm->LoadLevel(0));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "LoadLevel: level 901 stage 0 has no level file."));
  Download("Level_901", "{ not json");
  EXPECT_FALSE(gm->LoadLevel(0));
  EXPECT_EQ(gm->tubes.size(), 1u);
  EXPECT_TRUE(gm->tubes[0]->ActiveSelf());
}

}  // namespace
}  // namespace board_test
