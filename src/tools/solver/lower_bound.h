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
#include "tools/solver/solver_state.h"

namespace solver {

constexpr int kDeadEnd = 1 << 14;

int LowerBound(const SolverBoard& board, const SolverState& s);

}  // namespace solver
