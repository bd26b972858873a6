/*
 * Checks that a scan of level files yields a string of kind codes, one code and a comma per level.
 * The first tests feed the finder an in-memory map from path to text, while the fixture tests
 * write JSON files into a data folder and reach them through the game's lookup, first directly and
 * then through the find command. TestLoadLevel takes a zero-based index, but paths and messages
 * use the number one higher, so index 3 reads Levels/Level_4. The codes collect in levelBuilder,
 * so each case starts with a new finder.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "board/kest_data_utils.h"
#include "board/level/config_list.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "hub/world_messenger.h"
#include "support/harness.h"
#include "tools/find_command.h"
#include "tools/finder/test_level_finder.h"

namespace {

using WM = WorldMessenger;

// A level text from stacks written as {tubeType, maxBallCapacity, mappleData}.
std::string Level(std::vector<std::array<int, 3>> stacks) {
  LevelData level;
  for (auto [type, capacity, mapple] : stacks) {
    TubeData t;
    t.tubeType = type;
    t.maxBallCapacity = capacity;
    t.mappleData = mapple;
    // One empty layer per stack keeps the texts apart only in type, capacity and mappleData, the
    // fields these tests vary.
    t.layers.push_back({});
    level.tubes.push_back(t);
  }
  return SerializeLevelData(level);
}

const std::string kNormal = Level({{0, 4, 0}, {0, 4, 0}});
// One stack of capacity 8 is enough for code 2, whatever the other stack holds; kNormal gives code
// 0.
const std::string kSpecial = Level({{0, 8, 0}, {0, 4, 0}});

// The returned lookup owns the map, so it outlives the argument. An unknown path gives an empty
// string, the same as an empty file.
TestLevelFinder::LevelSource Files(std::map<std::string, std::string> files) {
  return [files = std::move(files)](const std::string& path) {
    auto it = files.find(path);
    return it == files.end() ? std::string() : it->second;
  };
}

TEST(LevelFinder, FirstRuleAnyStackMeetsDecides) {
  struct Case {
    std::string text;
    int32_t code;
    const char* logLine;  // for level 4
  };
  // Most rows mix features to pin which rule wins, regardless of stack order. In the first,
  // mappleData 1 on the second stack beats capacity 10 on the first; in the second, type 9 beats
  // both capacity 12 and type 10. The last row holds near misses: capacity 7 stays under the limit
  // of 8, and mappleData 2 does not count as 1.
  const Case cases[] = {
      {Level({{0, 10, 0}, {0, 4, 1}}), WM::CFG_LEVEL_MAPPLE, "Level 4 has Mapple"},
      {Level({{9, 4, 0}, {0, 12, 0}, {10, 4, 0}}), WM::CFG_LEVEL_CURTAIN, "Curtain Level 4 has Curtain"},
      {Level({{10, 4, 0}, {0, 8, 0}}), WM::CFG_LEVEL_SPECIAL, "Level 4 has tube max capacity >= 8"},
      {Level({{2, 4, 0}, {10, 4, 0}}), WM::CFG_LEVEL_ICE, "Level 4 has Ice"},
      {Level({{4, 4, 0}, {2, 7, 0}}), WM::CFG_LEVEL_SPAWNER, "Level 4 has Spawner"},
      {Level({{0, 4, 0}, {4, 4, 0}}), WM::CFG_LEVEL_MATCH_COLOR, "Level 4 has SpecialColor"},
      {Level({{0, 7, 0}, {5, 4, 0}, {6, 4, 0}, {3, 4, 2}}), WM::CFG_LEVEL_NORMAL, nullptr},
  };
  for (const Case& c : cases) {
    engine::LogCapture log;
    TestLevelFinder finder(Files({{"Levels/Level_4", c.text}}));
    ASSERT_TRUE(finder.TestLoadLevel(3));
    EXPECT_EQ(finder.levelBuilder, std::to_string(c.code) + ",") << c.text;
    if (c.logLine) {
      EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.logLine)) << log.Text();
      // A single line shows that the rules after the deciding one stay silent, even where a stack
      // would meet them.
      EXPECT_EQ(log.Lines().size(), 1u) << log.Text();
    } else {
      EXPECT_TRUE(log.Lines().empty()) << log.Text();
    }
  }
}

TEST(LevelFinder, AStageFileMakesAMultiStageLevelWhateverItsStacks) {
  engine::LogCapture log;
  // Level_2 alone would give code 2 for its capacity of 8; the mere presence of Level_2a turns it
  // into 1.
  TestLevelFinder finder(Files({{"Levels/Level_2", kSpecial}, {"Levels/Level_2a", kNormal}}));
  ASSERT_TRUE(finder.TestLoadLevel(1));
  EXPECT_EQ(finder.levelBuilder, "1,");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Level 2 has stacks"));
}

TEST(LevelFinder, AScanWritesOneCodeAndCommaPerLevelAndLogsTheList) {
  engine::LogCapture log;
  TestLevelFinder finder(
      Files({{"Levels/Level_1", kNormal}, {"Levels/Level_2", kSpecial}, {"Levels/Level_3", kNormal}}));
  const auto scan = finder.Scan(3);
  EXPECT_TRUE(scan.ok);
  EXPECT_EQ(scan.scanned, 3);
  EXPECT_EQ(finder.levelBuilder, "0,2,0,");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "0,2,0,"));
  // The hub reads the list back as it was found.
  EXPECT_EQ(ParseConfigList(finder.levelBuilder), (std::vector<int32_t>{0, 2, 0}));
}

TEST(LevelFinder, AnUnreadableLevelStopsTheScanWithoutLoggingTheList) {
  // The three texts fail differently: nothing at all, malformed JSON, and valid JSON that is an
  // array instead of a level object.
  for (const std::string& broken : {std::string(), std::string("{ not json"), std::string("[1, 2]")}) {
    engine::LogCapture log;
    TestLevelFinder finder(
        Files({{"Levels/Level_1", kSpecial}, {"Levels/Level_2", broken}, {"Levels/Level_3", kNormal}}));
    const auto scan = finder.Scan(3);
    EXPECT_FALSE(scan.ok);
    // Only levels read successfully are counted. Level 1 leaves "2," in levelBuilder, and Level 3
    // adds nothing although its text is good.
    EXPECT_EQ(scan.scanned, 1);
    EXPECT_EQ(finder.levelBuilder, "2,");
    EXPECT_NE(scan.error.find("Level 2"), std::string::npos) << scan.error;
    EXPECT_FALSE(log.Contains("2,\n")) << log.Text();
    // Whole lines are compared, because an error message could contain the same characters as part
    // of a longer text.
    for (const auto& line : log.Lines()) EXPECT_NE(line.text, "2,");
  }
}

// The game's own lookup: a downloaded file counts once its data version is current.
class LevelFinderLookupTest : public ::testing::Test {
 protected:
  testing_support::Harness h;

  // Takes the name without its extension, as the lookup paths do, and adds ".json" for the file on
  // disk.
  void Download(const std::string& name, const std::string& text) {
    const auto folder = h.DataDir() / "datagame" / "Levels";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / (name + ".json")) << text;
  }
};

TEST_F(LevelFinderLookupTest, DownloadedLevelsAreReadByTheLookupRule) {
  Download("Level_1", kSpecial);
  Download("Level_2", kNormal);
  Download("Level_2a", kNormal);
  engine::Prefs::Get().SetInt(Kest_DataUtils::KEY_VER_FILE, Kest_DataUtils::VER_FILE);
  // Without a source argument the finder uses the game's lookup, so the stored version set above
  // decides whether the downloads count.
  TestLevelFinder finder;
  EXPECT_TRUE(finder.Scan(2).ok);
  EXPECT_EQ(finder.levelBuilder, "2,1,");

  // An older download is not the game's level: the built-in one counts instead.
  engine::Prefs::Get().SetInt(Kest_DataUtils::KEY_VER_FILE, Kest_DataUtils::VER_FILE - 1);
  const std::string builtIn = Kest_DataUtils::GetDataClientByResources("Levels/Level_1");
  TestLevelFinder stale;
  // The outcome depends on whether a built-in Level_1 exists, so the test holds either way. If it
  // does, the stale finder must agree with one that reads the resources directly.
  ASSERT_EQ(stale.TestLoadLevel(0), !builtIn.empty());
  if (!builtIn.empty()) {
    TestLevelFinder fromResources(
        [](const std::string& path) { return Kest_DataUtils::GetDataClientByResources(path); });
    ASSERT_TRUE(fromResources.TestLoadLevel(0));
    EXPECT_EQ(stale.levelBuilder, fromResources.levelBuilder);
  }
}

struct CommandRun {
  int code;
  std::string out, err;
};

CommandRun Find(std::vector<std::string> args) {
  std::ostringstream out, err;
  const int code = RunFindCommand(args, out, err);
  return {code, out.str(), err.str()};
}

TEST_F(LevelFinderLookupTest, CommandPrintsTheListOrSaysWhichLevelFailed) {
  Download("Level_1", Level({{0, 4, 0}, {9, 4, 0}}));
  Download("Level_2", Level({{0, 4, 0}, {0, 4, 1}}));
  engine::Prefs::Get().SetInt(Kest_DataUtils::KEY_VER_FILE, 6);
  engine::Prefs::Get().Save();
  // The version is saved before the shared preferences are closed, so the command below starts
  // from what was stored in the folder it is given.
  engine::Prefs::CloseShared();

  const CommandRun two = Find({"--levels", "2", "--data-dir", h.DataDir().string()});
  EXPECT_EQ(two.code, 0) << two.err;
  // Type 9 in Level_1 gives 5 and mappleData 1 in Level_2 gives 7; the command ends the list with
  // a newline.
  EXPECT_EQ(two.out, "5,7,\n");

  // Level 3 was not downloaded: the built-in one is used, or the scan stops there.
  const CommandRun three = Find({"--levels", "3", "--data-dir", h.DataDir().string()});
  const bool builtInThree = !Kest_DataUtils::GetDataClientByResources("Levels/Level_3").empty();
  EXPECT_EQ(three.code, builtInThree ? 0 : 1);
  if (!builtInThree) {
    EXPECT_NE(three.err.find("Level 3"), std::string::npos) << three.err;
  }

  // Bad arguments exit with 2 and show the usage text, unlike a failed scan, which exits with 1.
  for (const auto& bad : std::vector<std::vector<std::string>>{{"--levels", "0"}, {"--levels", "351"}, {"extra"}}) {
    const CommandRun run = Find(bad);
    EXPECT_EQ(run.code, 2) << bad[0];
    EXPECT_NE(run.err.find("tindle-tools find"), std::string::npos);
  }
}

}  // namespace
