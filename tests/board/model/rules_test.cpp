// The board model's rules: what a tap does, moves and their events, layers, the special
// stacks, the boosters, undo and the win test.
#include <gtest/gtest.h>

#include "board/model/model_fixture.h"

namespace model_test {
namespace {

using board::EventKind;
using TapRun = board::TapOutcome::Run;
using board::TapReaction;

TEST(BoardRulesTest, TapsFollowTheSelectionRules) {
  // 0: red run of 3 on blue; 1: red top, 2 free; 2: blue top; 3: empty;
  // 4: closed curtain (colour 5); 5: spawner; 6: leaves; 7: special colour blue; 8: ice.
  Play p({{0, 4, {{1, 0, 0, 0}}},
          {0, 4, {{0, 0}}},
          {0, 4, {{1}}},
          {0, 4, {{}}},
          {9, 4, {{}}, "", 5},
          {2, 4, {{2, 2}}},
          {0, 4, {{3}}, "", -1, true},
          {4, 4, {{}}, "1"},
          {10, 4, {{4}}}});
  const struct {
    int tap;
    TapRun run;
    int moves;
    int picked;  // blocks picked up after the tap (-1: the run stays held)
    TapReaction reaction;
  } cases[] = {
      {0, TapRun::DroppedBack, 0, 0, TapReaction::None},   // the same stack: dropped
      {2, TapRun::DroppedBack, 0, 1, TapReaction::None},   // another colour: its run instead
      {4, TapRun::Kept, 0, -1, TapReaction::None},         // a closed curtain keeps it out
      {5, TapRun::DroppedBack, 0, 2, TapReaction::None},   // a spawner gives its own run
      {6, TapRun::Kept, 0, -1, TapReaction::LeavesShake},  // leaves keep it out and shake
      {7, TapRun::DroppedBack, 0, 0, TapReaction::None},   // the wrong colour: nothing picked up
      {1, TapRun::Moves, 2, 0, TapReaction::None},         // two fit, the third drops back
      {3, TapRun::Moves, 3, 0, TapReaction::None},
      {8, TapRun::DroppedBack, 0, 0, TapReaction::Snow},   // ice takes nothing of another colour
  };
  const board::Selection held = p.rules.PickUpRun(p.s, 0);
  ASSERT_EQ(held, (board::Selection{0, 3, 0}));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tap);
    const board::TapOutcome out = p.rules.Tap(p.s, held, c.tap);
    EXPECT_EQ(out.run, c.run);
    EXPECT_EQ(out.moves, c.moves);
    if (c.picked >= 0) {
      EXPECT_EQ(out.picked.count, c.picked);
    }
    EXPECT_EQ(out.reaction, c.reaction);
  }
  // Nothing held: what a first tap picks up.
  EXPECT_EQ(p.rules.Tap(p.s, {}, 3).picked.count, 0);
  EXPECT_EQ(p.rules.Tap(p.s, {}, 6).reaction, TapReaction::LeavesShake);
  EXPECT_EQ(p.rules.Tap(p.s, {}, 8).reaction, TapReaction::Snow);
  EXPECT_TRUE(p.rules.Tap(p.s, {}, 4).picked.Empty());
}

TEST(BoardRulesTest, AFinishedLayerOpensCurtainsOfItsColourAndTheNeighboursLeavesAndAdvances) {
  // Stack 1 finishes a layer of colour 3 on its first layer of two.
  Play p({{0, 4, {{3}}, "", -1, true},
          {3, 4, {{3, 3, 3}, {1, 2}}},
          {0, 4, {{2}}, "", -1, true},
          {9, 4, {{}}, "", 3},
          {9, 4, {{}}, "", 3},
          {9, 4, {{}}, "", 5},
          {0, 4, {{3}}}});
  ASSERT_EQ(p.Taps(6, 1), 1);
  EXPECT_TRUE(p.Saw(EventKind::LayerSorted, 1));
  EXPECT_TRUE(p.Saw(EventKind::LeavesFell, 0));
  EXPECT_TRUE(p.Saw(EventKind::LeavesFell, 2));
  EXPECT_TRUE(p.Saw(EventKind::CurtainOpened, 3));
  EXPECT_TRUE(p.Saw(EventKind::CurtainOpened, 4));
  EXPECT_FALSE(p.Saw(EventKind::CurtainOpened, 5));
  EXPECT_TRUE(p.Saw(EventKind::LayerAdvanced, 1));
  EXPECT_EQ(p.Layer(1), 1);
  EXPECT_EQ(p.Count(1), 2);
  EXPECT_FALSE(p.s.cells[4].CurtainShown());
  EXPECT_TRUE(p.s.cells[5].CurtainShown());
}

