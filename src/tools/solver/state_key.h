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

// `withCovers`: the hidden covers are part of the key (see SolverBoard::coversMatter).
StateKey StackKey(const StackCell& cell, int symmetryClass, bool withCovers);
StateKey BoardKey(const SolverBoard& board, const SolverState& s);
// The stack keys of one board, each hashed when first asked for: the many moves tried from
// a board share its stacks, so each child's key hashes only the stacks its move changed.
class StackKeyCache {
 public:
  void Reset(const SolverState& s) {
    state_ = &s;
    known_ = 0;
  }
  const StateKey& Of(const SolverBoard& board, int i) {
    if (!(known_ >> i & 1)) {
      keys_[i] = StackKey(state_->cells[size_t(i)], board.stacks[size_t(i)].symmetryClass, board.coversMatter);
      known_ |= uint64_t(1) << i;
    }
    return keys_[i];
  }

 private:
  const SolverState* state_ = nullptr;
  uint64_t known_ = 0;
  StateKey keys_[kMaxStacks];
};

// The key after a move changed the stacks in `changed`, from the key before it and the stack
// keys of the board before it.
StateKey ChildKey(const SolverBoard& board, StateKey before, StackKeyCache& stackKeysBefore, const SolverState& now,
                  uint64_t changed);
// The key after a move changed the stacks in `changed`, from the key before it.
StateKey UpdatedKey(const SolverBoard& board, StateKey before, const SolverState& was, const SolverState& now,
                    uint64_t changed);

}  // namespace solver
