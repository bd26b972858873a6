#include "tools/solver/move_generator.h"

#include <algorithm>
#include <bit>

#include "tools/solver/packed_layer.h"

namespace solver {

MoveGenerator::MoveGenerator(const Rules& r, int keys)
    : rules(r), keysAllowed(keys), locksAtStart(r.LocksLeft(SolverState::Initial(r.Board()))) {
  const SolverBoard& board = r.Board();
  for (int i = 0; i < board.StackCount(); ++i) {
    capacity_[i] = int8_t(board.stacks[size_t(i)].capacity);
    class_[i] = uint8_t(board.stacks[size_t(i)].symmetryClass);
  }
}

// As PlainView reads the board, in one pass: empty stacks of a class already met are left
// out as destinations.
void MoveGenerator::GeneratePlain(const SolverState& s, std::vector<SolverMove>* out) const {
  const int n = rules.Board().StackCount();
  uint64_t takesAny = 0, emptyClasses = 0;
  uint64_t takes[kColorCount] = {};
  int8_t room[kMaxStacks], run[kMaxStacks], top[kMaxStacks];
  for (int i = 0; i < n; ++i) {
    const StackCell& c = s.cells[size_t(i)];
    room[i] = int8_t(capacity_[i] - c.count);
    if (c.count == 0) {
      run[i] = 0;
      const uint64_t cls = uint64_t(1) << class_[i];
      if (!(emptyClasses & cls)) {
        emptyClasses |= cls;
        takesAny |= uint64_t(1) << i;
      }
      continue;
    }
    top[i] = int8_t(packed::Top(c.slots, c.count));
    run[i] = int8_t(packed::TopRun(c.slots, c.count));
    if (room[i] == 0 && run[i] == c.count && c.count != 1) run[i] = 0;  // done: sorted and full
    if (room[i] > 0) takes[top[i]] |= uint64_t(1) << i;
  }
  out->clear();
  for (int from = 0; from < n; ++from) {
    if (run[from] == 0) continue;
    for (uint64_t dest = (takes[top[from]] | takesAny) & ~(uint64_t(1) << from); dest; dest &= dest - 1) {
      const int to = std::countr_zero(dest);
      out->push_back({int8_t(from), int8_t(to), uint8_t(std::min(run[from], room[to])), top[from]});
    }
  }
}

namespace {

// A board of plain stacks read straight off the cells: a full stack of one colour is done
// and never picked up, any other stack gives its top run, and a stack takes blocks of its
// top colour (of any colour when empty) up to its room.
struct PlainView {
  uint64_t takesAny = 0;
  uint64_t takes[kColorCount] = {};
  int takers[kColorCount] = {};  // stacks in `takes`, counted as they are added
  int anyTakers = 0;
  int8_t room[kMaxStacks];
  int8_t run[kMaxStacks];
  int8_t top[kMaxStacks];

  PlainView(const SolverBoard& board, const SolverState& s) {
    int firstEmpty[kMaxStacks];
    int empties = 0;
    for (int i = 0; i < board.StackCount(); ++i) {
      const StackCell& c = s.cells[size_t(i)];
      const StackInfo& stackInfo = board.stacks[size_t(i)];
      room[i] = int8_t(stackInfo.capacity - c.count);
      if (c.count == 0) {
        run[i] = 0;
        // An empty stack like an earlier empty one (same class) leads to the same boards.
        bool twin = false;
        for (int e = 0; e < empties && !twin; ++e)
          twin = board.stacks[size_t(firstEmpty[e])].symmetryClass == stackInfo.symmetryClass;
        if (!twin) {
          firstEmpty[empties++] = i;
          takesAny |= uint64_t(1) << i;
          ++anyTakers;
        }
        continue;
      }
      top[i] = int8_t(packed::Top(c.slots, c.count));
      run[i] = int8_t(packed::TopRun(c.slots, c.count));
      if (room[i] == 0 && run[i] == c.count && c.count != 1) run[i] = 0;  // done: sorted and full
      if (room[i] > 0) {
        takes[top[i]] |= uint64_t(1) << i;
        ++takers[top[i]];
      }
    }
  }

  // Destinations(from) counted without looking at them: a stack with room takes its own
  // top colour, and a move onto itself is none.
  int DestinationCount(int from) const {
    return run[from] == 0 ? 0 : takers[top[from]] + anyTakers - (room[from] > 0 ? 1 : 0);
  }

