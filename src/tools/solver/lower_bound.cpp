#include "tools/solver/lower_bound.h"

#include <algorithm>
#include <bit>

#include "tools/solver/packed_layer.h"

namespace solver {
namespace {

// StackTerm for the kinds with more to them than a plain stack.
int SpecialStackTerm(const StackInfo& stackInfo, const StackCell& c, bool* staysAt) {
  *staysAt = false;
  const int runs = packed::Runs(c.slots, c.count);
  const bool pastBroken = c.flags & StackCell::kPastNotCleared;
  const bool last = c.layer + 1 >= stackInfo.LayerCount();
  const int later = stackInfo.laterRunMoves[c.layer];
  switch (stackInfo.kind) {
    case TubeType::Locker: return 0;  // the win test never looks at it
    case TubeType::Ice:
      if (runs > 1 || pastBroken || stackInfo.laterBlocked[c.layer]) return kDeadEnd;
      *staysAt = c.count > 0;
      return 0;
    case TubeType::Storage: return runs;
    case TubeType::Spawner: return runs == 0 ? 0 : runs + later;
    case TubeType::SpecialColorToSpawner:
      if (runs == 0) return 0;
      *staysAt = !last;  // a finished layer stays behind; the last one must be emptied
      return (last ? runs : runs - 1) + later;
    case TubeType::Normal:
    case TubeType::Hidden:
      if (pastBroken) return runs;  // only an empty current layer completes it now
      *staysAt = c.count > 0;
      return runs > 1 ? runs - 1 : 0;
    case TubeType::Reloader:
    case TubeType::SpecialColor:
    case TubeType::SpecialColorToStorage:
    case TubeType::Curtain:
      if (pastBroken) return kDeadEnd;
      *staysAt = c.count > 0;
      return (runs > 1 ? runs - 1 : 0) + later;
  }
  return 0;
}

// The moves stack i needs for its own blocks; `staysAt` is set when its bottom run may stay
// (it can end as a full layer of one colour).
inline int StackTerm(const StackInfo& stackInfo, const StackCell& c, bool* staysAt) {
  if (!stackInfo.plain) return SpecialStackTerm(stackInfo, c, staysAt);
  *staysAt = c.count > 0;
  const int runs = packed::Runs(c.slots, c.count);
  return runs > 1 ? runs - 1 : 0;
}

}  // namespace

bool StackHopeless(const SolverBoard& board, const StackCell& c, int i) {
  const StackInfo& stackInfo = board.stacks[size_t(i)];
  bool stays = false;
  return !stackInfo.plain && SpecialStackTerm(stackInfo, c, &stays) >= kDeadEnd;
}

int BoundParts::PenaltyOf(const SolverBoard& board, int color, const uint8_t* caps, int available) const {
  int n = 0;
  for (uint32_t left = capacities_; left; left &= left - 1) n += caps[std::countr_zero(left)];
  if (n == 0) return 0;
  const ColorEnds& ends = board.colorEnds[color];
  if (ends.known) {
    // Staying bottom runs end in stacks full of their colour: as many as one way of
    // sharing the colour out has stacks of their capacities.
    int best = 0;
    for (const ColorEnds::Way& way : ends.ways) {
      int stay = 0;
      for (uint32_t left = capacities_; left; left &= left - 1) {
        const int cap = std::countr_zero(left);
        stay += std::min<int>(way[size_t(cap)], caps[cap]);
      }
      best = std::max(best, stay);
    }
    return n - best;
  }
  // Otherwise the smallest stacks first, as long as there are blocks of the colour to fill them.
  int stay = 0, used = 0;
  for (uint32_t left = capacities_; left; left &= left - 1) {
    const int cap = std::countr_zero(left);
    const int m = caps[cap];
    if (m == 0) continue;
    const int fit = std::min(m, (available - used) / cap);
    stay += fit;
    used += fit * cap;
    if (fit < m) break;  // no larger stack fits either
  }
  return n - stay;
}

void BoundParts::Reset(const SolverBoard& board, const SolverState& s) {
  total_ = board.impossible ? kDeadEnd : 0;
  capacities_ = 0;
  for (const StackInfo& stackInfo : board.stacks) capacities_ |= uint32_t(1) << stackInfo.capacity;
  std::fill(&stayCaps_[0][0], &stayCaps_[0][0] + sizeof(stayCaps_), uint8_t(0));
  if (board.singleLayers) {
    std::copy(board.colorTotals, board.colorTotals + kColorCount, available_);
  } else {
    std::fill(available_, available_ + kColorCount, 0);
  }
  for (int i = 0; i < board.StackCount(); ++i) {
    const StackInfo& stackInfo = board.stacks[size_t(i)];
    const StackCell& c = s.cells[size_t(i)];
    bool stays = false;
    StackPart& part = stacks_[i];
    part.term = StackTerm(stackInfo, c, &stays);
    part.stayColor = stays ? int8_t(packed::Bottom(c.slots, c.count)) : int8_t(-1);
    part.capacity = uint8_t(stackInfo.capacity);
    total_ = std::min(kDeadEnd, total_ + part.term);
    if (stays) ++stayCaps_[part.stayColor][part.capacity];
    if (!board.singleLayers) {
      for (int k = 0; k < c.count; ++k) ++available_[packed::At(c.slots, k)];
      if (c.layer + 1 < stackInfo.LayerCount()) {
        const auto& later = stackInfo.laterColors[c.layer];
        for (int color = 0; color < kColorCount; ++color) available_[color] += later[size_t(color)];
      }
    }
  }
  for (int color = 0; color < kColorCount; ++color) {
    penalty_[color] = PenaltyOf(board, color, stayCaps_[color], available_[color]);
    total_ = std::min(kDeadEnd, total_ + penalty_[color]);
  }
}

int BoundParts::AfterMove(const SolverBoard& board, const SolverState& parent, const SolverState& child,
                          uint64_t changed, const SolverMove& move) const {
  if (move.IsKey()) return total_;  // locks count for nothing in the bound
  if (total_ >= kDeadEnd) return kDeadEnd;
  if (board.allPlain) return AfterPlainMove(board, child, move);
  // The colours whose staying bottom runs or blocks in play change, with their new counts.
  struct Touched {
    int color;
    uint8_t caps[kMaxCapacity + 1];
    int available;
  };
  Touched touched[2 * kMaxStacks + 1];
  int touchedCount = 0;
  auto touch = [&](int color) -> Touched& {
    for (int t = 0; t < touchedCount; ++t)
      if (touched[t].color == color) return touched[t];
    Touched& t = touched[touchedCount++];
    t.color = color;
    std::copy(stayCaps_[color], stayCaps_[color] + kMaxCapacity + 1, t.caps);
    t.available = available_[color];
    return t;
  };
  int total = total_;
  while (changed) {
    const int i = std::countr_zero(changed);
    changed &= changed - 1;
    const StackInfo& stackInfo = board.stacks[size_t(i)];
    const StackCell& c = child.cells[size_t(i)];
    const StackPart& old = stacks_[i];
    bool stays = false;
    const int term = StackTerm(stackInfo, c, &stays);
    if (term >= kDeadEnd) return kDeadEnd;
    total += term - old.term;
    const int8_t stayColor = stays ? int8_t(packed::Bottom(c.slots, c.count)) : int8_t(-1);
    if (stayColor == old.stayColor) continue;
    if (old.stayColor >= 0) --touch(old.stayColor).caps[old.capacity];
    if (stayColor >= 0) ++touch(stayColor).caps[stackInfo.capacity];
  }
  // A finished layer takes its blocks out of play for good.
  if (move.to >= 0 && child.cells[size_t(move.to)].layer != parent.cells[size_t(move.to)].layer)
    touch(move.color).available -= board.stacks[size_t(move.to)].capacity;
  for (int t = 0; t < touchedCount; ++t)
    total += PenaltyOf(board, touched[t].color, touched[t].caps, touched[t].available) - penalty_[touched[t].color];
  return std::min(total, kDeadEnd);
}

// On a board of plain stacks a move changes its two stacks and nothing else. The bottom run
// of a stack changes only when the move empties the source (whose one run was the moved
// one) or fills an empty destination, so the one colour whose penalty can change is the
// moved one.
int BoundParts::AfterPlainMove(const SolverBoard& board, const SolverState& child, const SolverMove& move) const {
  const StackPart& oldFrom = stacks_[move.from];
  const StackPart& oldTo = stacks_[move.to];
  const StackCell& from = child.cells[size_t(move.from)];
  const StackCell& to = child.cells[size_t(move.to)];
  bool stays = false;
  int total = total_ - oldFrom.term - oldTo.term + StackTerm(board.stacks[size_t(move.from)], from, &stays) +
              StackTerm(board.stacks[size_t(move.to)], to, &stays);
  const bool fromEmptied = from.count == 0 && oldFrom.stayColor >= 0;
  const bool toFilled = oldTo.stayColor < 0;
  total += PenaltyShift(board, move.color, oldFrom, oldTo, fromEmptied, toFilled);
  return std::min(total, kDeadEnd);
}

int BoundParts::PenaltyShift(const SolverBoard& board, int color, const StackPart& from, const StackPart& to,
                             bool fromEmptied, bool toFilled) const {
  if (fromEmptied == toFilled && !(fromEmptied && from.capacity != to.capacity)) return 0;
  uint8_t caps[kMaxCapacity + 1];
  std::copy(stayCaps_[color], stayCaps_[color] + kMaxCapacity + 1, caps);
  if (fromEmptied) --caps[from.capacity];
  if (toFilled) ++caps[to.capacity];
  return PenaltyOf(board, color, caps, available_[color]) - penalty_[color];
}

int BoundParts::AfterPlainMoveUnplayed(const SolverBoard& board, const SolverState& parent, const SolverMove& move) const {
  if (total_ >= kDeadEnd) return kDeadEnd;
  const StackPart& oldFrom = stacks_[move.from];
  const StackPart& oldTo = stacks_[move.to];
  const StackCell& from = parent.cells[size_t(move.from)];
  const StackCell& to = parent.cells[size_t(move.to)];
  // A plain stack with blocks counts one move fewer than it has runs; the moved blocks lie
  // on their own colour or in an empty stack.
  const int fromRuns = oldFrom.term + 1 - (packed::TopRun(from.slots, from.count) == move.blocks ? 1 : 0);
  const int toRuns = to.count == 0 ? 1 : oldTo.term + 1;
  int total = total_ - oldFrom.term - oldTo.term + std::max(0, fromRuns - 1) + std::max(0, toRuns - 1);
  const bool fromEmptied = from.count == move.blocks;
  const bool toFilled = to.count == 0;
  total += PenaltyShift(board, move.color, oldFrom, oldTo, fromEmptied, toFilled);
  return std::min(total, kDeadEnd);
}

void BoundParts::Advance(const SolverBoard& board, const SolverState& parent, const SolverState& child,
                         uint64_t changed, const SolverMove& move) {
  if (move.IsKey() || total_ >= kDeadEnd) return;
  uint16_t touched = 0;  // colours whose penalty must be counted again
  while (changed) {
    const int i = std::countr_zero(changed);
    changed &= changed - 1;
    const StackInfo& stackInfo = board.stacks[size_t(i)];
    const StackCell& c = child.cells[size_t(i)];
    StackPart& part = stacks_[i];
    bool stays = false;
    const int term = StackTerm(stackInfo, c, &stays);
    if (term >= kDeadEnd) {
      total_ = kDeadEnd;
      return;
    }
    total_ += term - part.term;
    part.term = term;
    const int8_t stayColor = stays ? int8_t(packed::Bottom(c.slots, c.count)) : int8_t(-1);
    if (stayColor == part.stayColor) continue;
    if (part.stayColor >= 0) {
      --stayCaps_[part.stayColor][part.capacity];
      touched |= uint16_t(1u << part.stayColor);
    }
    if (stayColor >= 0) {
      ++stayCaps_[stayColor][part.capacity];
      touched |= uint16_t(1u << stayColor);
    }
    part.stayColor = stayColor;
  }
  if (move.to >= 0 && child.cells[size_t(move.to)].layer != parent.cells[size_t(move.to)].layer) {
    available_[move.color] -= board.stacks[size_t(move.to)].capacity;
    touched |= uint16_t(1u << move.color);
  }
  while (touched) {
    const int color = std::countr_zero(touched);
    touched &= uint16_t(touched - 1);
    const int penalty = PenaltyOf(board, color, stayCaps_[color], available_[color]);
    total_ += penalty - penalty_[color];
    penalty_[color] = penalty;
  }
  total_ = std::min(total_, kDeadEnd);
}

int LowerBound(const SolverBoard& board, const SolverState& s) {
  BoundParts parts;
  parts.Reset(board, s);
  return parts.Total();
}

}  // namespace solver
