#pragma once
// The moves worth trying from a board: every pair of taps that carries blocks, and a key
// use while keys and locks are left. Of empty stacks that are interchangeable and alike
// only the first is tried as a destination: the others lead to the same board up to the
// order of stacks.
#include <vector>

#include "tools/solver/solver_state.h"

namespace solver {

struct MoveGenerator {
  const Rules& rules;
  int keysAllowed = 0;
  int locksAtStart = 0;

  MoveGenerator(const Rules& r, int keys);

  void Generate(const SolverState& s, std::vector<SolverMove>* out) const;
  // How many moves Generate gives (`scratch` may be used on the way).
  int Count(const SolverState& s, std::vector<SolverMove>* scratch) const;
  int KeysUsed(const SolverState& s) const { return locksAtStart - rules.LocksLeft(s); }
};

// Plays one move (taps or a key) on `s`. A move that says how many blocks it carries is
// taken as the generator found it, on the state it was found for.
MoveOutcome PlayMove(const Rules& rules, SolverState& s, SolverMove& move);

}  // namespace solver