TEST(BoardRulesTest, LeavesOfAMiddleStackFallOnlyForANeighbourInItsRow) {
  board::BoardSetup rows;
  rows.stackHeights = {0, 0, 3, 3};
  // Stack 1 finishes; stack 0 stands in its row, stack 2 a row above.
  Play p({{0, 4, {{5}}, "", -1, true}, {0, 4, {{1, 1, 1}}}, {0, 4, {{5}}, "", -1, true}, {0, 4, {{1}}}}, rows);
  ASSERT_EQ(p.Taps(3, 1), 1);
  EXPECT_FALSE(p.s.cells[0].LeavesShown());
  EXPECT_TRUE(p.s.cells[2].LeavesShown());
}

TEST(BoardRulesTest, LeavesKeepARunOutOfACurtainStackEvenWhenItsCurtainIsOpen) {
  // Stack 0: a curtain of colour 1 under leaves; stack 2 finishes colour 1 (opening the
  // curtain) but is not stack 0's neighbour in a row, so the leaves stay.
  board::BoardSetup rows;
  rows.stackHeights = {0, 0, 5, 5, 5};
  Play p({{9, 4, {{2}}, "", 1, true}, {0, 4, {{}}}, {0, 4, {{1, 1, 1}}}, {0, 4, {{1}}}, {0, 4, {{2, 2}}}}, rows);
  ASSERT_EQ(p.Taps(3, 2), 1);
  ASSERT_FALSE(p.s.cells[0].CurtainShown());
  ASSERT_TRUE(p.s.cells[0].LeavesShown());
  p.held = p.rules.PickUpRun(p.s, 4);
  const board::TapOutcome out = p.rules.Tap(p.s, p.held, 0);
  EXPECT_EQ(out.run, TapRun::Kept);
  EXPECT_EQ(out.reaction, TapReaction::LeavesShake);
  EXPECT_EQ(p.rules.MoveSize(p.s, 4, 0), 0);
  EXPECT_EQ(p.rules.PickUp(p.s, 0), 0);
}

TEST(BoardRulesTest, NoWinWhileBlocksWaitInALayerNotYetPlayed) {
  // A 2-layer Normal stack whose first layer is emptied, with blocks in its second.
  Play normal({{0, 4, {{1}, {2, 2, 2, 2}}}, {0, 4, {{}}}});
  ASSERT_EQ(normal.Taps(0, 1), 1);
  EXPECT_TRUE(normal.rules.StackComplete(normal.s, 0)) << "the stack itself reads complete";
  EXPECT_FALSE(normal.Won());
  EXPECT_FALSE(normal.Saw(EventKind::LevelWon));

  // A SpecialColorToSpawner whose target layer starts empty, its supply layer behind it.
  Play spawner({{7, 4, {{}, {2, 2, 2, 2}}, "1,-1"}, {0, 4, {{3, 3, 3, 3}}}});
  EXPECT_FALSE(spawner.Won());

  // Once the later layer came up and was played out, the win comes.
  Play played({{7, 4, {{}, {2, 2}}, "1,-1"}, {0, 4, {{1, 1}}}, {0, 4, {{2, 2}}}, {0, 4, {{1, 1}}}});
  EXPECT_FALSE(played.Won());
  ASSERT_EQ(played.Taps(1, 0), 2);
  ASSERT_EQ(played.Taps(3, 0), 2);  // fills the target layer: the supply layer comes up
  EXPECT_EQ(played.Layer(0), 1);
  ASSERT_EQ(played.Taps(0, 2), 2);
  EXPECT_TRUE(played.Saw(EventKind::SupplySpent, 0));
  EXPECT_TRUE(played.Saw(EventKind::LevelWon));
}

