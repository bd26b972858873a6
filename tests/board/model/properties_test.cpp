// Random taps and boosters on the model, hundreds of thousands of them, over every built-in
// board and random small boards of every stack kind: colours are conserved, the events tell
// what changed, undo restores the board exactly, the move made again ends alike, and the
// solver's way of playing taps agrees with a player's.
#include <gtest/gtest.h>

#include "tools/soak/board_soak.h"
#include "tools/solver_fixture.h"

namespace {

TEST(BoardModelProperties, RandomTapsKeepEveryPropertyOnEveryKindOfBoard) {
  SoakOptions options;
  std::vector<std::string> unreadable;
  options.boards = BuiltInBoards(&unreadable);
  ASSERT_TRUE(unreadable.empty()) << unreadable.front();
  for (uint32_t seed = 1; seed <= 600; ++seed)
    options.boards.emplace_back("random board " + std::to_string(seed),
                                seed % 3 ? solver_test::RandomSmallBoard(seed) : solver_test::RandomBoardWithTwins(seed));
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
