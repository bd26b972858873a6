// The designers' warning names stacks holding blocks a player can leave behind and passes
// the multi-layer stacks that always bring their layers up; the level check refuses only
// what cannot be played at all.
#include "board/model/board_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "board/level/level_file.h"
#include "board/model/model_fixture.h"
#include "support/harness.h"

namespace model_test {
namespace {

TEST(BoardCheckTest, NamesLayersAPlayerCanLeaveBehind) {
  const struct {
    const char* what;
    StackText stack;
    const char* named;  // the start of the line, or nullptr for none
  } cases[] = {
      {"a 2-layer Normal stack", {0, 4, {{1, 2}, {3}}}, "stack 0: layer 1 of a Normal stack"},
      {"a 2-layer Hidden stack", {5, 4, {{1, 2}, {3}}}, "stack 0: layer 1 of a Hidden stack"},
      {"a Storage with a second layer", {1, 4, {{}, {3}}}, "stack 0: layer 1 of a Storage stack"},
      {"a target layer that starts empty", {7, 4, {{}, {2, 2}}, "1,-1"}, "stack 0: layer 1 of a SpecialColorToSpawner"},
      {"a Spawner with an empty middle layer", {2, 4, {{1}, {}, {2}}}, "stack 0: layer 2 of a Spawner stack"},
      {"a Spawner whose layers all hold blocks", {2, 4, {{1}, {2}, {3}}}, nullptr},
      {"a Normal stack whose later layer is empty", {0, 4, {{1}, {}}}, nullptr},
      {"a Reloader", {3, 4, {{1, 2}, {3}}}, nullptr},
      {"a Reloader whose later layer is sorted as it stands", {3, 4, {{1, 2}, {3, 3, 3, 3}}},
       "stack 0: layer 1 of a Reloader stack"},
      {"a SpecialColor stack", {4, 4, {{}, {3}}, "1,2"}, nullptr},
  };
  for (const auto& c : cases) {
    std::vector<std::string> problems;
    const bool ok = board::CheckLayersPlayable(Level({c.stack, {0, 4, {{}}}}), &problems);
    if (!c.named) {
      EXPECT_TRUE(ok) << c.what << ": " << (problems.empty() ? "" : problems.front());
      continue;
    }
    ASSERT_EQ(problems.size(), 1u) << c.what;
    EXPECT_EQ(problems[0].rfind(c.named, 0), 0u) << c.what << ": " << problems[0];
  }
}

// A layer that can be left behind is a warning, not a refusal: played the other way the
// board is won. Stack 0 holds [0] then [1]; 1->0 completes layer 0 and brings [1] up, and
// 2->0 wins.
TEST(BoardCheckTest, ABoardThatCanBeWonDespiteALayerLeftBehindIsRead) {
  const LevelData level = Level({{0, 2, {{0}, {1}}}, {0, 2, {{0}}}, {0, 2, {{1}}}});
  std::vector<std::string> warnings;
  EXPECT_FALSE(board::CheckLayersPlayable(level, &warnings)) << "the designer still hears of it";
  testing_support::TempDir dir;
  const auto path = dir.Path() / "Level_5.json";
  std::ofstream(path) << SerializeLevelData(level);
  std::string why;
  EXPECT_TRUE(ReadLevelFile(path, &why)) << why;

  Play play({{0, 2, {{0}, {1}}}, {0, 2, {{0}}}, {0, 2, {{1}}}});
  EXPECT_GT(play.Taps(1, 0), 0);
  EXPECT_GT(play.Taps(2, 0), 0);
  EXPECT_TRUE(play.Won());
}

TEST(BoardCheckTest, WhatCannotBePlayedAtAllIsStillRefused) {
  testing_support::TempDir dir;
  const auto path = dir.Path() / "Level_5.json";
  std::ofstream(path) << SerializeLevelData(Level({{0, 2, {{1, 2, 3}}}, {0, 2, {{}}}}));
  std::string why;
  EXPECT_FALSE(ReadLevelFile(path, &why));
  EXPECT_NE(why.find("more than its capacity"), std::string::npos) << why;
}

}  // namespace
}  // namespace model_test