TEST(BoardRulesTest, WinTestByKind) {
  const struct {
    const char* what;
    std::vector<StackText> stacks;
    bool won;
  } cases[] = {
      {"sorted stacks and an empty one", {{0, 4, {{1, 1, 1, 1}}}, {0, 4, {{}}}}, true},
      {"a lone block in a one-slot stack", {{0, 1, {{1}}}, {0, 4, {{}}}}, false},
      {"three of four", {{0, 4, {{1, 1, 1}}}, {0, 4, {{}}}}, false},
      {"a Locker holding anything", {{6, 4, {{1, 2}}}, {0, 4, {{}}}}, true},
      {"a Storage holding a block", {{1, 4, {{1}}}, {0, 4, {{}}}}, false},
      {"a Storage full of one colour", {{1, 4, {{1, 1, 1, 1}}}, {0, 4, {{}}}}, false},
      {"a Reloader with an unsorted later layer", {{3, 4, {{1, 1, 1, 1}, {2, 3}}}, {0, 4, {{}}}}, false},
      {"a Reloader with an empty later layer", {{3, 4, {{1, 1, 1, 1}, {}}}, {0, 4, {{}}}}, true},
  };
  for (const auto& c : cases) {
    Play p(c.stacks);
    EXPECT_EQ(p.Won(), c.won) << c.what;
  }
}

TEST(BoardRulesTest, HiddenCoversLimitPickUpsAndComeOffFromTheTop) {
  // Bottom to top: blue, red, blue, green. Only green starts uncovered.
  Play p({{5, 4, {{1, 0, 1, 3}}}, {0, 4, {{}}}, {0, 4, {{}}}});
  EXPECT_EQ(p.s.cells[0].covered, 0b0111);
  ASSERT_EQ(p.Taps(0, 1), 1);
  EXPECT_TRUE(p.Saw(EventKind::CoverRemoved, 0));
  EXPECT_EQ(p.s.cells[0].covered, 0b0011) << "blue came off, the red under it stays covered";
  EXPECT_EQ(p.rules.PickUp(p.s, 0), 1);

  // Red, blue, red, red: the two red at the top are picked up, not the covered blue.
  Play q({{5, 4, {{0, 1, 0, 0}}}, {0, 4, {{}}}});
  EXPECT_EQ(q.s.cells[0].covered, 0b0010);
  EXPECT_EQ(q.rules.PickUp(q.s, 0), 2);
}

TEST(BoardRulesTest, TheHiddenBoosterUncoversOneBlockOnEveryHiddenStack) {
  // Two Hidden stacks; the booster takes the topmost cover of each.
  Play p({{5, 4, {{2, 2, 3}}}, {5, 4, {{1, 2}}}, {0, 4, {{3}}}, {0, 4, {{}}}});
  ASSERT_EQ(p.s.cells[0].covered, 0b011);
  ASSERT_TRUE(p.rules.UseHidden(p.s, &p.events));
  EXPECT_EQ(p.s.cells[0].covered, 0b001);
  EXPECT_EQ(p.s.cells[1].covered, 0b000);
  ASSERT_EQ(p.events.size(), 2u);
  EXPECT_TRUE(p.events[0].withEffect);
  // The opened block becomes the top uncovered, so nothing comes off under it and a
  // pick-up stops at the cover below.
  ASSERT_EQ(p.Taps(0, 2), 1);
  EXPECT_EQ(p.s.cells[0].covered, 0b001);
  EXPECT_EQ(p.rules.PickUp(p.s, 0), 1);
  EXPECT_TRUE(p.rules.UseHidden(p.s));
  EXPECT_EQ(p.rules.PickUp(p.s, 0), 2);
  EXPECT_FALSE(p.rules.UseHidden(p.s)) << "no cover left anywhere";
}

TEST(BoardRulesTest, KeysOpenTheLowestLockOfTheFirstLockerWithOneLeft) {
  Play p({{6, 2, {{}}}, {6, 3, {{}}}, {0, 4, {{1, 1}}}});
  EXPECT_EQ(p.rules.MoveSize(p.s, 2, 0), 0);
  EXPECT_EQ(p.rules.UseKey(p.s, &p.events), 0);
  ASSERT_EQ(p.events.size(), 1u);
  EXPECT_EQ(p.events[0].slot, 0);
  EXPECT_EQ(p.rules.MoveSize(p.s, 2, 0), 1);
  EXPECT_EQ(p.rules.UseKey(p.s), 0);
  EXPECT_EQ(p.rules.UseKey(p.s), 1);
  EXPECT_EQ(p.rules.LocksLeft(p.s), 2);
}

