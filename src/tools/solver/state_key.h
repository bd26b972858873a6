#pragma once
// A 128-bit key per board state, the same for boards that differ only by interchangeable
// stacks trading places. Each stack is hashed with its symmetry class (its index when it
// has none) and the stack hashes are added up, so the key does not depend on the order of
// stacks within a class and is updated by subtracting and adding the stacks a move touched.
//
// Two different boards share a key with a chance of about 2^-128 per pair; searches of a
// few million states stay far below anything that could be observed.
#include <cstdint>

#include "tools/solver/solver_state.h"

namespace solver {

struct StateKey {
  uint64_t a = 0, b = 0;

  bool operator==(const StateKey&) const = default;
  StateKey& operator+=(const StateKey& o) {
    a += o.a;
    b += o.b;
    return *this;
  }
  StateKey& operator-=(const StateKey& o) {
    a -= o.a;
    b -= o.b;
    return *this;
  }
};

StateKey StackKey(const StackCell& cell, int symmetryClass);
StateKey BoardKey(const SolverBoard& board, const SolverState& s);
// The key after a move changed the stacks in `changed`, from the key before it.
StateKey UpdatedKey(const SolverBoard& board, StateKey before, const SolverState& was, const SolverState& now,
                    uint64_t changed);

}  // namespace solver
