// The move rules stack kind by stack kind, as the solver plays them (a pair of taps in one
// step): what the taps move, what finishing a layer sets off, and when a board is won.
// Colours here are as the file numbers them and converted as the game converts them.
#include "board/model/packed_layer.h"
#include "tools/solver/solver.h"
#include "tools/solver_fixture.h"

namespace solver_test {
namespace {

struct TapCase {
  const char* what;
  std::vector<StackText> stacks;
  int from, to;
  int blocks;  // what the taps move
};

TEST(MoveRules, WhatTwoTapsMove) {
  const TapCase cases[] = {
      {"a run moves as far as the room", {{0, 4, {{1, 0, 0, 0}}}, {0, 4, {{2, 0}}}}, 0, 1, 2},
      {"onto another colour nothing moves", {{0, 4, {{0}}}, {0, 4, {{1}}}}, 0, 1, 0},
      {"a run into an empty stack, up to its capacity", {{0, 6, {{0, 0, 0, 0, 0}}}, {0, 4, {{}}}}, 0, 1, 4},
      {"a complete stack gives nothing", {{0, 2, {{0, 0}}}, {0, 4, {{}}}}, 0, 1, 0},
      {"a lone block in a one-slot stack is not complete", {{0, 1, {{0}}}, {0, 4, {{}}}}, 0, 1, 1},
      {"a Hidden stack gives its whole top run", {{5, 4, {{1, 0, 1, 1}}}, {0, 4, {{}}}}, 0, 1, 2},
      {"an Ice stack gives nothing", {{10, 4, {{0}}}, {0, 4, {{}}}}, 0, 1, 0},
      {"an Ice stack takes blocks", {{0, 4, {{0}}}, {10, 4, {{0}}}}, 0, 1, 1},
      {"a Spawner takes nothing", {{0, 4, {{0}}}, {2, 4, {{0}}}}, 0, 1, 0},
      {"a Spawner gives", {{2, 4, {{0}}}, {0, 4, {{0}}}}, 0, 1, 1},
      {"a locked Locker takes nothing", {{0, 4, {{0}}}, {6, 4, {{}}}}, 0, 1, 0},
      {"a SpecialColor stack takes its colour", {{0, 4, {{1}}}, {4, 4, {{}}, "1"}}, 0, 1, 1},
      {"a SpecialColor stack refuses another", {{0, 4, {{0}}}, {4, 4, {{}}, "1"}}, 0, 1, 0},
      {"an empty supply layer takes nothing", {{0, 4, {{0}}}, {7, 4, {{}}, "-1"}}, 0, 1, 0},
      {"a target layer takes its colour", {{0, 4, {{0}}}, {7, 4, {{}}, "0"}}, 0, 1, 1},
      {"a coloured storage layer takes any colour", {{0, 4, {{1}}}, {8, 4, {{}}, "0"}}, 0, 1, 1},
      {"a closed curtain takes nothing", {{0, 4, {{0}}}, {9, 4, {{}}, "", 0}}, 0, 1, 0},
      {"a closed curtain gives nothing", {{9, 4, {{0}}, "", 0}, {0, 4, {{}}}}, 0, 1, 0},
      {"leaves keep blocks in", {{0, 4, {{0}}, "", -1, true}, {0, 4, {{}}}}, 0, 1, 0},
      {"leaves keep blocks out", {{0, 4, {{0}}}, {0, 4, {{}}, "", -1, true}}, 0, 1, 0},
      {"a Storage stack takes any colour when empty", {{0, 4, {{1}}}, {1, 2, {{}}}}, 0, 1, 1},
      {"the same stack twice moves nothing", {{0, 4, {{0, 1}}}, {0, 4, {{}}}}, 0, 0, 0},
  };
  for (const TapCase& c : cases) {
    const board::BoardInfo board = Board(Level(c.stacks));
    const board::Rules rules(board);
    EXPECT_EQ(rules.MoveSize(board::Board::Initial(board), c.from, c.to), c.blocks) << c.what;
  }
}

std::vector<int> Layer(const board::Board& s, int i) {
  std::vector<int> ids;
  const board::StackCell& c = s.cells[size_t(i)];
  for (int k = 0; k < c.count; ++k) ids.push_back(board::packed::At(c.slots, k));
  return ids;
}

std::vector<int> Game(std::vector<int> fileIds) {
  for (int& id : fileIds) id = ConvertFileColorId(id);
  return fileIds;
}

// Finishing a layer: the next layer comes up, every curtain of the colour opens, and the
// leaves of the neighbours fall: an end stack's always, a middle stack's only within one
// unit of height.
TEST(MoveRules, AFinishedLayerOpensCurtainsAndDropsLeaves) {
  const LevelData level = Level({
      {0, 4, {{}}, "", -1, true},                    // 0: leaves, left neighbour
      {3, 2, {{0}, {1, 1}}},                         // 1: finishes a layer of colour 0
      {0, 4, {{}}, "", -1, true},                    // 2: leaves, right neighbour, far above
      {9, 4, {{}}, "", 0},                           // 3: curtain of colour 0
      {9, 4, {{}}, "", 1},                           // 4: curtain of another colour
      {0, 4, {{0}}},                                 // 5
  });
  board::BoardSetup setup;
  setup.stackHeights = {0.5f, 0, 3, 0, 0, 0};
  const solver::SolverBoard board = Board(level, setup);
  const board::Rules rules(board);
  board::Board s = board::Board::Initial(board);
  const board::MoveOutcome out = rules.Apply(s, 5, 1);
  EXPECT_EQ(out.blocks, 1);
  EXPECT_TRUE(out.sideEffects);
  EXPECT_EQ(s.cells[1].layer, 1);
  EXPECT_EQ(Layer(s, 1), Game({1, 1}));
  EXPECT_FALSE(s.cells[0].flags & board::StackCell::kLeavesShown);
  EXPECT_TRUE(s.cells[2].flags & board::StackCell::kLeavesShown);
  EXPECT_FALSE(s.cells[3].flags & board::StackCell::kCurtainShown);
  EXPECT_TRUE(s.cells[4].flags & board::StackCell::kCurtainShown);
}

TEST(MoveRules, EmptiedSuppliesBringUpTheirNextLayer) {
  const LevelData level = Level({{2, 2, {{0}, {1, 1}}}, {7, 2, {{1}, {0, 0}}, "1,-1"}, {0, 2, {{}}}, {0, 2, {{}}}});
  const solver::SolverBoard board = Board(level);
  const board::Rules rules(board);
  board::Board s = board::Board::Initial(board);
  rules.Apply(s, 0, 2);
  EXPECT_EQ(Layer(s, 0), Game({1, 1})) << "the spawner's next layer";
  rules.Apply(s, 1, 3);
  EXPECT_EQ(Layer(s, 1), Game({0, 0})) << "the supply layer after the target";
}

// Keys open the lowest lock of the first Locker that has one; each opened slot is room.
TEST(MoveRules, KeysOpenTheFirstLockerFirst) {
  const solver::SolverBoard board = Board(Level({{0, 4, {{0, 0, 0}}}, {6, 2, {{}}}, {6, 3, {{}}}}));
  const board::Rules rules(board);
  board::Board s = board::Board::Initial(board);
  EXPECT_EQ(rules.LocksLeft(s), 5);
  EXPECT_EQ(rules.UseKey(s), 1);
  EXPECT_EQ(rules.MoveSize(s, 0, 1), 1);
  EXPECT_EQ(rules.UseKey(s), 1);
  EXPECT_EQ(rules.MoveSize(s, 0, 1), 2);
  EXPECT_EQ(rules.UseKey(s), 2);
  EXPECT_EQ(rules.LocksLeft(s), 2);
}

// The game tests for the win right after the blocks land, while a finished layer is still
// current; a stack that is complete only once its empty next layer is up never wins.
TEST(MoveRules, TheWinTestSeesTheFinishedLayer) {
  const LevelData stuck = Level({{7, 2, {{0}, {}}, "0,-1"}, {2, 1, {{0}}}});
  const solver::SolverBoard board = Board(stuck);
  const board::Rules rules(board);
  board::Board s = board::Board::Initial(board);
  const board::MoveOutcome out = rules.Apply(s, 1, 0);
  EXPECT_EQ(out.blocks, 1);
  EXPECT_FALSE(out.won);
  EXPECT_TRUE(rules.LevelWon(s)) << "complete now, but nothing tests it again";
  EXPECT_EQ(solver::Solve(board, {}).status, solver::SolveStatus::NoSolution);

  // A Storage stack must end empty; Lockers are not looked at.
  const solver::SolverBoard storage = Board(Level({{1, 2, {{0, 0}}}, {0, 2, {{}}}, {6, 2, {{1}}}}));
  const board::Rules r2(storage);
  board::Board t = board::Board::Initial(storage);
  EXPECT_FALSE(r2.LevelWon(t));
  EXPECT_TRUE(r2.Apply(t, 0, 1).won);
}

}  // namespace
}  // namespace solver_test
