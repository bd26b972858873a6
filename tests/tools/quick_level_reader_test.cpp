// The quick level reader against the full one: the same level whenever it takes a text,
// and the full reader's answer (level or error) for everything else.
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "board/level/level_file.h"
#include "support/harness.h"
#include "tools/quick_level_reader.h"
#include "tools/solver_fixture.h"
#include "tools/validate/level_validation.h"

namespace {

// What the full reader makes of a text: its level written out again, or nothing.
std::optional<std::string> FullReading(const std::string& text) {
  std::string why;
  const auto level = ParseLevelData(text, &why);
  std::vector<std::string> problems;
  if (!level || !CheckLevelData(*level, &problems)) return std::nullopt;
  return SerializeLevelData(*level);
}

TEST(QuickLevelReader, ReadsEveryBuiltInLevelAsTheFullReaderDoes) {
  int read = 0;
  for (int n = 1; n <= 400; ++n)
    for (const char* stage : {"", "a", "b"}) {
      const std::string text = BuiltInLevelText("Levels/Level_" + std::to_string(n) + stage);
      if (text.empty()) continue;
      const auto quick = ReadPlainLevelText(text);
      ASSERT_TRUE(quick) << "Level_" << n << stage << " is spelt plainly";
      EXPECT_EQ(SerializeLevelData(*quick), FullReading(text)) << "Level_" << n << stage;
      ++read;
    }
  EXPECT_GT(read, 400);
}

// Random edits of two level texts (one with every field, one as the tools write boards):
// whatever the quick reader takes, the full reader takes too, as the same level.
TEST(QuickLevelReader, TakesNothingTheFullReaderReadsOtherwise) {
  using solver_test::Level;
  const std::string rich = SerializeLevelData(
      Level({{3, 4, {{0, 1}, {2, 2, 3}}, "1,2", 5, true}, {0, 2, {{}}}, {4, 4, {{1}}, "0", -1, false}}));
  const std::string board = SerializeLevelData(solver_test::StandardBoard(6, 3));
  const std::string pieces[] = {"0", "7", "-", ".", "e", "\"", "\\", ",", ":", "{", "}", "[", "]", "null", " ",
                                "x", "\x80", "99999999999", "\"tubeType\": 1, ", "1.0"};
  std::mt19937 rng(7);
  int taken = 0, left = 0;
  for (int i = 0; i < 6000; ++i) {
    std::string text = i % 2 ? rich : board;
    const size_t at = rng() % text.size();
    const std::string& piece = pieces[rng() % std::size(pieces)];
    switch (rng() % 3) {
      case 0: text.replace(at, 1, piece); break;
      case 1: text.insert(at, piece); break;
      default: text.erase(at, 1 + rng() % 3); break;
    }
    const auto quick = ReadPlainLevelText(text);
    if (!quick) {
      ++left;
      continue;
    }
    ++taken;
    ASSERT_EQ(SerializeLevelData(*quick), FullReading(text)) << text;
  }
  EXPECT_GT(taken, 300);
  EXPECT_GT(left, 3000);
}

// Spellings it leaves to the full reader, which reads them; and files either refuses, with
// the same message.
TEST(QuickLevelReader, LeavesOtherSpellingsToTheFullReader) {
  testing_support::TempDir dir;
  const std::string stack = R"({"tubeType":0,"maxBallCapacity":2,"layers":[{"ballIds":[1,1]}]})";
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"a key twice", R"({"levelNumber":1,"levelNumber":2,"tubes":[)" + stack + "]}"},
      {"an unknown key", R"({"levelNumber":1,"author":"me","tubes":[)" + stack + "]}"},
      {"a capacity spelt 2.0", R"({"tubes":[{"maxBallCapacity":2.0,"layers":[{"ballIds":[1,1]}]}]})"},
      {"an escape", R"({"tubes":[{"tubeType":4,"allowedData":"\u0031","maxBallCapacity":2,"layers":[{"ballIds":[1,1]}]}]})"},
      {"not JSON", R"({"tubes":[)"},
      {"no stacks", R"({"levelNumber":1,"tubes":[]})"},
      {"an invalid level", R"({"tubes":[{"maxBallCapacity":1,"layers":[{"ballIds":[1,1,1]}]}]})"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(ReadPlainLevelText(c.text)) << c.what;
    const auto file = dir.Path() / "Level_1.json";
    std::ofstream(file) << c.text;
    std::string quickWhy, fullWhy;
    const auto quick = ReadLevelFileQuickly(file, &quickWhy);
    const auto full = ReadLevelFile(file, &fullWhy);
    ASSERT_EQ(bool(quick), bool(full)) << c.what;
    if (full) {
      EXPECT_EQ(SerializeLevelData(*quick), SerializeLevelData(*full)) << c.what;
    }
    EXPECT_EQ(quickWhy, fullWhy) << c.what;
  }
  std::string quickWhy, fullWhy;
  EXPECT_FALSE(ReadLevelFileQuickly(dir.Path() / "missing.json", &quickWhy));
  EXPECT_FALSE(ReadLevelFile(dir.Path() / "missing.json", &fullWhy));
  EXPECT_EQ(quickWhy, fullWhy);
}

}  // namespace
