// The soak in short: random taps over every built-in board through the board controller,
// every move checked; and the checks themselves catch what they are for.
#include <gtest/gtest.h>

#include <sstream>

#include "support/harness.h"
#include "tools/soak/board_soak.h"
#include "tools/tool_commands.h"

namespace {

TEST(Soak, ShortSoakOverEveryBuiltInBoardRunsClean) {
  testing_support::Harness h;  // a private data folder
  SoakOptions options;
  std::vector<std::string> unreadable;
  const size_t boards = BuiltInBoards(&unreadable).size();
  // A board that cannot be read fails the test here; otherwise it could shrink the count that the
  // tap budget and the later limits are built on.
  ASSERT_TRUE(unreadable.empty()) << unreadable.front();
  options.maxTapsPerBoard = 24;
  // At no more than 24 taps to a board, this budget is enough for each to get its turn: 400 boards
  // would give 9600 taps.
  options.taps = int64_t(boards) * options.maxTapsPerBoard;
  options.seed = 11;
  const SoakReport r = RunSoak(options);
  std::string problems;
  for (const std::string& p : r.problems) problems += p + "\n";
  EXPECT_TRUE(r.Ok()) << problems;
  EXPECT_EQ(r.taps, options.taps);
  EXPECT_GE(r.boardsPlayed, int64_t(boards)) << "every board is played";
  EXPECT_GT(r.moves, int64_t(boards));
  EXPECT_GT(r.undos, int64_t(boards)) << "every move but a winning one is taken back";
}

TEST(Soak, ChecksSeeALostBlockAndAnUnrestoredLayer) {
  // The number before the layers is the layer a stack is on: stack 1 is on layer 1, its layer 0
  // being empty already.
  const BoardSnapshot board = {{0, {{1, 1, 2}}}, {1, {{}, {3}}}};
  BoardSnapshot lost = board;
  lost[0].layers[0].pop_back();
  EXPECT_NE(ColourCount(lost), ColourCount(board));
  BoardSnapshot moved = board;
  // Turns [1,1,2] into [1,2,1]. Counting colours cannot see this, so it takes the comparison of
  // the two snapshots to find it.
  std::swap(moved[0].layers[0][1], moved[0].layers[0][2]);
  EXPECT_EQ(ColourCount(moved), ColourCount(board)) << "a move keeps the colours";
  EXPECT_EQ(DescribeDifference(board, moved), "stack 0 layer 0 holds [1,2,1], not [1,1,2]");
  BoardSnapshot layer = board;
  layer[1].layer = 0;
  EXPECT_EQ(DescribeDifference(board, layer), "stack 1 is on layer 0, not 1");
  EXPECT_EQ(DescribeDifference(board, board), "");
}

TEST(Soak, CommandNeedsACountOfTaps) {
  tools::ToolRegistry registry;
  tools::RegisterBuiltInToolCommands(registry);
  std::ostringstream out, err;
  EXPECT_EQ(registry.Run({"soak"}, out, err), 2);
  EXPECT_EQ(registry.Run({"soak", "--taps", "0"}, out, err), 2);
  // Made only now: the two calls above are refused for their arguments, and just this one plays
  // boards.
  testing_support::Harness h;
  EXPECT_EQ(registry.Run({"soak", "--taps", "300", "--seed", "5"}, out, err), 0) << err.str();
  EXPECT_NE(out.str().find("soak (seed 5): 300 taps"), std::string::npos) << out.str();
}

}  // namespace
