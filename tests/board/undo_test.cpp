// Undo: moves are taken back block by block, across the layer changes they caused.
#include "board_fixture.h"

namespace board_test {
namespace {

class UndoTest : public BoardTest {
 protected:
  // Returns whether the undo was accepted, then lets it run to its end. Tests that look at a
  // half-finished undo call gm->UndoLastMove() themselves.
  bool Undo() {
    bool started = gm->UndoLastMove();
    Idle();
    return started;
  }
  // Returns a copy, so a list taken before a move stays as a snapshot. Comparing two such lists
  // compares the blocks themselves, not just their colours.
  std::vector<Ball*> Blocks(int i) { return T(i)->ballsInTube(); }
};

// The run's top block lands first, so the block on top of the destination was the lowest of the
// run. Taking from the top again therefore restores the old order.
TEST_F(UndoTest, AThreeBlockMoveComesBackInItsOldOrder) {
  Load(R"({"levelNumber":9,"tubes":[{"layers":[{"ballIds":[1,0,0,0]}]},{"maxBallCapacity":6,"layers":[{"ballIds":[0]}]}]})");
  const std::vector<Ball*> before = Blocks(0);
  Move(0, 1);
  ASSERT_EQ(Blocks(1).size(), 4u);
  const std::vector<Ball*> arrived = Blocks(1);
  EXPECT_TRUE(gm->UndoLastMove());
  // The destination's top block leaves first.
  EXPECT_EQ(Blocks(1).size(), 3u);
  // The first block changes stacks within the UndoLastMove() call itself; the rest follow while
  // the board runs on in Idle().
  EXPECT_EQ(Blocks(0).back(), arrived.back());
  Idle();
  EXPECT_EQ(Blocks(0), before);
  EXPECT_EQ(Current(1), File({0}));
  for (size_t k = 0; k < before.size(); ++k) EXPECT_EQ(before[k]->WorldPosition(), T(0)->GetBallPosition(int(k)));
  // The entry must be gone once it is undone, or the next undo would try to take back the same
  // move.
  EXPECT_TRUE(gm->moveHistory.empty());
  EXPECT_FALSE(Undo()) << "nothing left to undo";
}

TEST_F(UndoTest, UndoingTheMoveThatFinishedTheLastLayerTakesTheSortedLookBack) {
  // The move brings the first stack from three blocks to a sorted four, while block 1 left in the
  // second keeps the board from being finished.
  Load(R"({"levelNumber":9,"tubes":[{"layers":[{"ballIds":[0,0,0]}]},{"layers":[{"ballIds":[1,0]}]},{"layers":[]}]})");
  Move(1, 0);
  h.RunFor(0.4);  // the sorted look fades in after the last block bowed
  ASSERT_TRUE(T(0)->IsTubeFullyComplete());
  EXPECT_NEAR(T(0)->mVisualSorted->color.a, 1.f, 1e-3);
  EXPECT_TRUE(Undo());
  EXPECT_FALSE(T(0)->IsTubeFullyComplete());
  EXPECT_NEAR(T(0)->mVisualSorted->color.a, 0.f, 1e-3);
  // The bow on completion must leave no block squashed after the undo.
  for (Ball* b : Blocks(0)) EXPECT_NEAR(b->LocalScale().y, 1.f, 1e-3);
}

TEST_F(UndoTest, UndoingTheMoveThatAdvancedALayerGoesBackToIt) {
  Load(R"({"levelNumber":9,"tubes":[
    {"layers":[{"ballIds":[1,0]}]},
    {"tubeType":3,"layers":[{"ballIds":[0,0,0]},{"ballIds":[2,2]}]}]})");
  // Copied before the move, so these blocks can still be checked once the layer is no longer
  // current.
  const std::vector<Ball*> second = T(1)->ballLayers[1].ballsInTube;
  // This block makes the fourth 0 and completes layer 0, so the stack advances and the moved block
  // is no longer in the current layer.
  Move(0, 1);
  ASSERT_EQ(T(1)->idLayerBall, 1);
  EXPECT_TRUE(Undo());
  // The undo looks in the current layer first, then in the one before it. The message shows the
  // game id, 2 for file id 0.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                           "ReturnBall: Bóng 2 không có trong layer hiện tại (1), đã tìm thấy và xóa khỏi layer trước "
                           "đó (0) trong Tube 'Tube1'."));
  EXPECT_EQ(T(1)->idLayerBall, 0);
  EXPECT_EQ(Current(1), File({0, 0, 0}));
  EXPECT_EQ(Current(0), File({1, 0}));
  for (Ball* b : Blocks(1)) EXPECT_TRUE(b->ActiveSelf());
  // Going back must also hide the layer that had come up, or both layers would show in the same
  // slots.
  for (Ball* b : second) EXPECT_FALSE(b->ActiveSelf());
}

TEST_F(UndoTest, UndoingTheMoveThatEmptiedASpawnerBringsItBack) {
  Load(R"({"levelNumber":9,"tubes":[{"tubeType":2,"layers":[{"ballIds":[0]}]},{"layers":[{"ballIds":[0]}]}]})");
  Move(0, 1);
  // Giving away its last block dims the spawner to half alpha; the undo has to restore full alpha
  // as well as the block.
  EXPECT_NEAR(T(0)->mVisual->color.a, 0.5f, 1e-3);
  EXPECT_TRUE(Undo());
  EXPECT_TRUE(log.Contains("BackBall: Added ball 2 to Tube 'Tube0', layer 0."));
  EXPECT_NEAR(T(0)->mVisual->color.a, 1.f, 1e-3);
  EXPECT_EQ(Current(0), File({0}));
}

