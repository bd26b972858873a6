#pragma once
// A lower bound on the moves still needed to win, never more than the truth, so a search
// that trusts it still finds the shortest solution.
//
// It counts runs (blocks of one colour lying together) that must move at least once: every
// run resting on another colour, every run of a stack that must end empty, the runs of
// later layers that must come up and be sorted. No move can carry two such runs on their
// first move: two runs lie together only after one of them has moved. On top of that, of
// the runs at the bottom of stacks, only as many of one colour can stay where they are as
// there are blocks of that colour to fill their stacks; the rest must move too.
//
// A board that can never be won (an Ice stack holding two colours, a stack that needs every
// layer cleared after a finished layer that does not count) gets kDeadEnd.
#include <cstdint>

#include "tools/solver/solver_state.h"

namespace solver {

constexpr int kDeadEnd = 1 << 14;

int LowerBound(const SolverBoard& board, const SolverState& s);
// True when stack `i` alone rules out a win from any board reachable from here, as the bound
// counts it (an Ice stack holding two colours, a layer that needs every layer cleared after
// one that did not count): the cheap part of the bound, for searches that use no other.
bool StackHopeless(const SolverBoard& board, const StackCell& c, int i);

// The bound of one state kept in its parts (per stack, per colour), so that the bound of
// a state one move away costs only the stacks the move changed.
class BoundParts {
 public:
  void Reset(const SolverBoard& board, const SolverState& s);
  int Total() const { return total_; }
  // The bound after `move` turned `parent` (the state of the last Reset) into `child`,
  // changing the stacks in `changed`.
  int AfterMove(const SolverBoard& board, const SolverState& parent, const SolverState& child, uint64_t changed,
                const SolverMove& move) const;
  // On a board of plain stacks, the bound AfterMove gives for `move` (as the move generator
  // found it, with the blocks it carries) before it is played.
  int AfterPlainMoveUnplayed(const SolverBoard& board, const SolverState& parent, const SolverMove& move) const;
  // Turns these parts (of `parent`) into those of `child`, as AfterMove counts them.
  void Advance(const SolverBoard& board, const SolverState& parent, const SolverState& child, uint64_t changed,
               const SolverMove& move);

 private:
  struct StackPart {
    int term = 0;          // moves this stack's own blocks need
    int8_t stayColor = -1; // colour of a bottom run that may stay, -1 for none
    uint8_t capacity = 0;
  };
  int AfterPlainMove(const SolverBoard& board, const SolverState& child, const SolverMove& move) const;
  // Bottom runs that must move, of those counted in `capsHistogram` (by capacity).
  int PenaltyOf(const SolverBoard& board, int color, const uint8_t* capsHistogram, int available) const;
  // How a colour's penalty changes when a move of it empties a stack that kept it
  // (`fromEmptied`) or fills an empty one (`toFilled`): only the stacks that keep it change.
  int PenaltyShift(const SolverBoard& board, int color, const StackPart& from, const StackPart& to, bool fromEmptied,
                   bool toFilled) const;

  StackPart stacks_[kMaxStacks];
  uint8_t stayCaps_[kColorCount][kMaxCapacity + 1] = {};  // staying bottom runs by capacity
  int available_[kColorCount] = {};  // blocks of the colour in current and later layers
  int penalty_[kColorCount] = {};
  int total_ = 0;
  uint32_t capacities_ = 0;  // bit c: some stack holds c blocks
};

}  // namespace solver
