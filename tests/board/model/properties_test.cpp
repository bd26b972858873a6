// Random taps and boosters on the model, hundreds of thousands of them, over every built-in
// board and random small boards of every stack kind: colours are conserved, the events tell
// what changed, undo restores the board exactly, the move made again ends alike, and the
// solver's way of playing taps agrees with a player's.
#include <gtest/gtest.h>

#include <random>

#include "board/model/model_fixture.h"
#include "tools/soak/board_soak.h"
#include "tools/solver_fixture.h"

namespace {

// Hidden stacks of two or three layers, the first all but full of one colour: moves finish
// it, a later layer comes up under covers, and the booster and undo meet there (undo must
// not bring back a cover the booster took off).
LevelData HiddenLayersBoard(uint32_t seed) {
  std::mt19937 rng(seed);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const int capacity = pick(3, 4), colours = pick(2, 4);
  std::vector<model_test::StackText> stacks;
  for (int h = pick(1, 2); h > 0; --h) {
    const int first = pick(0, colours - 1);
    model_test::StackText hidden{5, capacity, {std::vector<int>(size_t(capacity - 1), first)}};
    for (int l = pick(1, 2); l > 0; --l) {
      std::vector<int> layer;
      for (int k = 0; k < capacity; ++k) layer.push_back(pick(0, colours - 1));
      // Of two colours at least, so it has covers (and does not come up finished).
      if (layer[0] == layer[1]) layer[0] = (layer[1] + 1) % colours;
      hidden.layers.push_back(layer);
    }
    stacks.push_back(hidden);
    stacks.push_back({0, capacity, {{first}}});
  }
  stacks.push_back({0, capacity, {{}}});
  stacks.push_back({0, capacity, {{}}});
  return model_test::Level(stacks);
}

TEST(BoardModelProperties, RandomTapsKeepEveryPropertyOnEveryKindOfBoard) {
  SoakOptions options;
  std::vector<std::string> unreadable;
  options.boards = BuiltInBoards(&unreadable);
  ASSERT_TRUE(unreadable.empty()) << unreadable.front();
  for (uint32_t seed = 1; seed <= 600; ++seed)
    options.boards.emplace_back("random board " + std::to_string(seed),
                                seed % 3 ? solver_test::RandomSmallBoard(seed) : solver_test::RandomBoardWithTwins(seed));
  for (uint32_t seed = 1; seed <= 100; ++seed)
    options.boards.emplace_back("hidden layers board " + std::to_string(seed), HiddenLayersBoard(seed));
  options.maxTapsPerBoard = 400;
  options.taps = 400'000;
  options.seed = 7;
  const SoakReport r = RunSoak(options);
  std::string problems;
  for (const std::string& p : r.problems) problems += p + "\n";
  EXPECT_TRUE(r.Ok()) << problems;
  EXPECT_EQ(r.taps, options.taps);
  EXPECT_GT(r.moves, 40'000);
  EXPECT_GT(r.undos, 40'000);
  EXPECT_GT(r.boardsWon, 200);
}

}  // namespace
