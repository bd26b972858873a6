// The search: its answers against exhaustive breadth-first search on small boards of every
// kind, the lower bound it trusts, keys, the state limit and the replay check.
#include <algorithm>
#include <random>

#include "tools/solver/lower_bound.h"
#include "tools/solver/move_generator.h"
#include "tools/solver/solver.h"
#include "tools/solver/state_key.h"
#include "tools/solver_fixture.h"

namespace solver_test {
namespace {

using solver::SolveStatus;

solver::SolveResult Shortest(const solver::SolverBoard& board, int keys = 0) {
  solver::SolveOptions options;
  options.shortest = true;
  options.keys = keys;
  return solver::Solve(board, options);
}

// The heart of it: on hundreds of small random boards mixing every stack kind, layers,
// curtains, leaves, lockers and keys, the solver agrees with plain breadth-first search on
// whether the board can be won and on the fewest moves, its solution replays to a win, and
// its lower bound never exceeds the truth.
// Half of the boards repeat a stack, so that stacks alike in everything that can still
// happen to them, whatever their kind and later layers, meet the solver's symmetry.
TEST(SolverSearch, AgreesWithExhaustiveSearchOnRandomBoards) {
  int solved = 0, unsolvable = 0;
  for (uint32_t seed = 1; seed <= 800; ++seed) {
    const LevelData level = seed % 2 ? RandomSmallBoard(seed / 2 + 1) : RandomBoardWithTwins(seed / 2);
    const solver::SolverBoard board = Board(level);
    const int keys = seed % 3 == 0 ? 2 : 0;
    const std::optional<int> truth = BruteForceShortest(board, keys, seed % 2 ? 200'000 : 20'000);
    if (!truth) continue;
    SCOPED_TRACE("seed " + std::to_string(seed));
    const solver::SolveResult r = Shortest(board, keys);
    if (*truth < 0) {
      EXPECT_EQ(r.status, SolveStatus::NoSolution);
      ++unsolvable;
      continue;
    }
    ASSERT_EQ(r.status, SolveStatus::Solved);
    EXPECT_TRUE(r.shortest);
    EXPECT_EQ(int(r.moves.size()), *truth);
    EXPECT_LE(r.lowerBound, *truth);
    std::string why;
    EXPECT_TRUE(solver::ReplayWins(board, r.moves, &why)) << why;
    EXPECT_LE(r.keysUsed, keys);
    ++solved;
  }
  // The sample must hold both kinds of board to mean anything.
  EXPECT_GT(solved, 200);
  EXPECT_GT(unsolvable, 200);
}

TEST(SolverSearch, FindsShortestSolutionsOfStandardBoards) {
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const solver::SolverBoard board = Board(StandardBoard(4, seed));
    const std::optional<int> truth = BruteForceShortest(board, 0, 2'000'000);
    ASSERT_TRUE(truth);
    const solver::SolveResult r = Shortest(board);
    if (*truth < 0) {
      EXPECT_EQ(r.status, SolveStatus::NoSolution);
      continue;
    }
    EXPECT_EQ(int(r.moves.size()), *truth);
    EXPECT_TRUE(solver::ReplayWins(board, r.moves));
  }
}

// Which stacks the solver takes for interchangeable: alike in everything that can still
// happen to them, whatever blocks they start with; never where their place matters.
TEST(SolverSearch, StacksAreInterchangeableOnlyWhenTheirFutureIsTheSame) {
  struct Case {
    const char* what;
    StackText a, b;
    bool alike;
  };
  const Case cases[] = {
      {"normal stacks holding different blocks", {0, 4, {{0, 1}}}, {0, 4, {{1, 1, 0}}}, true},
      {"a hidden stack plays as a normal one", {0, 4, {{0}}}, {5, 4, {{1}}}, true},
      {"different capacities", {0, 4, {{0}}}, {0, 3, {{0}}}, false},
      {"reloaders with the same later layers", {3, 3, {{0, 1}, {1, 1}}}, {3, 3, {{1}, {1, 1}}}, true},
      {"reloaders with different later layers", {3, 3, {{0}, {1, 1}}}, {3, 3, {{0}, {1, 0}}}, false},
      {"a reloader and a normal stack", {3, 3, {{0}, {}}}, {0, 3, {{0}}}, false},
      {"different required colours", {4, 3, {{}}, "0"}, {4, 3, {{}}, "1"}, false},
      {"the same required colours", {4, 3, {{0}}, "0"}, {4, 3, {{}}, "0"}, true},
      {"required colours of later layers", {8, 3, {{}, {}}, "0,1"}, {8, 3, {{}, {}}, "0,0"}, false},
      {"curtains of different colours", {9, 3, {{0}}, "", 0}, {9, 3, {{0}}, "", 1}, false},
      {"curtains of one colour", {9, 3, {{0}}, "", 1}, {9, 3, {{1}}, "", 1}, true},
      {"lockers open in order", {6, 2, {{}}}, {6, 2, {{}}}, false},
      {"leaves fall by neighbours", {0, 3, {{}}, "", -1, true}, {0, 3, {{}}, "", -1, true}, false},
  };
  for (const Case& c : cases) {
    // A stack between the two keeps them from being each other's neighbours.
    const solver::SolverBoard board = Board(Level({c.a, {0, 4, {{}}}, c.b, {0, 4, {{}}}}));
    EXPECT_EQ(board.stacks[0].symmetryClass == board.stacks[2].symmetryClass, c.alike) << c.what;
  }
}

// Boards no sequence of moves wins: the solver proves it having met no more boards than
// can be reached when boards that differ only by the order of their stacks count as one.
// Standard 14-colour boards of the kind a generator deals, which other solvers take for
// solvable until they have seen every position.
TEST(SolverSearch, ProvesNoSolutionWithinTheBoardsReachableAsSets) {
  for (uint32_t seed : {1784u, 1981u, 1118u, 1761u, 1190u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const solver::SolverBoard board = Board(StandardBoard(14, seed));
    const std::optional<SetCount> sets = ReachableAsSets(board, 100'000);
    ASSERT_TRUE(sets);
    ASSERT_FALSE(sets->winnable);
    const solver::SolveResult r = Shortest(board);
    EXPECT_EQ(r.status, SolveStatus::NoSolution);
    EXPECT_LE(r.distinctStates, sets->boards);
    EXPECT_GT(r.distinctStates, sets->boards / 2) << "the proof enters most of them";
  }
}

TEST(SolverSearch, AnySolutionWinsWithoutProvingItShortest) {
  const solver::SolverBoard board = Board(StandardBoard(8, 3));
  const solver::SolveResult r = solver::Solve(board, {});
  ASSERT_EQ(r.status, SolveStatus::Solved);
  EXPECT_TRUE(solver::ReplayWins(board, r.moves));
  EXPECT_GE(int(r.moves.size()), r.lowerBound);
  EXPECT_GT(r.expanded, 0u);
}

// A Locker takes the only free room: with a key the board is won (the key use is a move of
// its own), without one it is not.
TEST(SolverSearch, KeysOpenLockersOnlyAsFarAsAllowed) {
  const LevelData level = Level({{0, 2, {{0, 1}}}, {0, 2, {{1, 0}}}, {6, 1, {{}}}});
  const solver::SolverBoard board = Board(level);
  EXPECT_EQ(Shortest(board, 0).status, SolveStatus::NoSolution);
  const solver::SolveResult one = Shortest(board, 1);
  ASSERT_EQ(one.status, SolveStatus::Solved);
  EXPECT_EQ(one.keysUsed, 1);
  ASSERT_FALSE(one.moves.empty());
  EXPECT_TRUE(one.moves.front().IsKey());
  EXPECT_EQ(one.moves.front().to, 2) << "the key opens the Locker";
  EXPECT_EQ(int(one.moves.size()), 4);  // key, 1 -> 2, 0 -> 1, 2 -> 0
  EXPECT_EQ(Shortest(board, 3).moves.size(), one.moves.size()) << "spare keys stay unused";
}

TEST(SolverSearch, GivesUpAtTheStateLimit) {
  solver::SolveOptions options;
  options.shortest = true;
  options.maxStates = 50;
  const solver::SolveResult r = solver::Solve(Board(StandardBoard(12, 7)), options);
  EXPECT_EQ(r.status, SolveStatus::GaveUp);
  EXPECT_TRUE(r.moves.empty());
  EXPECT_LE(r.distinctStates, 50u);
}

TEST(SolverSearch, HopelessBoardsAreSettledAtOnce) {
  struct Case {
    const char* what;
    std::vector<StackText> stacks;
  };
  const Case cases[] = {
      {"an Ice stack holds two colours", {{10, 2, {{0, 1}}}, {0, 2, {{1, 0}}}, {0, 2, {{}}}}},
      {"three blocks of a colour and only stacks of four", {{0, 4, {{0, 0, 0}}}, {0, 4, {{1, 1, 1}}}, {0, 4, {{}}}}},
  };
  for (const Case& c : cases) {
    const solver::SolveResult r = Shortest(Board(Level(c.stacks)));
    EXPECT_EQ(r.status, SolveStatus::NoSolution) << c.what;
    EXPECT_LE(r.expanded, 1u) << c.what;
  }
}

TEST(SolverSearch, ReplayRejectsWhatDoesNotWin) {
  const solver::SolverBoard board = Board(Level({{0, 2, {{0, 1}}}, {0, 2, {{1, 0}}}, {0, 2, {{}}}}));
  const solver::SolveResult r = Shortest(board);
  ASSERT_EQ(r.status, SolveStatus::Solved);
  std::string why;
  auto cut = r.moves;
  cut.pop_back();
  EXPECT_FALSE(solver::ReplayWins(board, cut, &why));
  EXPECT_NE(why.find("does not win"), std::string::npos) << why;
  auto wrong = r.moves;
  wrong.front() = {0, 0};
  EXPECT_FALSE(solver::ReplayWins(board, wrong, &why));
  EXPECT_NE(why.find("move nothing"), std::string::npos) << why;
  EXPECT_FALSE(solver::ReplayWins(board, {}, &why));
  auto extra = r.moves;
  extra.push_back(extra.back());
  EXPECT_FALSE(solver::ReplayWins(board, extra, &why));
}

// The bound kept in parts must be the bound counted afresh, whatever a move changed.
TEST(SolverSearch, BoundPartsFollowEveryMove) {
  std::mt19937 rng(5);
  int checked = 0;
  for (uint32_t seed = 1; seed <= 150; ++seed) {
    LevelData level = seed % 2 ? RandomSmallBoard(seed) : StandardBoard(6, seed);
    if (seed % 4 == 0) {
      // Spare stacks smaller than the others, as some built-in boards have.
      level.tubes[6].maxBallCapacity = 2;
      level.tubes[7].maxBallCapacity = 3;
    }
    const solver::SolverBoard board = Board(level);
    const solver::Rules rules(board);
    const solver::MoveGenerator moves(rules, 2);
    solver::SolverState s = solver::SolverState::Initial(board);
    solver::BoundParts parts;
    parts.Reset(board, s);
    std::vector<solver::SolverMove> list;
    for (int step = 0; step < 40; ++step) {
      moves.Generate(s, &list);
      if (list.empty()) break;
      solver::SolverMove m = list[rng() % list.size()];
      solver::SolverState child = s;
      const solver::MoveOutcome out = solver::PlayMove(rules, child, m);
      const int fresh = solver::LowerBound(board, child);
      ASSERT_EQ(parts.AfterMove(board, s, child, out.changed, m), fresh) << "seed " << seed << " step " << step;
      if (board.allPlain) {
        ASSERT_EQ(parts.AfterPlainMoveUnplayed(board, s, m), fresh) << "seed " << seed << " step " << step;
      }
      parts.Advance(board, s, child, out.changed, m);
      ASSERT_EQ(parts.Total(), fresh);
      // The key after the move is the key counted afresh.
      ASSERT_EQ(solver::UpdatedKey(board, solver::BoardKey(board, s), s, child, out.changed),
                solver::BoardKey(board, child));
      s = child;
      ++checked;
    }
  }
  EXPECT_GT(checked, 2000);
}

// The moves tried from a board are every pair of taps that carries blocks, each once and
// with what it carries, but for moves into an empty stack alike to an earlier empty one;
// the count of moves agrees, also when counted from the board before a move. On plain
// boards (their own fast path) and on boards of every kind, along random plays.
TEST(SolverSearch, MoveGeneratorGivesEveryMoveOnce) {
  std::mt19937 rng(11);
  int checked = 0;
  for (uint32_t seed = 1; seed <= 120; ++seed) {
    const solver::SolverBoard board = Board(seed % 2 ? RandomSmallBoard(seed) : StandardBoard(3 + int(seed % 12), seed));
    const solver::Rules rules(board);
    const solver::MoveGenerator moves(rules, 0);
    solver::SolverState s = solver::SolverState::Initial(board);
    std::vector<solver::SolverMove> list, scratch;
    for (int step = 0; step < 30; ++step) {
      moves.Generate(s, &list);
      ASSERT_EQ(moves.Count(s, &scratch), int(list.size()));
      for (int from = 0; from < board.StackCount(); ++from)
        for (int to = 0; to < board.StackCount(); ++to) {
          const int carried = rules.MoveSize(s, from, to);
          const auto found = std::count_if(list.begin(), list.end(), [&](const solver::SolverMove& m) {
            return m.from == from && m.to == to && m.blocks == carried;
          });
          bool twin = false;
          for (int e = 0; e < to && s.cells[size_t(to)].count == 0; ++e)
            twin |= e != from && s.cells[size_t(e)] == s.cells[size_t(to)] &&
                    board.stacks[size_t(e)].symmetryClass == board.stacks[size_t(to)].symmetryClass;
          ASSERT_EQ(found, carried > 0 && !twin ? 1 : 0) << "seed " << seed << " step " << step << ": " << from << " -> " << to;
        }
      if (list.empty()) break;
      solver::SolverMove m = list[rng() % list.size()];
      solver::SolverState child = s;
      const solver::MoveOutcome out = solver::PlayMove(rules, child, m);
      if (board.allPlain) {
        // Counted from the board before and the two stacks the move changed.
        solver::PlainMoveCounter counter;
        counter.Reset(board, s);
        ASSERT_EQ(counter.Count(), int(list.size()));
        ASSERT_EQ(counter.CountAfter(board, s, child, out.changed), moves.Count(child, &scratch));
        ASSERT_EQ(counter.Count(), int(list.size())) << "the counter is left as it was";
      }
      s = child;
      ++checked;
    }
  }
  EXPECT_GT(checked, 1000);
}

}  // namespace
}  // namespace solver_test
