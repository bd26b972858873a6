// The text form of a move and of a replay file: what is read, what is refused, and that a
// written replay reads back the same.
#include "board/model/move_text.h"

#include <gtest/gtest.h>

namespace {

using board::Move;

// Rows pin the edges of the format: blanks around the numbers and a trailing carriage return are
// accepted, 255 is read but 256 is refused, and words must match in case.
TEST(MoveTextTest, ReadsEveryFormAndRefusesTheRest) {
  const struct {
    const char* text;
    bool ok;
    Move move;
  } cases[] = {
      {"3>7", true, Move::Pour(3, 7)},
      {"  12 > 0 \r", true, Move::Pour(12, 0)},
      {"255>254", true, Move::Pour(255, 254)},
      {"key", true, Move::Key()},
      {"hidden", true, Move::Hidden()},
      {"undo", true, Move::Undo()},
      {"256>1", false, {}},
      {"-1>2", false, {}},
      {"3>", false, {}},
      {">3", false, {}},
      {"3>7>8", false, {}},
      {"3 7", false, {}},
      {"Key", false, {}},
      {"0x3>1", false, {}},
      {"", false, {}},
  };
  for (const auto& c : cases) {
    // No row expects 99>98, so a refused parse that still wrote to its output would show in the
    // else branch.
    Move move = Move::Pour(99, 98);
    EXPECT_EQ(board::ParseMove(c.text, move), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(move, c.move) << c.text;
    } else {
      EXPECT_EQ(move, Move::Pour(99, 98)) << c.text;
    }
  }
}

TEST(MoveTextTest, AReplayReadsBackAsWritten) {
  const std::vector<Move> moves{Move::Pour(0, 1), Move::Key(), Move::Pour(10, 2), Move::Undo(), Move::Hidden()};
  const std::string text = board::FormatReplay(moves, {"Level_12", "7 moves"});
  // Two characters of comment prefix, eight of name and the newline make the 11 compared.
  EXPECT_EQ(text.substr(0, 11), "# Level_12\n");
  const board::Replay replay = board::ParseReplay(text);
  ASSERT_TRUE(replay.Ok()) << replay.error;
  EXPECT_EQ(replay.moves, moves);
}

TEST(MoveTextTest, ABadLineRefusesTheWholeReplayAndSaysWhere) {
  // Comment and blank lines count towards the reported number: the comment is 1, the blank 3, so
  // the swap is 5.
  const board::Replay replay = board::ParseReplay("# a comment\n0>1\n\n1>2\nswap 1 2\n3>4\n");
  EXPECT_FALSE(replay.Ok());
  // The moves read before the bad line, 0>1 and 1>2, are dropped too.
  EXPECT_TRUE(replay.moves.empty());
  EXPECT_NE(replay.error.find("line 5"), std::string::npos) << replay.error;
  EXPECT_NE(replay.error.find("swap 1 2"), std::string::npos) << replay.error;
}

}  // namespace
