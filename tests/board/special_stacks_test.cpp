// Curtains, maple leaves, spawners, special-colour stacks and ice.
#include <algorithm>

#include "board_fixture.h"

namespace board_test {
namespace {

using SpecialStacksTest = BoardTest;

TEST_F(SpecialStacksTest, SortingAColourOpensEveryCurtainOfThatColour) {
  // File colour 3 is game colour 1; curtains carry file ids too.
  Load(R"({"levelNumber":9,"tubes":[
    {"layers":[{"ballIds":[3,3,3]}]},
    {"layers":[{"ballIds":[3]}]},
    {"tubeType":9,"allowedBallId":3,"layers":[{"ballIds":[]}]},
    {"tubeType":9,"allowedBallId":5,"layers":[{"ballIds":[]}]},
    {"tubeType":9,"allowedBallId":3,"layers":[{"ballIds":[]}]},
    {"layers":[{"ballIds":[5,2]}]}]})");  // unsorted, so the move does not win the board
  EXPECT_EQ(T(2)->customData, 1);
  EXPECT_TRUE(T(2)->IsCurtainShown() && T(3)->IsCurtainShown() && T(4)->IsCurtainShown());
  // The moved block is the fourth of file colour 3 on stack 0, which completes it. That opens
  // curtains 2 and 4, set to the same colour, while curtain 3, set to file colour 5, stays shut.
  Move(1, 0);
  EXPECT_TRUE(log.Contains("use_curtain"));
  EXPECT_FALSE(T(2)->IsCurtainShown());
  EXPECT_FALSE(T(4)->IsCurtainShown());
  EXPECT_TRUE(T(3)->IsCurtainShown());
  EXPECT_TRUE(gm->UndoLastMove());
  Idle();
  EXPECT_FALSE(T(2)->IsCurtainShown()) << "undo does not close a curtain";
}

TEST_F(SpecialStacksTest, AnOpenCurtainTakesBlocksLikeAnyStack) {
  Load(R"({"levelNumber":9,"tubes":[
    {"layers":[{"ballIds":[3,3,3]}]},
    {"layers":[{"ballIds":[2,3]}]},
    {"tubeType":9,"allowedBallId":3,"layers":[{"ballIds":[]}]}]})");
  // This move has to come first: it completes stack 0, which opens the curtain, and it uncovers
  // the file-2 block that the next move carries to stack 2.
  Move(1, 0);
  Move(1, 2);
  // The curtain was set to file colour 3, yet the stack takes a file-2 block: once open, its
  // colour decides nothing about what may land.
  EXPECT_EQ(Current(2), File({2}));
}

// Leaves of stacks 1..3 and which of them fall when stack `finisher` finishes a layer.
struct LeafCase {
  const char* what;
  int finisher;
  float neighbourHeight;  // world y of the other stacks relative to the finisher
  // Needs four entries, as the loop indexes it by stack. The finisher's own entry is skipped, so
  // its value has no effect.
  std::vector<bool> fallen;  // stacks 0..3
};