TEST(BoardRulesTest, UndoTakesBackALayerAdvanceAndASpawnerAdvanceExactly) {
  // Stack 0 (Reloader) finishes its first layer and advances; stack 2 (Spawner) gives
  // its whole layer and advances.
  Play p({{3, 3, {{1, 1}, {2, 3}}}, {0, 3, {{1}}}, {2, 3, {{2, 2}, {4}}}, {0, 3, {{}}}, {9, 3, {{}}, "", 1}});
  const board::Board start = p.s;
  board::UndoRecord first, second;
  ASSERT_EQ(p.rules.Apply(p.s, 1, 0, &p.events, &first).blocks, 1);
  ASSERT_EQ(p.Layer(0), 1);
  ASSERT_FALSE(p.s.cells[4].CurtainShown());
  ASSERT_EQ(p.rules.Apply(p.s, 2, 3, &p.events, &second).blocks, 2);
  ASSERT_EQ(p.Layer(2), 1);
  const board::Board afterFirst = [&] {
    board::Board b = start;
    p.rules.Apply(b, 1, 0);
    return b;
  }();
  p.events.clear();
  p.rules.Undo(p.s, second, &p.events);
  EXPECT_EQ(p.s, afterFirst);
  EXPECT_TRUE(p.Saw(EventKind::LayerRewound, 2));
  p.rules.Undo(p.s, first, &p.events);
  EXPECT_TRUE(p.Saw(EventKind::LayerRewound, 0));
  EXPECT_EQ(p.Layer(0), 0);
  EXPECT_EQ(p.s.cells[0], start.cells[0]);
  EXPECT_EQ(p.s.cells[1], start.cells[1]);
  EXPECT_FALSE(p.s.cells[4].CurtainShown()) << "undo does not close a curtain";
}

TEST(BoardRulesTest, UndoNeverCoversAgainWhatCameOffInALayerItLeaves) {
  // A Hidden stack finishes its first layer; its second comes up with slots 0 and 2 covered.
  // What takes a cover off there: the booster, or a move out of it (then taken back).
  struct Case {
    const char* what;
    bool booster;
  };
  for (const Case& c : {Case{"the Hidden booster", true}, Case{"a move out, taken back", false}}) {
    Play p({{5, 4, {{0, 0, 0}, {1, 2, 1, 2}}}, {0, 4, {{0}}}, {0, 4, {{}}}});
    board::UndoRecord advance, out;
    ASSERT_EQ(p.rules.Apply(p.s, 1, 0, nullptr, &advance).blocks, 1);
    ASSERT_EQ(p.Layer(0), 1);
    ASSERT_EQ(p.s.cells[0].covered, 0b0101);
    if (c.booster) {
      ASSERT_TRUE(p.rules.UseHidden(p.s));
    } else {
      ASSERT_EQ(p.rules.Apply(p.s, 0, 2, nullptr, &out).blocks, 1);
      p.rules.Undo(p.s, out);
    }
    ASSERT_EQ(p.s.cells[0].covered, 0b0001) << c.what;
    p.rules.Undo(p.s, advance);
    ASSERT_EQ(p.Layer(0), 0);
    for (int again = 0; again < 2; ++again) {
      ASSERT_EQ(p.rules.Apply(p.s, 1, 0, nullptr, &advance).blocks, 1);
      EXPECT_EQ(p.s.cells[0].covered, 0b0001) << c.what << ": a cover came back, time " << again;
      p.rules.Undo(p.s, advance);
    }
  }
}

TEST(BoardRulesTest, AStackWithoutLayersTakesAndGivesNothing) {
  LevelData level = Level({{0, 4, {{1}}}, {0, 4, {{}}}});
  level.tubes[1].layers.clear();
  const board::BoardInfo info = Info(level);
  const board::Rules rules(info);
  board::Board s = board::Board::Initial(info);
  EXPECT_EQ(rules.MoveSize(s, 0, 1), 0);
  EXPECT_EQ(rules.PickUp(s, 1), 0);
  EXPECT_TRUE(rules.StackDone(s, 1));
}

}  // namespace
}  // namespace model_test
