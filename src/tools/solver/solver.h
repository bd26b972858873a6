#pragma once
// The level solver: plays a board by the game's rules (solver_state.h) and finds a way to
// win it, proves there is none, or on request finds a shortest one (fewest moves; a move
// is the pair of taps that carries blocks from one stack to another, a partial move
// counting as one, and a Key booster use counts as one move too).
//
// Hidden blocks are solved with full knowledge of their colours. Boosters other than Key
// are not used; keys only up to `SolveOptions::keys`.
//
// The search: iterative deepening A* on the lower bound of lower_bound.h, with a table
// that keeps per state the best bound learnt so far (so states met again, in any order of
// moves, are settled at once), takes turns with a depth-first dive that records every
// state it enters: the first finds shortest solutions, the second proves there is none by
// running out of states (and sometimes finds a solution first, which is then shortened).
// A search that grows large may also be proven hopeless by a lean proof on threads of its
// own (SolveOptions::proofThreads), which enters every state the dive has not, once.
// Stacks that are interchangeable count as one board whatever their order.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/solver/solver_board.h"
#include "tools/solver/solver_state.h"

namespace solver {

struct SolveOptions {
  bool shortest = false;
  int keys = 0;                   // Key boosters the solution may use
  // In the last pass, try first the moves that leave the most moves open. It finds the
  // solutions of boards with little room far sooner, and changes how many states a search
  // takes: off, the effort matches that of the search before it.
  bool lookAhead = true;
  // Distinct states kept, by the two searches (one table) and by the proof on threads (a
  // set of its own); beyond, it gives up. Each takes 16 bytes a slot and keeps at least
  // three eighths of its slots free: at the default at most 512 MiB each (768 MiB while one
  // doubles), far beyond what boards of the standard sizes take (tens of thousands of
  // states). The proof looks at the limit after each level, and may pass it by one level.
  size_t maxStates = 16'000'000;
  // Threads the proof that no solution exists may take once the search is large, besides the
  // caller's (0: no such proof). The answer does not depend on their number or timing, and
  // whatever their number (above 0) the two searches run alike and find the same solution.
  int proofThreads = 0;
  // The states the searches expand before the proof's threads start: most positions of play
  // are settled within a few thousand, and need none.
  uint64_t proofAfter = 8'192;
  // Set from another thread to stop the search early (it then gives up, as at the state
  // limit). Looked at between slices of work, so it stops within a few milliseconds.
  const std::atomic<bool>* stop = nullptr;
};

enum class SolveStatus {
  Solved,      // `moves` wins the level (check `shortest`: the state limit may have stopped
               // the search for a shorter one)
  NoSolution,  // every reachable state was seen and none wins
  GaveUp,      // the state limit was reached before any solution was found
};
const char* SolveStatusName(SolveStatus status);

struct SolveResult {
  SolveStatus status = SolveStatus::GaveUp;
  std::vector<SolverMove> moves;
  bool shortest = false;     // `moves` is proven to be as short as a solution can be
  int lowerBound = 0;        // the lower bound of the starting board
  int keysUsed = 0;
  uint64_t expanded = 0;     // states whose moves were generated, over both searches
  uint64_t distinctStates = 0;
  double seconds = 0;
};

SolveResult Solve(const SolverBoard& board, const SolveOptions& options);
// The same from a position reached during play (`start` must be a state of `board`).
SolveResult SolveFrom(const SolverBoard& board, const SolverState& start, const SolveOptions& options);

// True when some covered block lies right under an uncovered block of its own colour, so
// that the covers change what a pick-up takes (only the Hidden booster leaves a board so).
bool CoversOutOfTurn(const SolverState& s);

// Plays `moves` from the starting board; true when every move moves blocks (or opens a
// lock), only the last wins, and it does. Used to check a solution independently.
bool ReplayWins(const SolverBoard& board, const std::vector<SolverMove>& moves, std::string* why = nullptr);

}  // namespace solver