// Plays no move: it reads which neighbours the built board lists as leaf targets of the finisher.
// The end stacks reach their one neighbour even at a height of 5. A middle stack reaches both at
// 0.5 and neither at 1.5. Each case gets its own harness, so no layout carries over to the next.
TEST(SpecialLeaves, AFinishedLayerDropsTheLeavesOfItsNeighbours) {
  const LeafCase cases[] = {
      {"the first stack opens the second whatever its height", 0, 5.f, {false, true, false, false}},
      {"the last stack opens the one before it", 3, 5.f, {false, false, true, false}},
      {"a middle stack opens both neighbours within a height of 1", 1, 0.5f, {true, false, true, false}},
      {"a middle stack leaves a neighbour far above", 2, 1.5f, {false, false, false, false}},
  };
  for (const auto& c : cases) {
    testing_support::Harness h;
    auto level = ParseLevelData(R"({"levelNumber":9,"tubes":[
      {"mappleData":1,"layers":[{"ballIds":[0]}]},{"mappleData":1,"layers":[{"ballIds":[0]}]},
      {"mappleData":1,"layers":[{"ballIds":[0]}]},{"mappleData":1,"layers":[{"ballIds":[0]}]}]})",
                                nullptr);
    ASSERT_TRUE(level);
    RegisterBoardScene(h.Engine().Scenes(), *level);
    h.LoadScene("Board");
    GameManager* g = GameManager::Instance;
    // The board again, its stacks stood by a layout that raises the finisher's neighbours:
    // the rows the layout gives decide whose leaves fall.
    g->layoutTubes = [g, &c] {
      TubeLayout raised;
      raised.name = "Raised";
      for (int i = 0; i < 4; ++i) {
        Tube* t = g->tubes[size_t(i)];
        engine::Vec3 at = t->LocalPosition();
        if (i != c.finisher) at.y += c.neighbourHeight;
        // The raise is added to wherever the stack stands now, so the height is relative to the
        // finisher, which is left in place. The same position goes into the layout, in stack
        // order.
        t->SetLocalPosition(at);
        raised.positions.push_back(at);
      }
      return raised;
    };
    // Loading the scene has already built the board without this layout, so it is built again with
    // the hook set, and the targets must be read after that.
    g->BuildBoard(*level);
    const std::vector<int>& targets = g->Info().stacks.at(size_t(c.finisher)).leafTargets;
    for (int i = 0; i < 4; ++i) {
      if (i == c.finisher) continue;
      // A count of exactly one means that a neighbour listed twice also fails where its leaves
      // should fall.
      EXPECT_EQ(std::count(targets.begin(), targets.end(), i) == 1, c.fallen[size_t(i)]) << c.what << " " << i;
    }
  }
}

TEST_F(SpecialStacksTest, LeavesKeepAStackOutOfPlayUntilTheyFall) {
  Load(R"({"levelNumber":9,"tubes":[
    {"layers":[{"ballIds":[0,0,0]}]},
    {"mappleData":1,"layers":[{"ballIds":[1,0]}]},
    {"layers":[{"ballIds":[0]}]}]})");
  ASSERT_EQ(T(1)->mappleLeaves.size(), 4u);
  Tap(1);
  EXPECT_TRUE(gm->selectedBalls.empty());
  Tap(2);
  Tap(1);  // as a destination the run stays picked up
  EXPECT_EQ(Selected(), File({0}));
  // The run picked up from stack 2 is still held, so this tap drops it as the fourth block of
  // stack 0. The finished layer frees stack 1, whose top block can then be picked up.
  Tap(0);
  Idle();
  EXPECT_FALSE(T(1)->IsMappleShown());
  EXPECT_TRUE(log.Contains("use_mapple"));
  Tap(1);
  EXPECT_EQ(Selected(), File({0}));
}

TEST_F(SpecialStacksTest, LeavesOverAnOpenCurtainStillKeepTheRunPickedUp) {
  // Sorting file colour 3 on stack 0 opens the curtain of stack 4; only stack 1 is next to
  // stack 0, so the leaves on stack 4 stay.
  Load(R"({"levelNumber":9,"tubes":[
    {"layers":[{"ballIds":[3,3,3]}]},
    {"layers":[{"ballIds":[3]}]},
    {"layers":[{"ballIds":[1]}]},
    {"layers":[{"ballIds":[]}]},
    {"tubeType":9,"allowedBallId":3,"mappleData":1,"layers":[{"ballIds":[]}]},
    {"layers":[{"ballIds":[1,1,1]}]}]})");
  Move(1, 0);
  // Both conditions are asserted because the rest means something only with the curtain open and
  // the leaves still up; otherwise another rule could be what refuses the run.
  ASSERT_FALSE(T(4)->IsCurtainShown());
  ASSERT_TRUE(T(4)->IsMappleShown());
  Tap(5);
  Tap(4);
  EXPECT_EQ(Selected(), File({1, 1, 1})) << "the run stays picked up while the leaves show";
  EXPECT_TRUE(Current(4).empty());
  Idle();
  // The one entry is the move that completed stack 0; the refused drop added none.
  EXPECT_EQ(gm->moveHistory.size(), 1u);
  EXPECT_TRUE(Current(4).empty()) << "nothing went in under the leaves";
}