  uint64_t Destinations(int from) const {
    return run[from] == 0 ? 0 : (takes[top[from]] | takesAny) & ~(uint64_t(1) << from);
  }
};

}  // namespace

void MoveGenerator::Generate(const SolverState& s, std::vector<SolverMove>* out) const {
  out->clear();
  const SolverBoard& board = rules.Board();
  if (board.allPlain) {
    GeneratePlain(s, out);
    return;
  }
  const int n = board.StackCount();
  // A twin is an empty stack like an earlier empty stack of its class: moving into either
  // gives the same board up to their order, so only the first is tried. (Full stacks alike
  // are too rare to look for.)
  uint64_t twins = 0;
  int firstEmpty[kMaxStacks];
  int empties = 0;
  for (int i = 0; i < n; ++i) {
    const StackCell& c = s.cells[size_t(i)];
    if (c.count != 0) continue;
    const int cls = board.stacks[size_t(i)].symmetryClass;
    bool twin = false;
    for (int e = 0; e < empties && !twin; ++e) {
      const int j = firstEmpty[e];
      twin = board.stacks[size_t(j)].symmetryClass == cls && s.cells[size_t(j)] == c;
    }
    if (twin)
      twins |= uint64_t(1) << i;
    else
      firstEmpty[empties++] = i;
  }
  // Who takes which colour.
  uint64_t takesAny = 0;
  uint64_t takes[kColorCount] = {};
  int8_t room[kMaxStacks];
  for (int i = 0; i < n; ++i) {
    const Acceptance a = rules.Accepts(s, i);
    room[i] = a.room;
    if (a.room <= 0) continue;
    if (a.color == Acceptance::kAnyColor)
      takesAny |= uint64_t(1) << i;
    else
      takes[a.color] |= uint64_t(1) << i;
  }
  for (int from = 0; from < n; ++from) {
    const int k = rules.PickUp(s, from);
    if (k == 0) continue;
    const StackCell& c = s.cells[size_t(from)];
    const int color = packed::Top(c.slots, c.count);
    uint64_t dest = (takes[color] | takesAny) & ~twins & ~(uint64_t(1) << from);
    while (dest) {
      const int to = std::countr_zero(dest);
      dest &= dest - 1;
      out->push_back({int8_t(from), int8_t(to), uint8_t(std::min(k, int(room[to]))), int8_t(color)});
    }
  }
  if (keysAllowed > 0 && KeysUsed(s) < keysAllowed && rules.LocksLeft(s) > 0) out->push_back({});
}

int MoveGenerator::Count(const SolverState& s, std::vector<SolverMove>* scratch) const {
  const SolverBoard& board = rules.Board();
  if (!board.allPlain) {
    Generate(s, scratch);
    return int(scratch->size());
  }
  const PlainView view(board, s);
  int count = 0;
  for (int from = 0; from < board.StackCount(); ++from) count += view.DestinationCount(from);
  return count;
}

void PlainMoveCounter::Add(const SolverBoard& board, const StackCell& c, int i, int sign, Figures& f) {
  const StackInfo& stackInfo = board.stacks[size_t(i)];
  if (c.count == 0) {
    int& empties = emptyOfClass_[stackInfo.symmetryClass];
    if (sign > 0 && empties++ == 0) ++f.emptyKinds;
    if (sign < 0 && --empties == 0) --f.emptyKinds;
    return;
  }
  const int top = packed::Top(c.slots, c.count);
  const bool room = c.count < stackInfo.capacity;
  const bool done = !room && c.count != 1 && packed::OneColor(c.slots, c.count);
  if (room) f.take[top] += sign;
  if (done) return;
  f.pick[top] += sign;
  f.pickers += sign;
  if (room) f.pickersWithRoom += sign;
}

int PlainMoveCounter::CountOf(const Figures& f) {
  int count = f.pickers * f.emptyKinds - f.pickersWithRoom;
  for (int color = 0; color < kColorCount; ++color) count += f.pick[color] * f.take[color];
  return count;
}

void PlainMoveCounter::Reset(const SolverBoard& board, const SolverState& s) {
  figures_ = {};
  std::fill(emptyOfClass_, emptyOfClass_ + kMaxStacks, 0);
  for (int i = 0; i < board.StackCount(); ++i) Add(board, s.cells[size_t(i)], i, 1, figures_);
}

int PlainMoveCounter::Count() const { return CountOf(figures_); }

int PlainMoveCounter::CountAfter(const SolverBoard& board, const SolverState& parent, const SolverState& child,
                                 uint64_t changed) {
  Figures f = figures_;
  for (uint64_t left = changed; left; left &= left - 1) {
    const int i = std::countr_zero(left);
    Add(board, parent.cells[size_t(i)], i, -1, f);
    Add(board, child.cells[size_t(i)], i, 1, f);
  }
  const int count = CountOf(f);
  // The empty stacks by class back as they were.
  for (uint64_t left = changed; left; left &= left - 1) {
    const int i = std::countr_zero(left);
    const int cls = board.stacks[size_t(i)].symmetryClass;
    emptyOfClass_[cls] += (parent.cells[size_t(i)].count == 0) - (child.cells[size_t(i)].count == 0);
  }
  return count;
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
  if (move.blocks > 0) return rules.ApplyKnown(s, move.from, move.to, move.blocks, move.color);
  MoveOutcome out = rules.Apply(s, move.from, move.to);
  move.blocks = uint8_t(out.blocks);
  return out;
}

}  // namespace solver
