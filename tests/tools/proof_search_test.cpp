// The proof on threads of its own: what it concludes against exhaustive breadth-first
// search, whatever the number of threads and however far the dive got before it took over,
// and its state limit; and the solver that uses it, which must give the same answers with it
// as without it.
#include <random>

#include "tools/solver/search_context.h"
#include "tools/solver_fixture.h"

namespace solver_test {
namespace {

using Outcome = solver::ProofSearch::Outcome;

// The proof taken over from a dive stopped after `diveExpansions` expansions.
struct ProofRun {
  Outcome outcome = Outcome::Running;
  size_t states = 0;
  bool diveEnded = false;  // the dive settled the board before the proof could start
};

ProofRun RunProof(const solver::SolverBoard& board, int keys, uint64_t diveExpansions, int threads,
                  size_t maxStates = 1'000'000) {
  solver::SolveOptions options;
  options.keys = keys;
  options.maxStates = maxStates;
  solver::SearchContext ctx(board, options);
  const solver::SolverState start = solver::SolverState::Initial(board);
  solver::DiveSearch dive(ctx, start);
  ProofRun run;
  if (dive.Run(diveExpansions) != solver::SliceEnd::Paused) {
    run.diveEnded = true;
    return run;
  }
  solver::ProofSearch proof(ctx, dive, threads);
  run.outcome = proof.Wait(nullptr);
  run.states = proof.States();
  return run;
}

// On small random boards of every stack kind (half with twin stacks, a third with keys):
// "no win" exactly where plain search finds none, taken over from the dive at any point, on
// one thread or several, and the states entered are the same whatever the threads.
TEST(ProofSearch, ConcludesAsExhaustiveSearchDoesOnAnyNumberOfThreads) {
  int noWin = 0, won = 0;
  for (uint32_t seed = 1; seed <= 400; ++seed) {
    const LevelData level = seed % 2 ? RandomSmallBoard(seed + 7000) : RandomBoardWithTwins(seed + 7000);
    const solver::SolverBoard board = Board(level);
    const int keys = seed % 3 == 0 ? 1 : 0;
    const std::optional<int> truth = BruteForceShortest(board, keys, 50'000);
    if (!truth) continue;
    SCOPED_TRACE("seed " + std::to_string(seed));
    const uint64_t diveExpansions = 1 + seed % 7;
    const ProofRun one = RunProof(board, keys, diveExpansions, 1);
    if (one.diveEnded) continue;
    const ProofRun three = RunProof(board, keys, diveExpansions, 3);
    EXPECT_EQ(one.outcome, *truth < 0 ? Outcome::NoWin : Outcome::Won);
    EXPECT_EQ(three.outcome, one.outcome) << "the threads changed the outcome";
    if (one.outcome == Outcome::NoWin) {
      EXPECT_EQ(three.states, one.states) << "the threads changed what was entered";
      ++noWin;
    } else {
      ++won;
    }
  }
  EXPECT_GT(noWin, 60);
  EXPECT_GT(won, 60);
}

// Standard 14-colour boards no sequence of moves wins: proven within the boards reachable
// as sets, as the dive alone proves them.
TEST(ProofSearch, ProvesStandardBoardsHopelessWithinTheBoardsReachableAsSets) {
  for (uint32_t seed : {1784u, 1981u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const solver::SolverBoard board = Board(StandardBoard(14, seed));
    const std::optional<SetCount> sets = ReachableAsSets(board, 100'000);
    ASSERT_TRUE(sets);
    ASSERT_FALSE(sets->winnable);
    const ProofRun run = RunProof(board, 0, 64, 4);
    ASSERT_FALSE(run.diveEnded);
    EXPECT_EQ(run.outcome, Outcome::NoWin);
    EXPECT_LE(run.states, sets->boards);
    EXPECT_GT(run.states, sets->boards / 2);
  }
}

// The limit is looked at once a level is done: the same outcome whatever the threads, and
// a board with more states than the limit is never said to have no win.
TEST(ProofSearch, TheStateLimitEndsItTheSameWayOnAnyNumberOfThreads) {
  const solver::SolverBoard board = Board(StandardBoard(14, 1784));
  for (int threads : {1, 2, 4}) {
    const ProofRun run = RunProof(board, 0, 16, threads, 2'000);
    EXPECT_EQ(run.outcome, Outcome::Full) << threads << " threads";
  }
}

// The solver with the proof started at once, on one thread or several, against the solver
// without it: the same status, and where there is a solution, one as short; with it the same
// solution whatever the threads. On boards of every kind, the hopeless ones included (which
// the proof then settles first or not, by timing).
TEST(ProofSearch, TheSolverAnswersAlikeWithAndWithoutIt) {
  int hopeless = 0, solved = 0;
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    const LevelData level = seed % 3 ? RandomSmallBoard(seed + 9000) : StandardBoard(6 + int(seed % 5), seed);
    const solver::SolverBoard board = Board(level);
    SCOPED_TRACE("seed " + std::to_string(seed));
    solver::SolveOptions plain;
    plain.shortest = seed % 2 == 0;
    plain.maxStates = 200'000;
    const solver::SolveResult a = solver::Solve(board, plain);
    if (a.status == solver::SolveStatus::GaveUp) continue;
    solver::SolveOptions withProof = plain;
    withProof.proofAfter = 0;
    std::vector<solver::SolverMove> first;
    for (int threads : {1, 3}) {
      withProof.proofThreads = threads;
      const solver::SolveResult b = solver::Solve(board, withProof);
      ASSERT_EQ(b.status, a.status) << threads << " threads";
      if (a.status != solver::SolveStatus::Solved) continue;
      EXPECT_TRUE(solver::ReplayWins(board, b.moves));
      if (plain.shortest) {
        EXPECT_EQ(b.moves.size(), a.moves.size());
      }
      if (threads == 1) {
        first = b.moves;
      } else {
        EXPECT_EQ(b.moves, first) << "the number of threads changed the solution";
      }
    }
    (a.status == solver::SolveStatus::NoSolution ? hopeless : solved) += 1;
  }
  EXPECT_GT(hopeless, 50);
  EXPECT_GT(solved, 50);
}

}  // namespace
}  // namespace solver_test