TEST_F(SpecialStacksTest, FallenLeavesDoNotLetAWrongColourIntoASpecialColourStack) {
  Load(R"({"levelNumber":9,"tubes":[
    {"layers":[{"ballIds":[1,1,1]}]},
    {"tubeType":4,"allowedData":"0","mappleData":1,"layers":[{"ballIds":[]}]},
    {"layers":[{"ballIds":[0,1]}]}]})");
  // Taking the leaves off directly, without finishing a layer next door, leaves the colour rule as
  // the thing under test.
  T(1)->OpenMapple();
  Move(2, 1);  // a file-1 block onto a stack that wants file 0
  EXPECT_TRUE(Current(1).empty());
  EXPECT_EQ(Current(2), File({0, 1}));
  EXPECT_TRUE(gm->moveHistory.empty());
}

TEST_F(SpecialStacksTest, ASpawnerCountsItsLayersDownThenFades) {
  Load(R"({"levelNumber":9,"tubes":[
    {"tubeType":2,"layers":[{"ballIds":[0]},{"ballIds":[0]},{"ballIds":[0]}]},
    {"layers":[{"ballIds":[0]}]}]})");
  engine::TextLabel* text = T(0)->txtSpawnerRemaining;
  // The label counts the layers still to come, not the current one: three layers show 2. When the
  // last layer becomes current the label's parent is hidden, rather than showing 0.
  EXPECT_EQ(text->text, "2");
  EXPECT_TRUE(text->Parent()->ActiveSelf());
  Move(0, 1);
  EXPECT_EQ(text->text, "1");
  Move(0, 1);
  EXPECT_FALSE(text->Parent()->ActiveSelf());
  Move(0, 1);
  // The third move empties the last layer. The fade takes time to play, so the alpha is read after
  // a short run.
  h.RunFor(0.6);
  EXPECT_NEAR(T(0)->mVisual->color.a, 0.5f, 1e-3);
  EXPECT_TRUE(T(0)->IsTubeFullyComplete());
  EXPECT_TRUE(log.Contains("This Spawner is done"));
}

TEST_F(SpecialStacksTest, NothingIsDroppedOnASpawner) {
  Load(R"({"levelNumber":9,"tubes":[{"tubeType":2,"layers":[{"ballIds":[]}]},{"layers":[{"ballIds":[0]}]}]})");
  // The spawner's layer is empty and has room, so the refusal comes from its kind and not from a
  // lack of space.
  Move(1, 0);
  EXPECT_TRUE(Current(0).empty());
  EXPECT_EQ(Current(1), File({0}));
}

TEST_F(SpecialStacksTest, ASpecialColourStackRefusesOtherColours) {
  Load(R"({"levelNumber":9,"tubes":[
    {"tubeType":4,"allowedData":"0","layers":[{"ballIds":[]},{"ballIds":[]}]},
    {"layers":[{"ballIds":[0,0,0,1]}]}]})");
  EXPECT_TRUE(T(0)->sprSpecialColor->ActiveSelf());
  EXPECT_TRUE(T(0)->arrowUp->ActiveSelf()) << "more than one layer";
  Move(1, 0);
  EXPECT_TRUE(Current(0).empty());
  // Unlike a stack under leaves, which keeps the run picked up, a wrong colour ends the selection.
  EXPECT_TRUE(gm->selectedBalls.empty()) << "the run is dropped, nothing picked up instead";
}

