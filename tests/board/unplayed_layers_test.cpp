// A board is won only when no block is left anywhere it still has to be played from: a stack
// whose current layer is empty but whose later layer still holds blocks is not done.
#include "board_fixture.h"

namespace board_test {
namespace {

class UnplayedLayersTest : public BoardTest {};

TEST_F(UnplayedLayersTest, BlocksLeftInALaterLayerKeepTheLevelOpen) {
  struct Case {
    const char* what;
    const char* level;
    int from, to;
  } cases[] = {
      {"a Normal stack whose first layer was emptied",
       R"({"tubes":[{"layers":[{"ballIds":[0]},{"ballIds":[1,2,1]}]},
                    {"layers":[{"ballIds":[0,0,0]}]}]})",
       0, 1},
      {"a SpecialColorToSpawner whose target layer starts empty",
       R"({"tubes":[{"tubeType":7,"allowedData":"0,-1","layers":[{"ballIds":[]},{"ballIds":[1,1]}]},
                    {"layers":[{"ballIds":[2,2,2]}]},
                    {"layers":[{"ballIds":[2]}]}]})",
       2, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Load(c.level);
    h.Frames(2);
    ASSERT_EQ(gm->mGameState, GameState::Play) << "not won at start";
    Move(c.from, c.to);
    EXPECT_EQ(gm->moveHistory.size(), 1u);
    h.RunFor(2);
    EXPECT_EQ(gm->mGameState, GameState::Play);
    EXPECT_FALSE(log.Contains("Board won"));
    log.Clear();
  }
}

}  // namespace
}  // namespace board_test
