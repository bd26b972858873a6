/*
 * Checks the two kinds of generated level, special and legacy, at three depths: the level built in
 * memory, the file written under Resources/LevelGens in the data folder, and the generate command
 * on top. Written levels are parsed back from disk, so the tests cover the file as well as the
 * object. Most generators get a fixed seed, yet the checks rest on stack shapes and colour counts
 * instead of an exact deal. A level's file name comes from its number alone, so generating the
 * same number again replaces the file.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "engine/files.h"
#include "engine/log.h"
#include "support/harness.h"
#include "tools/generate_command.h"
#include "tools/generator/level_gens_folder.h"
#include "tools/generator/test_level_generator.h"

namespace {

// A colour that never occurs has no entry, so the size of the map is the number of colours in use.
std::map<int32_t, int> ColourCounts(const LevelData& level) {
  std::map<int32_t, int> counts;
  for (const TubeData& t : level.tubes)
    for (const LayerData& l : t.layers)
      for (int32_t id : l.ballIds) ++counts[id];
  return counts;
}

void ExpectPlainOneLayerStack(const TubeData& t, TubeType type, int32_t capacity, size_t blocks) {
  EXPECT_EQ(t.Type(), type);
  EXPECT_EQ(t.maxBallCapacity, capacity);
  // Guards the access to layers[0] below. A failed ASSERT leaves only this helper; the calling
  // test goes on.
  ASSERT_EQ(t.layers.size(), 1u);
  EXPECT_EQ(t.layers[0].ballIds.size(), blocks);
  EXPECT_EQ(t.allowedBallId, -1);
  EXPECT_FALSE(t.allowedData.has_value());
  EXPECT_EQ(t.mappleData, 0);
}

// ASSERT cannot be used in a function that returns a value, so a failure is recorded and an empty
// level returned. Callers must check the number of stacks before they index into it.
LevelData ReadBack(const std::filesystem::path& path) {
  auto text = engine::ReadFile(path);
  EXPECT_TRUE(text) << path;
  std::string why;
  auto level = text ? ParseLevelData(*text, &why) : std::nullopt;
  EXPECT_TRUE(level) << why;
  return level.value_or(LevelData{});
}

class GeneratorTest : public ::testing::Test {
 protected:
  testing_support::Harness h;  // a temporary data folder
  // Declared after the harness, so capturing starts once the data folder is set up and ends before
  // it goes away.
  engine::LogCapture log;
};

TEST_F(GeneratorTest, SpecialLevelFullOneColourWorthStacksThenStorageThenLocker) {
  TestLevelGenerator gen(7);
  gen.levelTarget = 42;
  // The arguments are total stacks, storage stacks, then the capacities of normal, storage and
  // locker stacks. One locker is added, which leaves 10 - 2 - 1 = 7 normal stacks.
  const auto written = gen.GenerateSpecialLevel(10, 2, 4, 3, 5);
  ASSERT_TRUE(written.ok) << written.error;
  EXPECT_EQ(written.path, h.DataDir() / "Resources" / "LevelGens" / "Level_42.json");
  EXPECT_TRUE(log.Contains("Generated and saved level 42 to: " + written.path.string()));

  const LevelData level = ReadBack(written.path);
  EXPECT_EQ(level.levelNumber, 42);
  ASSERT_EQ(level.tubes.size(), 10u);
  for (size_t i = 0; i < 7; ++i) ExpectPlainOneLayerStack(level.tubes[i], TubeType::Normal, 4, 4);
  ExpectPlainOneLayerStack(level.tubes[7], TubeType::Storage, 3, 0);
  ExpectPlainOneLayerStack(level.tubes[8], TubeType::Storage, 3, 0);
  ExpectPlainOneLayerStack(level.tubes[9], TubeType::Locker, 5, 0);
  // There is one colour per normal stack, and each colour has as many blocks as such a stack
  // holds: 7 colours of 4 fill the 7 stacks exactly.
  const std::map<int32_t, int> expected = {{0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 4}, {6, 4}};
  EXPECT_EQ(ColourCounts(level), expected);
}

TEST_F(GeneratorTest, SpecialLevelWithoutRoomForNormalStacksHoldsStorageAndLockerOnly) {
  TestLevelGenerator gen(1);
  // The totals leave 3 - 2 - 1 = 0 and 2 - 4 - 1 = -3 normal stacks. The storage count wins over
  // the total, so the second level has 5 stacks although 2 were asked for.
  for (auto [total, storage] : {std::pair{3, 2}, std::pair{2, 4}}) {
    const LevelData level = gen.BuildSpecialLevel(total, storage, 4, 2, 3);
    ASSERT_EQ(level.tubes.size(), size_t(storage) + 1) << total << " " << storage;
    for (int s = 0; s < storage; ++s) ExpectPlainOneLayerStack(level.tubes[size_t(s)], TubeType::Storage, 2, 0);
    ExpectPlainOneLayerStack(level.tubes.back(), TubeType::Locker, 3, 0);
  }
}

TEST_F(GeneratorTest, LegacyLevelNineColoursAroundTwoPreparedPairs) {
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
    TestLevelGenerator gen(seed);
    const LevelData level = gen.BuildLegacyLevel();
    ASSERT_EQ(level.tubes.size(), 12u);
    int pairs = 0;
    for (size_t i = 0; i < 9; ++i) {
      ExpectPlainOneLayerStack(level.tubes[i], TubeType::Normal, 4, 4);
      const auto& ids = level.tubes[i].layers[0].ballIds;
      // Counts stacks whose two middle blocks share a colour. Two are prepared, but the random
      // deal can form more by chance, so the check below is a minimum.
      pairs += ids[1] == ids[2];
    }
    EXPECT_GE(pairs, 2) << "seed " << seed;
    ExpectPlainOneLayerStack(level.tubes[9], TubeType::Normal, 4, 0);
    ExpectPlainOneLayerStack(level.tubes[10], TubeType::Normal, 4, 0);
    ExpectPlainOneLayerStack(level.tubes[11], TubeType::Locker, 4, 0);
    for (auto [colour, count] : ColourCounts(level)) EXPECT_EQ(count, 4) << "colour " << colour;
    EXPECT_EQ(ColourCounts(level).size(), 9u);
    // Nine different ids with 8 as the highest are the ids 0 to 8, as long as none is negative.
    EXPECT_EQ(ColourCounts(level).rbegin()->first, 8);
  }
}

TEST_F(GeneratorTest, RunsDifferAndTheSecondReplacesTheFirstFile) {
  TestLevelGenerator first(11), second(12);
  first.levelTarget = second.levelTarget = 5;
  const auto a = first.GenerateLegacyLevel();
  // Read before the second run, which writes to the same path.
  const std::string firstText = engine::ReadFile(a.path).value_or("");
  const auto b = second.GenerateLegacyLevel();
  ASSERT_TRUE(a.ok && b.ok);
  EXPECT_EQ(a.path, b.path);
  const std::string secondText = engine::ReadFile(b.path).value_or("");
  EXPECT_NE(firstText, secondText);
  // Comparing the whole text also shows that nothing of the first file is left behind.
  EXPECT_EQ(secondText, SerializeLevelData(b.level));

  // Without a seed two generators draw differently too.
  TestLevelGenerator c, d;
  // 14 - 1 - 1 = 12 normal stacks of 6 make 72 blocks, so two independent draws coming out equal
  // is practically impossible.
  EXPECT_NE(SerializeLevelData(c.BuildSpecialLevel(14, 1, 6, 6, 6)),
            SerializeLevelData(d.BuildSpecialLevel(14, 1, 6, 6, 6)));
}

TEST_F(GeneratorTest, ASeedRepeatsItsLevel) {
  TestLevelGenerator a(99), b(99);
  EXPECT_EQ(SerializeLevelData(a.BuildLegacyLevel()), SerializeLevelData(b.BuildLegacyLevel()));
}

TEST_F(GeneratorTest, AnUnwritableDataFolderIsReportedNotFatal) {
  // A file where the folder should be.
  std::ofstream(h.DataDir() / "Resources") << "not a folder";
  TestLevelGenerator gen(3);
  gen.levelTarget = 1;
  const auto written = gen.GenerateLegacyLevel();
  EXPECT_FALSE(written.ok);
  EXPECT_FALSE(written.error.empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Level 1 was not written"));
}

struct CommandRun {
  int code;
  std::string out, err;
};

CommandRun Generate(std::vector<std::string> args) {
  std::ostringstream out, err;
  const int code = RunGenerateCommand(args, out, err);
  return {code, out.str(), err.str()};
}

TEST_F(GeneratorTest, CommandRefusesBadArgumentsWithExitCodeTwo) {
  // The special rows each change, drop or add one argument of "10 2 4 4 4", which a later test
  // shows to be accepted. In the row with 18 stacks, 18 - 2 - 1 = 15 would be normal, each needing
  // its own colour.
  const std::vector<std::vector<std::string>> bad = {
      {},
      {"fancy", "--level", "1"},
      {"legacy"},
      {"legacy", "--level", "x"},
      {"legacy", "--level", "-1"},
      {"special", "10", "2", "4", "4", "--level", "1"},
      {"special", "10", "2", "four", "4", "4", "--level", "1"},
      {"special", "10", "2", "0", "4", "4", "--level", "1"},
      {"special", "10", "2", "4", "17", "4", "--level", "1"},
      {"special", "10", "26", "4", "4", "4", "--level", "1"},
      {"special", "18", "2", "4", "4", "4", "--level", "1"},
      {"special", "10", "2", "4", "4", "4", "--level", "1", "--bogus"},
  };
  for (const auto& args : bad) {
    const CommandRun run = Generate(args);
    std::string joined;
    for (const auto& a : args) joined += a + " ";
    EXPECT_EQ(run.code, 2) << joined;
    EXPECT_NE(run.err.find("tindle-tools generate"), std::string::npos) << joined << run.err;
  }
  // Refusal comes before any writing: not even the output folder is created.
  EXPECT_FALSE(std::filesystem::exists(LevelGensFolder()));
}

// Without room for a normal stack the file is still written, as the generator always did,
// and the designer is told it holds no puzzle.
TEST_F(GeneratorTest, CommandWithNoRoomForNormalStacksWarnsAndWritesStorageAndLocker) {
  // Normal stacks would number 0, -3 and -1. The last pair leaves a level of one locker and
  // nothing else.
  for (auto [total, storage] : {std::pair{"3", "2"}, std::pair{"2", "4"}, std::pair{"0", "0"}}) {
    const CommandRun run = Generate({"special", total, storage, "4", "4", "4", "--level", "7", "--seed", "1"});
    // The warning goes to the error stream but does not change the exit code. ASSERT stops here
    // because the file read next could otherwise be left over from the previous pair.
    ASSERT_EQ(run.code, 0) << total << " " << storage << ": " << run.err;
    EXPECT_NE(run.err.find("warning: STORAGE + 1"), std::string::npos) << run.err;
    const LevelData level = ReadBack(LevelGensFolder() / "Level_7.json");
    ASSERT_EQ(level.tubes.size(), size_t(std::stoi(storage)) + 1);
    EXPECT_EQ(level.tubes.back().Type(), TubeType::Locker);
  }
}

TEST_F(GeneratorTest, CommandWritesIntoTheGivenDataFolder) {
  // A second folder besides the harness's own shows that --data-dir decides where the file goes.
  testing_support::TempDir other;
  const CommandRun special = Generate(
      {"special", "10", "2", "4", "4", "4", "--level", "12", "--seed", "5", "--data-dir", other.Path().string()});
  ASSERT_EQ(special.code, 0) << special.err;
  const auto path = other.Path() / "Resources" / "LevelGens" / "Level_12.json";
  EXPECT_NE(special.out.find(path.string()), std::string::npos) << special.out;
  EXPECT_EQ(ReadBack(path).tubes.size(), 10u);

  const CommandRun legacy = Generate({"legacy", "--level", "12", "--data-dir", other.Path().string()});
  ASSERT_EQ(legacy.code, 0) << legacy.err;
  // The legacy level took over the same Level_12.json: 12 stacks now, where the special one had
  // 10.
  EXPECT_EQ(ReadBack(path).tubes.size(), 12u);

  // Help that was asked for goes to the normal output with code 0, whereas a refusal prints usage
  // to the error stream with code 2.
  const CommandRun help = Generate({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("special"), std::string::npos);
  EXPECT_NE(help.out.find("legacy"), std::string::npos);
}

}  // namespace