TEST_F(SpecialStacksTest, SpecialColourToSpawnerTakesItsColourThenBecomesASupply) {
  // Layer 0 wants file colour 0; layer 1 is a supply of file colour 1.
  Load(R"({"levelNumber":9,"tubes":[
    {"tubeType":7,"allowedData":"0,-1","layers":[{"ballIds":[0,0,0]},{"ballIds":[1,1,1,1]}]},
    {"layers":[{"ballIds":[0,1]}]},
    {"layers":[{"ballIds":[]}]}]})");
  Move(1, 0);
  EXPECT_EQ(Current(0), File({0, 0, 0})) << "another colour is refused on a target layer";
  EXPECT_TRUE(gm->selectedBalls.empty());
  // Moves the file-1 block out of the way, so that the file-0 block beneath it can complete the
  // target layer.
  Move(1, 2);
  Move(1, 0);
  EXPECT_EQ(T(0)->idLayerBall, 1);
  // The layer index changes as soon as the move is done, but the stack's look follows later, so
  // time must pass before the head and the colour mark are checked.
  h.RunFor(0.6);
  EXPECT_TRUE(T(0)->objHeadSpawner->ActiveSelf());
  EXPECT_FALSE(T(0)->sprSpecialColor->ActiveSelf());
  Move(0, 2);  // the supply gives its run like a spawner
  // Stack 2 already held one file-1 block, so it takes three of the supply's four and the last
  // stays behind.
  EXPECT_EQ(Current(2), File({1, 1, 1, 1}));
  EXPECT_EQ(Current(0), File({1}));
}

TEST_F(SpecialStacksTest, AnEmptySupplyLayerTakesNothing) {
  Load(R"({"levelNumber":9,"tubes":[
    {"tubeType":7,"allowedData":"-1","layers":[{"ballIds":[]}]},
    {"layers":[{"ballIds":[0]}]}]})");
  // The -1 makes even the first layer a supply, so an empty one refuses blocks though it has room.
  Move(1, 0);
  EXPECT_TRUE(Current(0).empty());
}

TEST_F(SpecialStacksTest, SpecialColourToStorageOnlyMarksItsColour) {
  Load(R"({"levelNumber":9,"tubes":[
    {"tubeType":8,"allowedData":"2","layers":[{"ballIds":[]},{"ballIds":[]}]},
    {"maxBallCapacity":6,"layers":[{"ballIds":[0,0,0,0]}]},
    {"layers":[{"ballIds":[1]}]}]})");
  EXPECT_TRUE(T(0)->sprSpecialColor->ActiveSelf());
  // Stack 1 has a capacity of 6, so its four equal blocks do not fill it before they move.
  Move(1, 0);  // file 0 onto a layer marked with file 2
  // Read by layer number, since the stack has already moved on and its current layer is the next
  // one.
  EXPECT_EQ(LayerIds(0, 0), File({0, 0, 0, 0}));
  EXPECT_EQ(T(0)->idLayerBall, 1) << "filled with one colour, any colour, it moves on";
  h.RunFor(0.6);
  EXPECT_TRUE(T(0)->IsStorageShown()) << "the next layer has no colour: a storage";
  Move(2, 0);
  EXPECT_EQ(Current(0), File({1}));
}

TEST_F(SpecialStacksTest, IceFreezesWhatLandsAndGivesNothingBack) {
  Load(R"({"levelNumber":9,"tubes":[{"tubeType":10,"layers":[{"ballIds":[]}]},{"layers":[{"ballIds":[0,0]}]}]})");
  // Kept as a pointer before the move, so the same block can be checked on the ice and again after
  // undo.
  Ball* top = T(1)->ballsInTube().back();
  Move(1, 0);
  EXPECT_TRUE(top->IsFrozen());
  Tap(0);
  EXPECT_TRUE(gm->selectedBalls.empty());
  EXPECT_TRUE(T(0)->ppSnow->IsPlaying());
  // Ice gives nothing to a tap, but undo can still take the block back.
  EXPECT_TRUE(gm->UndoLastMove());
  Idle();
  EXPECT_FALSE(top->IsFrozen()) << "undo thaws it";
}

}  // namespace
}  // namespace board_test
