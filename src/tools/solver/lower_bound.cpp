#include "tools/solver/lower_bound.h"

#include <algorithm>

#include "tools/solver/packed_layer.h"

namespace solver {
namespace {

// The moves stack i needs for its own blocks; `staysAt` is set when its bottom run may stay
// (it can end as a full layer of one colour).
int StackTerm(const StackSpec& spec, const StackCell& c, bool* staysAt) {
  *staysAt = false;
  const int runs = packed::Runs(c.slots, c.count);
  const bool pastBroken = c.flags & StackCell::kPastNotCleared;
  const bool last = c.layer + 1 >= spec.LayerCount();
  const int later = spec.laterRunMoves[c.layer];
  switch (spec.kind) {
    case TubeType::Locker: return 0;  // the win test never looks at it
    case TubeType::Ice:
      if (runs > 1 || pastBroken || spec.laterBlocked[c.layer]) return kDeadEnd;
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

}  // namespace

int LowerBound(const SolverBoard& board, const SolverState& s) {
  int total = 0;
  int available[kColorCount] = {};
  // Capacities of the stacks whose bottom run of each colour may stay.
  uint8_t stayCaps[kColorCount][kMaxStacks];
  int stayCount[kColorCount] = {};
  for (int i = 0; i < board.StackCount(); ++i) {
    const StackSpec& spec = board.stacks[size_t(i)];
    const StackCell& c = s.cells[size_t(i)];
    bool stays = false;
    total += StackTerm(spec, c, &stays);
    if (total >= kDeadEnd) return kDeadEnd;
    for (int k = 0; k < c.count; ++k) ++available[packed::At(c.slots, k)];
    const auto& later = spec.laterColors[c.layer];
    for (int color = 0; color < kColorCount; ++color) available[color] += later[size_t(color)];
    if (stays) {
      const int color = packed::Bottom(c.slots, c.count);
      stayCaps[color][stayCount[color]++] = uint8_t(spec.capacity);
    }
  }
  for (int color = 0; color < kColorCount; ++color) {
    const int n = stayCount[color];
    if (n == 0) continue;
    uint8_t* caps = stayCaps[color];
    std::sort(caps, caps + n);
    int used = 0, stay = 0;
    while (stay < n && used + caps[stay] <= available[color]) used += caps[stay++];
    total += n - stay;
  }
  return total;
}

}  // namespace solver
