// A board that is complete before any move is won as it is built; before, the win test ran
// only after a move, and such a board waited in Play for ever.
#include "board_fixture.h"

namespace board_test {
namespace {

class SortedBoardTest : public BoardTest {};

TEST_F(SortedBoardTest, ABoardCompleteAtStartIsWonAtOnce) {
  const char* cases[] = {
      R"({"tubes":[{"layers":[{"ballIds":[1,1,1,1]}]},{"layers":[{"ballIds":[]}]}]})",
      R"({"tubes":[{"layers":[{"ballIds":[]}]},{"tubeType":1,"layers":[{"ballIds":[]}]}]})",
  };
  for (const char* level : cases) {
    Load(level);
    h.Frames(2);
    EXPECT_EQ(gm->mGameState, GameState::Wait) << level;
    EXPECT_TRUE(log.Contains("Board won")) << level;
    log.Clear();
  }
}

TEST_F(SortedBoardTest, ABoardWithABlockOutOfPlaceStaysInPlay) {
  Load(R"({"tubes":[{"layers":[{"ballIds":[1,1,1,2]}]},{"layers":[{"ballIds":[]}]}]})");
  h.Frames(2);
  EXPECT_EQ(gm->mGameState, GameState::Play);
  EXPECT_FALSE(log.Contains("Board won"));
}

}  // namespace
}  // namespace board_test
