/*
 * Feeds small hand-built levels to the recreation code and checks the outcome in up to three
 * places: the returned result, the JSON file under the data folder and the captured log. Most
 * tests go through RecreateLevel with a target number and a seed. Two others call ShuffleColourIds
 * and RecolourLevel directly, to look at the drawing of a permutation and at its application apart
 * from any file. Each test gets a fresh harness and log capture from the fixture, so message
 * counts and missing folders can be checked without regard to other tests.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/files.h"
#include "engine/log.h"
#include "support/harness.h"
#include "tools/recreate_command.h"
#include "tools/recreation/recreate_level.h"

namespace {

// Fields that are not passed, maxBallCapacity among them, keep the defaults of TubeData. An
// allowedBallId of -1 names no colour, and an absent allowedData must stay absent through a
// recreation, which is not the same as an empty text.
TubeData Stack(TubeType type, std::vector<std::vector<int32_t>> layers, int32_t allowedBallId = -1,
               std::optional<std::string> allowedData = std::nullopt) {
  TubeData t;
  t.tubeType = int32_t(type);
  t.allowedBallId = allowedBallId;
  t.allowedData = std::move(allowedData);
  for (auto& ids : layers) t.layers.push_back({std::move(ids)});
  return t;
}

// Blocks of colours 0, 3 and 7; a curtain of colour 3 and one of colour 5 (which no block
// has); required colours with blanks and a "no colour" entry.
LevelData ThreeColourLevel() {
  LevelData level;
  level.levelNumber = 9;
  level.tubes = {
      Stack(TubeType::Normal, {{0, 3, 7, 0}}),
      Stack(TubeType::SpecialColorToSpawner, {{7, 7}, {3}}, -1, "3, -1"),
      Stack(TubeType::Curtain, {{}}, 3),
      Stack(TubeType::Curtain, {{}}, 5),
      Stack(TubeType::SpecialColor, {{3, 0, 7, 3}}, -1, "7,0 , 3"),
  };
  return level;
}

class RecreationTest : public ::testing::Test {
 protected:
  // Declared before the log capture, so it is built first and destroyed last: the capture lives
  // wholly inside the harness's lifetime.
  testing_support::Harness h;
  engine::LogCapture log;
};

TEST_F(RecreationTest, ColoursArePermutedConsistentlyEverywhereAndNothingElseChanges) {
  const LevelData original = ThreeColourLevel();
  const RecreateResult r = RecreateLevel(&original, 77, 1234);
  ASSERT_TRUE(r.ok) << r.error;

  // Indexing this map with an unknown id would quietly give 0, which is also a real colour here.
  // The size and the three source ids checked next rule that out for the blocks compared further
  // down.
  std::map<int32_t, int32_t> to;
  for (auto [from, into] : r.swap) to[from] = into;
  ASSERT_EQ(r.swap.size(), 3u);
  EXPECT_EQ(r.swap[0].first, 0);
  EXPECT_EQ(r.swap[1].first, 3);
  EXPECT_EQ(r.swap[2].first, 7);
  // Three sources onto three different targets from the same set: the swap is a permutation, so no
  // two colours merge and no new one appears.
  EXPECT_EQ((std::set<int32_t>{to[0], to[3], to[7]}), (std::set<int32_t>{0, 3, 7}));
  for (auto [from, into] : r.swap)
    EXPECT_TRUE(log.Contains("Quy tắc tráo màu: ID " + std::to_string(from) + " -> ID " + std::to_string(into)));

  // A file that cannot be read becomes an empty text, which then fails at the parse below with its
  // reason instead of throwing here.
  const std::string text = engine::ReadFile(r.path).value_or("");
  std::string why;
  auto written = ParseLevelData(text, &why);
  ASSERT_TRUE(written) << why;
  EXPECT_EQ(written->levelNumber, 77);
  ASSERT_EQ(written->tubes.size(), original.tubes.size());
  for (size_t i = 0; i < original.tubes.size(); ++i) {
    const TubeData &a = original.tubes[i], &b = written->tubes[i];
    EXPECT_EQ(b.tubeType, a.tubeType);
    EXPECT_EQ(b.maxBallCapacity, a.maxBallCapacity);
    ASSERT_EQ(b.layers.size(), a.layers.size());
    for (size_t l = 0; l < a.layers.size(); ++l) {
      ASSERT_EQ(b.layers[l].ballIds.size(), a.layers[l].ballIds.size());
      for (size_t k = 0; k < a.layers[l].ballIds.size(); ++k)
        EXPECT_EQ(b.layers[l].ballIds[k], to[a.layers[l].ballIds[k]]);
    }
  }
  EXPECT_EQ(written->tubes[0].allowedBallId, -1);
  EXPECT_EQ(written->tubes[2].allowedBallId, to[3]);
  EXPECT_EQ(written->tubes[3].allowedBallId, 5) << "a colour no block has is not swapped";
  // The list comes back without its spaces, in its old order, and -1 passes through as no colour.
  // If 3 went to 7, "3, -1" would be written as "7,-1".
  EXPECT_EQ(written->tubes[1].allowedData, std::to_string(to[3]) + ",-1");
  EXPECT_EQ(written->tubes[4].allowedData,
            std::to_string(to[7]) + "," + std::to_string(to[0]) + "," + std::to_string(to[3]));
  EXPECT_FALSE(written->tubes[0].allowedData.has_value());
  EXPECT_TRUE(log.Contains("Đã lưu level mới thành công tại: " + r.path.string()));
  EXPECT_EQ(r.path, h.DataDir() / "Resources" / "LevelGens" / "Level_77.json");
}

// A shuffle that never moves anything, or favours some orders, shows over many seeds.
TEST_F(RecreationTest, EveryOrderOfThreeColoursTurnsUp) {
  const LevelData level = ThreeColourLevel();
  std::map<std::vector<int32_t>, int> seen;
  for (uint32_t seed = 0; seed < 600; ++seed) {
    const auto swap = ShuffleColourIds(level, seed);
    ASSERT_EQ(swap.size(), 3u);
    seen[{swap[0].second, swap[1].second, swap[2].second}]++;
  }
  // Three colours have 3! = 6 orders, the unchanged one included. Over 600 seeds an even shuffle
  // gives each about 100, so the floor of 50 leaves room for chance but not for a strong bias.
  EXPECT_EQ(seen.size(), 6u);
  for (auto& [order, count] : seen) EXPECT_GT(count, 50) << order[0] << order[1] << order[2];
}

// With a single colour the only permutation is 4 -> 4, so the expected file can be written down
// exactly, whatever the seed. The required colour is already spelt without blanks, so rewriting
// the list does not alter it either.
TEST_F(RecreationTest, OneColourIsWrittenUnchangedApartFromTheLevelNumber) {
  LevelData level;
  level.levelNumber = 3;
  level.tubes = {Stack(TubeType::Normal, {{4, 4}}), Stack(TubeType::Normal, {{4}}, -1, "4")};
  const RecreateResult r = RecreateLevel(&level, 8, 5);
  ASSERT_TRUE(r.ok);
  LevelData expected = level;
  expected.levelNumber = 8;
  EXPECT_EQ(engine::ReadFile(r.path).value_or(""), SerializeLevelData(expected));
}

TEST_F(RecreationTest, ASecondRunOverwritesTheFirstFile) {
  const LevelData level = ThreeColourLevel();
  RecreateResult first, second;
  // Two seeds whose permutations differ.
  uint32_t seed = 1;
  first = RecreateLevel(&level, 4, seed);
  // Two seeds draw the same order about once in six, and then the files would be identical and an
  // overwrite could not be seen. Each pass writes to the same path, so after the loop the file
  // must hold the last run's level.
  do second = RecreateLevel(&level, 4, ++seed);
  while (second.swap == first.swap);
  EXPECT_EQ(first.path, second.path);
  EXPECT_EQ(engine::ReadFile(second.path).value_or(""), SerializeLevelData(second.level));
}

TEST_F(RecreationTest, NoRecordNoFileAndAWriteFailureIsLogged) {
  EXPECT_FALSE(RecreateLevel(nullptr, 1, 1).ok);
  LevelData empty;
  EXPECT_FALSE(RecreateLevel(&empty, 1, 1).ok);
  // A null level and one without stacks are refused with the same message, once each. The next
  // check shows that the refusal comes before any folder is made.
  EXPECT_EQ(log.Count("Không có dữ liệu level để tái tạo."), 2);
  EXPECT_FALSE(std::filesystem::exists(h.DataDir() / "Resources"));

  // A plain file under this name keeps the LevelGens folder from being created below it, which
  // forces the write to fail without relying on permissions.
  std::ofstream(h.DataDir() / "Resources") << "a file in the folder's place";
  const LevelData level = ThreeColourLevel();
  const RecreateResult r = RecreateLevel(&level, 1, 1);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Lỗi khi lưu tệp JSON: "));
}

TEST_F(RecreationTest, ARequiredColourThatIsNotANumberIsKept) {
  LevelData level;
  level.tubes = {Stack(TubeType::SpecialColor, {{1, 2}}, -1, "2,x, ,1")};
  std::vector<std::pair<int32_t, int32_t>> swap = {{1, 2}, {2, 1}};
  // Each entry is looked up once in the swap: applying the pairs one after the other would turn 2
  // into 1 and back into 2. The text "x" stays in its place, while the blank entry is dropped.
  EXPECT_EQ(RecolourLevel(level, swap).tubes[0].allowedData, "1,x,,2");
}

struct CommandRun {
  int code;
  std::string out, err;
};

CommandRun Recreate(std::vector<std::string> args) {
  std::ostringstream out, err;
  const int code = RunRecreateCommand(args, out, err);
  return {code, out.str(), err.str()};
}

TEST_F(RecreationTest, CommandRecoloursAFileAndRefusesBadArguments) {
  const auto input = h.DataDir() / "in.json";
  std::ofstream(input) << SerializeLevelData(ThreeColourLevel());
  const auto garbage = h.DataDir() / "garbage.json";
  // This is well-formed JSON whose "tubes" is a number, so it gets past the JSON syntax and is
  // refused for its shape.
  std::ofstream(garbage) << "{\"tubes\": 5}";

  const CommandRun ok = Recreate({input.string(), "--target", "31", "--seed", "3"});
  ASSERT_EQ(ok.code, 0) << ok.err;
  EXPECT_NE(ok.out.find("Level_31.json"), std::string::npos) << ok.out;
  EXPECT_TRUE(std::filesystem::exists(h.DataDir() / "Resources" / "LevelGens" / "Level_31.json"));

  // In order: no target, no file, a target that is not a number, a file that does not exist, and
  // one that is no level. All must end with exit code 2 and name the command on stderr.
  const std::vector<std::vector<std::string>> bad = {
      {input.string()},
      {"--target", "3"},
      {input.string(), "--target", "three"},
      {(h.DataDir() / "missing.json").string(), "--target", "3"},
      {garbage.string(), "--target", "3"},
  };
  for (const auto& args : bad) {
    const CommandRun run = Recreate(args);
    EXPECT_EQ(run.code, 2) << args[0];
    EXPECT_NE(run.err.find("tindle-tools recreate"), std::string::npos) << run.err;
  }
}

}  // namespace