TEST_F(UndoTest, ASpawnerThatMovedOnTakesTheBlockBackIntoTheLayerItLeft) {
  // The spawner's next layer has room: the block still belongs to the layer it came from.
  Load(R"({"levelNumber":9,"tubes":[
    {"tubeType":2,"layers":[{"ballIds":[0]},{"ballIds":[1,1]}]},
    {"layers":[{"ballIds":[0]}]}]})");
  Move(0, 1);
  ASSERT_EQ(T(0)->idLayerBall, 1);
  // No layer remains after layer 1, so the counter's parent is hidden. Back on layer 0 one layer
  // is waiting again, hence the text "1" below.
  EXPECT_TRUE(T(0)->txtSpawnerRemaining->Parent()->ActiveSelf() == false);
  EXPECT_TRUE(Undo());
  EXPECT_EQ(T(0)->idLayerBall, 0);
  EXPECT_EQ(LayerIds(0, 0), File({0}));
  // Layer 1 holds two blocks and could have taken the returned one; [1,1,0] here would mean it
  // went to the current layer instead of its own.
  EXPECT_EQ(LayerIds(0, 1), File({1, 1}));
  EXPECT_EQ(T(0)->txtSpawnerRemaining->text, "1");
  EXPECT_FALSE(T(0)->ballLayers[1].ballsInTube[0]->ActiveSelf());
}

TEST_F(UndoTest, AFullNextLayerSendsTheBlockToThePreviousOne) {
  // As in the test above, but layer 1 already has four blocks, so returning the block must not
  // overfill it.
  Load(R"({"levelNumber":9,"tubes":[
    {"tubeType":2,"layers":[{"ballIds":[0]},{"ballIds":[1,1,1,1]}]},
    {"layers":[{"ballIds":[0]}]}]})");
  Move(0, 1);
  EXPECT_TRUE(Undo());
  EXPECT_EQ(T(0)->idLayerBall, 0);
  EXPECT_EQ(LayerIds(0, 0), File({0}));
  EXPECT_EQ(LayerIds(0, 1), File({1, 1, 1, 1}));
}

TEST_F(UndoTest, AnUndoWaitsForATransitionStillRunning) {
  Load(R"({"levelNumber":9,"tubes":[
    {"layers":[{"ballIds":[1,0]}]},
    {"tubeType":3,"layers":[{"ballIds":[0,0,0]},{"ballIds":[2,2]}]}]})");
  // The taps are sent one by one so that the loop below can stop when the blocks have landed but
  // the layer change is still under way.
  Tap(0);
  Tap(1);
  while (gm->isMoving) h.Frames(1);
  ASSERT_TRUE(T(1)->isTransitionLayering);
  // The undo is accepted at once although its work is put off until the transition ends. Taking a
  // block now would change a layer that is just being completed.
  EXPECT_TRUE(gm->UndoLastMove());
  EXPECT_EQ(Current(1), File({0, 0, 0, 0})) << "nothing is taken while the layer is finishing";
  Idle();
  EXPECT_EQ(T(1)->idLayerBall, 0);
  EXPECT_EQ(Current(1), File({0, 0, 0}));
  EXPECT_EQ(Current(0), File({1, 0}));
}

TEST_F(UndoTest, ASecondBackWhileTheFirstRunsIsRefused) {
  LoadFile("board_moves.json");
  Move(0, 3);
  Move(7, 1);
  EXPECT_TRUE(gm->UndoLastMove());
  EXPECT_FALSE(gm->UndoLastMove());
  Idle();
  // The refused call must not use up a history entry: of the two moves, the older one is still
  // there.
  EXPECT_EQ(gm->moveHistory.size(), 1u);
  EXPECT_TRUE(Undo());
  EXPECT_EQ(Current(0), File({1, 0, 0, 0}));
  EXPECT_EQ(Current(3), File({}));
}

TEST_F(UndoTest, APickedUpRunIsLoweredIntoItsSlots) {
  LoadFile("board_moves.json");
  // This move gives the undo something to take back. It does not touch stack 0, whose run is
  // picked up next.
  Move(7, 3);
  Tap(0);
  // Copied because the undo empties gm->selectedBalls, and the blocks are needed for the check
  // afterwards.
  const std::vector<Ball*> run = gm->selectedBalls;
  ASSERT_FALSE(run.empty());
  h.RunFor(0.3);  // lifted
  EXPECT_TRUE(Undo());
  EXPECT_TRUE(gm->selectedBalls.empty());
  h.RunFor(0.3);
  for (Ball* b : run) {
    const auto& layer = T(0)->ballsInTube();
    // The slot is the block's index in the layer, so each block must rest at its own place and not
    // at the lifted height.
    const int slot = int(std::find(layer.begin(), layer.end(), b) - layer.begin());
    EXPECT_EQ(b->WorldPosition(), T(0)->GetBallPosition(slot));
  }
}

TEST_F(UndoTest, ANewBoardStartsWithNothingToUndo) {
  LoadFile("board_moves.json");
  Move(0, 3);
  // Entries kept from before the rebuild would refer to the board it replaced.
  gm->BuildBoard(gm->levelData);
  EXPECT_FALSE(gm->UndoLastMove());
}

}  // namespace
}  // namespace board_test
