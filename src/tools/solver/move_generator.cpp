#include "tools/solver/move_generator.h"

#include "tools/solver/packed_layer.h"

namespace solver {

MoveGenerator::MoveGenerator(const Rules& r, int keys)
    : rules(r), keysAllowed(keys), locksAtStart(r.LocksLeft(SolverState::Initial(r.Board()))) {}

void MoveGenerator::Generate(const SolverState& s, std::vector<SolverMove>* out) const {
  out->clear();
  const SolverBoard& board = rules.Board();
  const int n = board.StackCount();
  // twinOf[i]: the first stack before i of the same class holding exactly the same, or -1.
  int twinOf[kMaxStacks];
  for (int i = 0; i < n; ++i) {
    twinOf[i] = -1;
    const int cls = board.stacks[size_t(i)].symmetryClass;
    for (int j = 0; j < i; ++j)
      if (board.stacks[size_t(j)].symmetryClass == cls && s.cells[size_t(j)] == s.cells[size_t(i)]) {
        twinOf[i] = j;
        break;
      }
  }
  for (int from = 0; from < n; ++from) {
    if (twinOf[from] >= 0) continue;
    const int k = rules.PickUp(s, from);
    if (k == 0) continue;
    const StackCell& c = s.cells[size_t(from)];
    const int color = packed::Top(c.slots, c.count);
    for (int to = 0; to < n; ++to) {
      // A twin stands in for the first of its kind, unless that first one is the source.
      if (twinOf[to] >= 0 && twinOf[to] != from) continue;
      if (twinOf[to] == from) {
        bool earlierTwin = false;
        for (int j = from + 1; j < to && !earlierTwin; ++j) earlierTwin = twinOf[j] == from;
        if (earlierTwin) continue;
      }
      const int blocks = rules.Movable(s, from, k, color, to);
      if (blocks > 0) out->push_back({int8_t(from), int8_t(to), uint8_t(blocks), int8_t(color)});
    }
  }
  if (keysAllowed > 0 && KeysUsed(s) < keysAllowed && rules.LocksLeft(s) > 0) out->push_back({});
}

MoveOutcome PlayMove(const Rules& rules, SolverState& s, SolverMove& move) {
  if (move.IsKey()) {
    MoveOutcome out;
    const int opened = rules.UseKey(s);
    if (opened >= 0) {
      out.changed = uint64_t(1) << opened;
      out.sideEffects = true;
      out.blocks = 0;
      move.to = int8_t(opened);
    }
    return out;
  }
  MoveOutcome out = rules.Apply(s, move.from, move.to);
  move.blocks = uint8_t(out.blocks);
  return out;
}

}  // namespace solver
