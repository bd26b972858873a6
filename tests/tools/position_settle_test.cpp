// Settling the position a replay reaches, as the hint, the dead-end notice and
// `tindle-tools solve --from` do: checked on positions from random play of every built-in
// board against a plain breadth-first search that knows none of the solver's shortcuts.
#include <gtest/gtest.h>

#include <random>
#include <unordered_set>

#include "board/level/config_list.h"
#include "engine/log.h"
#include "hub/world_messenger.h"
#include "tools/solver/position_settle.h"
#include "tools/solver_fixture.h"
#include "tools/validate/board_checks.h"
#include "tools/validate/board_judge.h"
#include "tools/validate/built_in_boards.h"
#include "tools/validate/level_validation.h"

namespace {

using solver::Verdict;


// Fewest moves from `start` to a win over every pair of taps and key uses while `keys`
// last; -1 when none wins; nothing beyond `limit` states.
std::optional<int> BruteForceFrom(const solver::SolverBoard& board, const solver::SolverState& start, int keys,
                                  size_t limit) {
  const solver::Rules rules(board);
  const int locks = rules.LocksLeft(start);
  std::unordered_set<solver::SolverState, solver_test::CellsHash> seen{start};
  std::vector<solver::SolverState> frontier{start};
  for (int depth = 0; !frontier.empty(); ++depth) {
    std::vector<solver::SolverState> next;
    for (const solver::SolverState& s : frontier) {
      for (int from = 0; from < board.StackCount(); ++from)
        for (int to = 0; to < board.StackCount(); ++to) {
          solver::SolverState child = s;
          const solver::MoveOutcome out = rules.Apply(child, from, to);
          if (out.blocks == 0) continue;
          if (out.won) return depth + 1;
          if (seen.insert(child).second) next.push_back(std::move(child));
        }
      if (locks - rules.LocksLeft(s) < keys) {
        solver::SolverState child = s;
        if (rules.UseKey(child) >= 0 && seen.insert(child).second) next.push_back(std::move(child));
      }
      if (seen.size() > limit) return std::nullopt;
    }
    frontier.swap(next);
  }
  return -1;
}

// Plays a solution from a position by the rules alone: true when only its last move wins.
bool WinsFrom(const solver::SolverBoard& board, solver::SolverState s, const std::vector<board::Move>& moves, int keys) {
  const solver::Rules rules(board);
  for (size_t i = 0; i < moves.size(); ++i) {
    bool won = false;
    if (moves[i].kind == board::MoveKind::Key) {
      if (keys-- <= 0 || rules.UseKey(s) < 0) return false;
    } else {
      const solver::MoveOutcome out = rules.Apply(s, moves[i].from, moves[i].to);
      if (out.blocks == 0) return false;
      won = out.won;
    }
    if (won != (i + 1 == moves.size())) return false;
  }
  return !moves.empty();
}


// The plain search gives up beyond this; most sampled positions stay well within it.
constexpr size_t kBruteLimit = 20'000;

// On a position of random play of every built-in board: the verdict "cannot be finished"
// is never given where a plain search finds a win; where it can be finished, the solution
// wins, is as short as the plain search says, and its first move (the hint) brings the
// shortest length down by exactly one; and Rewind from a dead end lands where the level can
// be finished.
TEST(PositionSettle, VerdictsOnRandomPlayOfEveryBuiltInBoard) {
  std::mt19937 rng(16);
  int deadEnds = 0, deadEndsChecked = 0, finishable = 0, shortestChecked = 0, hintsChecked = 0, rewinds = 0;
  for (const BuiltInSolverBoard& b : BuiltInSolverBoards()) {
    {
      const int keys = b.board.hasLockers ? int(rng() % 2) : 0;
      const std::vector<board::Move> moves = solver::RandomGame(b.board, rng, 1 + int(rng() % 40), keys);
      SCOPED_TRACE(b.name + " after " + board::FormatReplay(moves));
      solver::SettleOptions options;
      options.maxStates = 200'000;
      const solver::ReplayedPosition at = solver::ReplayPosition(b.board, moves);
      options.keys = keys - at.keysUsed;
      const solver::Settlement s = solver::Settle(b.board, moves, options);
      ASSERT_NE(s.verdict, Verdict::BadReplay) << s.position.error;
      ASSERT_NE(s.verdict, Verdict::Won);
      const std::optional<int> brute = BruteForceFrom(b.board, s.position.state, options.keys, kBruteLimit);
      // The proof on threads, started at once, must come to the same verdict.
      {
        solver::SolveOptions withProof;
        withProof.shortest = false;
        withProof.keys = options.keys;
        withProof.maxStates = options.maxStates;
        withProof.proofThreads = 2;
        withProof.proofAfter = 0;
        const solver::SolveResult r = solver::SolveFrom(b.board, s.position.state, withProof);
        if (s.verdict == Verdict::CannotFinish) {
          EXPECT_EQ(r.status, solver::SolveStatus::NoSolution);
        } else if (s.verdict == Verdict::Finishable && r.status != solver::SolveStatus::GaveUp) {
          EXPECT_EQ(r.status, solver::SolveStatus::Solved);
        }
      }
      if (s.verdict == Verdict::CannotFinish) {
        ++deadEnds;
        if (brute) {
          ++deadEndsChecked;
          EXPECT_EQ(*brute, -1) << "a notice on a position that can be finished";
        }
        if (deadEnds % 3 != 1) continue;  // every third: each costs several searches
        const std::optional<int> depth = solver::RewindDepth(b.board, moves, options);
        if (depth) {
          ++rewinds;
          std::vector<board::Move> back = moves;
          back.insert(back.end(), size_t(*depth), board::Move::Undo());
          const solver::Settlement landed = solver::Settle(b.board, back, options);
          ASSERT_EQ(landed.verdict, Verdict::Finishable) << "Rewind by " << *depth;
          EXPECT_TRUE(WinsFrom(b.board, landed.position.state, solver::ToMoves(landed.solution), options.keys));
        }
        continue;
      }
      if (s.verdict != Verdict::Finishable) continue;
      ++finishable;
      const std::vector<board::Move> solution = solver::ToMoves(s.solution);
      EXPECT_TRUE(WinsFrom(b.board, s.position.state, solution, options.keys));
      if (brute) {
        ++shortestChecked;
        EXPECT_EQ(*brute, int(solution.size())) << "not a shortest solution";
      }
      const std::optional<board::Move> hint = solver::HintOf(s);
      ASSERT_TRUE(hint);
      EXPECT_EQ(*hint, solution.front());
      if (solution.size() > 1 && finishable % 3 == 0) {
        ++hintsChecked;
        std::vector<board::Move> after = moves;
        after.push_back(*hint);
        options.keys -= hint->kind == board::MoveKind::Key ? 1 : 0;
        const solver::Settlement next = solver::Settle(b.board, after, options);
        ASSERT_EQ(next.verdict, Verdict::Finishable);
        EXPECT_EQ(next.solution.size() + 1, s.solution.size()) << "the hint is not the first move of a shortest solution";
      }
    }
  }
  // The sample must reach both kinds of position, and the plain search must check most.
  EXPECT_GT(deadEnds, 100);
  EXPECT_GT(deadEndsChecked, deadEnds * 3 / 4);
  EXPECT_GT(rewinds, 30);
  EXPECT_GT(shortestChecked, finishable / 3);
  EXPECT_GT(hintsChecked, 40);
  std::cout << "dead ends " << deadEnds << " (" << deadEndsChecked << " checked, " << rewinds << " rewound), finishable "
            << finishable << " (" << shortestChecked << " checked shortest, " << hintsChecked << " hints)\n";
}

// After the Hidden booster a revealed block can sit over a covered block of its colour,
// which a pick-up then leaves behind: two positions with the same blocks no longer play
// alike. On every built-in board with covers, at the start and after random play, the
// settlement after the booster must agree with the plain search, which tells covers apart.
TEST(PositionSettle, AfterTheHiddenBoosterTheCoversCount) {
  std::mt19937 rng(5);
  int outOfTurn = 0, checked = 0;
  for (const BuiltInSolverBoard& b : BuiltInSolverBoards()) {
    if (std::none_of(b.board.stacks.begin(), b.board.stacks.end(),
                     [](const solver::StackInfo& s) { return s.kind == TubeType::Hidden; }))
      continue;
    for (int game = 0; game < 6; ++game) {
      std::vector<board::Move> moves = game == 0 ? std::vector<board::Move>{} : solver::RandomGame(b.board, rng, 1 + int(rng() % 12));
      moves.push_back(board::Move::Hidden());
      const solver::ReplayedPosition at = solver::ReplayPosition(b.board, moves);
      // Nothing covered any more, or covers still in turn (the other tests' ground).
      if (!at.Ok() || !solver::CoversOutOfTurn(at.state)) continue;
      SCOPED_TRACE(b.name + " after " + board::FormatReplay(moves));
      ++outOfTurn;
      solver::SettleOptions options;
      options.maxStates = 200'000;
      const solver::Settlement s = solver::Settle(b.board, moves, options);
      if (s.verdict == Verdict::Finishable) {
        EXPECT_TRUE(WinsFrom(b.board, at.state, solver::ToMoves(s.solution), 0)) << "a way that does not play on the board";
      }
      const std::optional<int> brute = BruteForceFrom(b.board, at.state, 0, kBruteLimit);
      if (!brute || s.verdict == Verdict::Unknown) continue;
      ++checked;
      if (*brute < 0) {
        EXPECT_EQ(s.verdict, Verdict::CannotFinish);
      } else {
        ASSERT_EQ(s.verdict, Verdict::Finishable) << "a notice on a position that can be finished";
        EXPECT_EQ(int(s.solution.size()), *brute) << "not a shortest way";
      }
    }
  }
  EXPECT_GT(outOfTurn, 40) << "the sample must reach covers out of turn";
  EXPECT_GT(checked, 25) << "the plain search must check enough of them";
  std::cout << outOfTurn << " positions with covers out of turn after the booster, " << checked << " checked\n";
}

solver::SolverBoard Board(const std::vector<solver_test::StackText>& stacks) {
  return solver_test::Board(solver_test::Level(stacks));
}

TEST(PositionSettle, AWonGameReplaysToAWonBoardAndItsTextReadsBack) {
  const solver::SolverBoard board = solver_test::Board(solver_test::StandardBoard(5, 3));
  const solver::Settlement start = solver::Settle(board, {}, {});
  ASSERT_EQ(start.verdict, Verdict::Finishable);
  const std::vector<board::Move> won = solver::ToMoves(start.solution);
  solver::ReplayFile file = solver::ReadReplayText(board::FormatReplay(won, {"a comment"}));
  ASSERT_TRUE(file.Ok()) << file.error;
  EXPECT_EQ(file.moves, won);
  EXPECT_TRUE(solver::CheckReplay(board, file).won);
  EXPECT_EQ(solver::Settle(board, won, {}).verdict, Verdict::Won);
  // One move short is not won, and its hint is the last move.
  std::vector<board::Move> shortOne(won.begin(), won.end() - 1);
  const solver::Settlement almost = solver::Settle(board, shortOne, {});
  EXPECT_EQ(almost.verdict, Verdict::Finishable);
  EXPECT_EQ(solver::HintOf(almost), won.back());
}

TEST(PositionSettle, AReplayThatDoesNotPlayIsRefusedWithItsLine) {
  // Stacks of two: a 0 on a 1, a 1 on a 0, and an empty one; won by 0>2, 1>0, 2>1.
  const solver::SolverBoard board = Board({{0, 2, {{1, 0}}}, {0, 2, {{0, 1}}}, {0, 2, {{}}}});
  const struct {
    const char* text;
    const char* says;
  } kCases[] = {
      {"0>2\nnonsense\n", "line 2: \"nonsense\" is not a move"},
      {"# a comment\n\n7>1\n", "line 3: move 1 (7>1): the board has only 3 stacks"},
      {"0>2\n2>2\n", "line 2: move 2 (2>2): moves no block"},
      {"0>1\n", "line 1: move 1 (0>1): moves no block"},
      {"undo\n", "line 1: move 1 (undo): there is no move to take back"},
      {"key\n", "line 1: move 1 (key): no lock is left to open"},
      {"hidden\n", "line 1: move 1 (hidden): no block is covered"},
      {"0>2\n1>0\n# won here\n2>1\n0>1\n", "line 5: move 4 (0>1): the level was already won"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    solver::ReplayFile file = solver::ReadReplayText(c.text);
    if (file.Ok()) solver::CheckReplay(board, file);
    EXPECT_NE(file.error.find(c.says), std::string::npos) << file.error;
  }
}

TEST(PositionSettle, BackTakesBlocksAndLayersBackButNotAnOpenedLock) {
  // A Locker with one lock, and a board that needs the opened slot.
  const solver::SolverBoard board = Board({{6, 2, {{}}}, {0, 2, {{0, 1}}}, {0, 2, {{1, 0}}}});
  ASSERT_TRUE(board.hasLockers);
  const std::vector<board::Move> played = {board::Move::Key(), board::Move::Pour(1, 0), board::Move::Undo()};
  const solver::ReplayedPosition back = solver::ReplayPosition(board, played);
  ASSERT_TRUE(back.Ok()) << back.error;
  const solver::ReplayedPosition keyOnly = solver::ReplayPosition(board, {board::Move::Key()});
  EXPECT_EQ(back.state, keyOnly.state) << "the blocks go back, the lock stays open";
  EXPECT_EQ(back.pours, 0);
  // Without a key to spare the level is lost from the start; with the lock open it is not.
  EXPECT_EQ(solver::Settle(board, {}, {}).verdict, Verdict::CannotFinish);
  EXPECT_EQ(solver::Settle(board, played, {}).verdict, Verdict::Finishable);
  solver::SettleOptions oneKey;
  oneKey.keys = 1;
  const solver::Settlement withKey = solver::Settle(board, {}, oneKey);
  ASSERT_EQ(withKey.verdict, Verdict::Finishable);
  EXPECT_EQ(solver::HintOf(withKey), board::Move::Key()) << "the key must come first";
}

TEST(PositionSettle, ASearchAskedToStopSaysNothing) {
  const solver::SolverBoard board = solver_test::Board(solver_test::StandardBoard(12, 9));
  std::atomic<bool> stop{true};
  solver::SettleOptions options;
  options.stop = &stop;
  EXPECT_EQ(solver::Settle(board, {}, options).verdict, Verdict::Unknown);
  options.stop = nullptr;
  options.maxStates = 8;
  EXPECT_EQ(solver::Settle(board, {}, options).verdict, Verdict::Unknown) << "the state limit says nothing either";
}

}  // namespace
