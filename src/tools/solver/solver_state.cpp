/*
 * Builds a starting position from the board's static description and plays moves on it in place. A
 * move asks PickUp what leaves the source and Accepts what the target takes; the smaller number
 * travels, and ApplyKnown or ApplyPlain carries it out. Blocks that fill the target with one
 * colour can lift curtains and leaves on other stacks and bring up the target's next layer, with
 * the win judged in between. The board is only read, so what play changes lies in the cells.
 */
#include "tools/solver/solver_state.h"

#include <algorithm>

#include "tools/solver/packed_layer.h"

namespace solver {

// Each stack starts on layer 0, so it must have a layer; SolverBoard::Build turns away a level
// with a layerless stack.
SolverState SolverState::Initial(const SolverBoard& board) {
  SolverState s;
  s.cells.resize(board.stacks.size());
  for (size_t i = 0; i < board.stacks.size(); ++i) {
    const StackSpec& stackInfo = board.stacks[i];
    StackCell& c = s.cells[i];
    c.slots = stackInfo.layers[0].slots;
    c.count = stackInfo.layers[0].count;
    // A Locker starts with as many locks as its capacity, and UseKey takes them off one by one.
    c.locks = stackInfo.IsLocker() ? uint8_t(stackInfo.capacity) : 0;
    if (stackInfo.kind == TubeType::Curtain) c.flags |= StackCell::kCurtainShown;
    if (stackInfo.leaves) c.flags |= StackCell::kLeavesShown;
  }
  return s;
}

int Rules::Required(const SolverState& s, int i) const {
  const StackCell& c = s.cells[size_t(i)];
  return board_.stacks[size_t(i)].layers[c.layer].required;
}

// Measures against the stack's whole capacity, whatever locks the cell still has.
bool Rules::SortedAndFull(const StackCell& c, const StackSpec& stackInfo) const {
  return c.count == stackInfo.capacity && packed::OneColor(c.slots, c.count);
}

// With capacity 4, no blocks or four of one colour is cleared, three of one colour is not. A
// single block in a one-slot stack is sorted and full, yet the count test keeps it from being
// cleared.
bool Rules::CurrentCleared(const StackCell& c, const StackSpec& stackInfo) const {
  return c.count == 0 || (c.count != 1 && SortedAndFull(c, stackInfo));
}

bool Rules::StackComplete(const SolverState& s, int i) const {
  const StackCell& c = s.cells[size_t(i)];
  const StackSpec& stackInfo = board_.stacks[size_t(i)];
  auto everyLayerCleared = [&] {
    // The flag answers for layers already left, whose blocks are gone from the cell; the cell
    // answers for the current one.
    return !(c.flags & StackCell::kPastNotCleared) && CurrentCleared(c, stackInfo) && stackInfo.clearedAfter[c.layer];
  };
  switch (stackInfo.kind) {
    case TubeType::Normal:
    case TubeType::Hidden: return c.count == 0 || everyLayerCleared();
    case TubeType::Storage:
    case TubeType::SpecialColorToSpawner:
    case TubeType::Spawner: return c.count == 0;
    case TubeType::Locker: return SortedAndFull(c, stackInfo) && stackInfo.capacity >= 3 && !stackInfo.lockerFrame;
    case TubeType::Reloader:
    case TubeType::SpecialColor:
    case TubeType::SpecialColorToStorage:
    case TubeType::Curtain:
    case TubeType::Ice: return everyLayerCleared();
  }
  return false;
}

// What the win asks of a stack, which differs from StackComplete for Lockers: they never hold up
// the win, even with blocks inside.
bool Rules::StackDone(const SolverState& s, int i) const {
  switch (board_.stacks[size_t(i)].kind) {
    case TubeType::Storage:
    case TubeType::Spawner: return s.cells[size_t(i)].count == 0;
    case TubeType::Locker: return true;
    default: return StackComplete(s, i);
  }
}

bool Rules::LevelWon(const SolverState& s) const {
  for (int i = 0; i < board_.StackCount(); ++i)
    if (!StackDone(s, i)) return false;
  return true;
}

int Rules::LocksLeft(const SolverState& s) const {
  int locks = 0;
  for (const StackCell& c : s.cells) locks += c.locks;
  return locks;
}

int Rules::PickUp(const SolverState& s, int i) const {
  const StackCell& c = s.cells[size_t(i)];
  const StackSpec& stackInfo = board_.stacks[size_t(i)];
  if (c.count == 0) return 0;
  // Blue, blue on top of red gives 2; a full stack of one colour gives 0, since it stays put.
  if (stackInfo.plain) return CurrentCleared(c, stackInfo) ? 0 : packed::TopRun(c.slots, c.count);
  if (c.flags & (StackCell::kCurtainShown | StackCell::kLeavesShown)) return 0;
  // Storage and the two spawner kinds are complete only when empty, which is ruled out above, so
  // this never holds back their blocks.
  if (stackInfo.kind == TubeType::Ice || StackComplete(s, i)) return 0;
  return packed::TopRun(c.slots, c.count);
}

Acceptance Rules::Accepts(const SolverState& s, int i) const {
  const StackCell& t = s.cells[size_t(i)];
  const StackSpec& stackInfo = board_.stacks[size_t(i)];
  if (stackInfo.plain) {
    if (t.count == 0) return {Acceptance::kAnyColor, int8_t(stackInfo.capacity)};
    return {int8_t(packed::Top(t.slots, t.count)), int8_t(stackInfo.capacity - t.count)};
  }
  // Refusal rests on the zero room, not on the colour: Movable takes the minimum with it and gets
  // 0.
  Acceptance none{Acceptance::kAnyColor, 0};
  int8_t only = Acceptance::kAnyColor;
  // An open curtain takes blocks at once, even under leaves that have not fallen yet.
  if (stackInfo.kind == TubeType::Curtain) {
    if (t.flags & StackCell::kCurtainShown) return none;
  } else {
    if (stackInfo.kind == TubeType::Spawner || (t.flags & StackCell::kLeavesShown)) return none;
    const bool colourStack = stackInfo.kind == TubeType::SpecialColor || stackInfo.kind == TubeType::SpecialColorToSpawner;
    const int required = Required(s, i);
    if (colourStack && required >= 0) only = int8_t(required);
  }
  const int capacity = Capacity(t, stackInfo);
  if (t.count > 0) {
    const int top = packed::Top(t.slots, t.count);
    // A block must match both the top and the colour the layer requires, so when those two differ
    // nothing fits.
    if (only != Acceptance::kAnyColor && only != top) return none;
    return {int8_t(top), int8_t(std::max(0, capacity - int(t.count)))};
  }
  // Asked of an empty stack only; while blocks remain, the same layer still takes their top
  // colour.
  if (stackInfo.kind == TubeType::SpecialColorToSpawner && Required(s, i) == kNoColor) return none;
  return {only, int8_t(capacity)};
}

// A run of three into room for two moves two and leaves one behind. Without the first test a stack
// could accept its own top colour.
int Rules::Movable(const SolverState& s, int from, int k, int color, int to) const {
  if (to == from || k <= 0) return 0;
  const Acceptance a = Accepts(s, to);
  return a.Takes(color) ? std::min(k, int(a.room)) : 0;
}

int Rules::MoveSize(const SolverState& s, int from, int to) const {
  const int k = PickUp(s, from);
  if (k == 0) return 0;
  const StackCell& c = s.cells[size_t(from)];
  return Movable(s, from, k, packed::Top(c.slots, c.count), to);
}

// Overwrites the blocks but leaves flags and locks alone, so kPastNotCleared outlives the layer it
// was set for.
void Rules::LoadLayer(StackCell& c, const StackSpec& stackInfo, int layer) const {
  c.layer = uint8_t(layer);
  c.slots = stackInfo.layers[size_t(layer)].slots;
  c.count = stackInfo.layers[size_t(layer)].count;
}

// Lifts curtains and leaves when the layer is finished, and returns whether another layer follows.
// It does not load that layer, because ApplyKnown must judge the win first.
bool Rules::FinishLayer(SolverState& s, int i, MoveOutcome& out) const {
  StackCell& c = s.cells[size_t(i)];
  const StackSpec& stackInfo = board_.stacks[size_t(i)];
  switch (stackInfo.kind) {
    case TubeType::Storage: return false;
    case TubeType::Locker:
      if (stackInfo.capacity < 3 || stackInfo.lockerFrame) return false;
      break;
    case TubeType::SpecialColorToStorage:
      // Without a required colour, filling does not finish the layer; the stack moves on only by
      // being emptied, in ApplyKnown.
      if (Required(s, i) < 0) return false;
      break;
    default: break;
  }
  if (!SortedAndFull(c, stackInfo)) return false;
  const int color = packed::Bottom(c.slots, c.count);
  for (int j = 0; board_.hasCurtains && j < board_.StackCount(); ++j) {
    StackCell& other = s.cells[size_t(j)];
    if ((other.flags & StackCell::kCurtainShown) && board_.stacks[size_t(j)].curtainColor == color) {
      other.flags &= uint8_t(~StackCell::kCurtainShown);
      out.changed |= uint64_t(1) << j;
      out.sideEffects = true;
    }
  }
  for (int j : stackInfo.leafTargets) {
    StackCell& other = s.cells[size_t(j)];
    if (other.flags & StackCell::kLeavesShown) {
      other.flags &= uint8_t(~StackCell::kLeavesShown);
      out.changed |= uint64_t(1) << j;
      out.sideEffects = true;
    }
  }
  return c.layer + 1 < stackInfo.LayerCount();
}

MoveOutcome Rules::Apply(SolverState& s, int from, int to) const {
  const int k = PickUp(s, from);
  if (k == 0) return {};
  const StackCell& src = s.cells[size_t(from)];
  const int color = packed::Top(src.slots, src.count);
  const int n = Movable(s, from, k, color, to);
  if (n == 0) return {};
  return ApplyKnown(s, from, to, n, color);
}

// Checks nothing: n and color must be what PickUp and Movable give for this very position, as
// Apply ensures.
MoveOutcome Rules::ApplyKnown(SolverState& s, int from, int to, int n, int color) const {
  if (board_.allPlain) return ApplyPlain(s, from, to, n, color);
  MoveOutcome out;
  StackCell& src = s.cells[size_t(from)];
  out.blocks = n;
  // One bit per stack, so indices must stay below 64; a move from 2 to 5 sets bits 2 and 5, which
  // is 36.
  out.changed = (uint64_t(1) << from) | (uint64_t(1) << to);

  const StackSpec& srcSpec = board_.stacks[size_t(from)];
  src.slots = packed::Pop(src.slots, src.count, n);
  src.count = uint8_t(src.count - n);
  const bool emptiedSupply = srcSpec.kind == TubeType::Spawner || srcSpec.kind == TubeType::SpecialColorToSpawner ||
                             srcSpec.kind == TubeType::SpecialColorToStorage;
  // Done before the win test, so a source whose next layer brings blocks is judged with those
  // blocks.
  if (src.count == 0 && emptiedSupply && src.layer + 1 < srcSpec.LayerCount()) {
    LoadLayer(src, srcSpec, src.layer + 1);
    out.sideEffects = true;
  }

  StackCell& dst = s.cells[size_t(to)];
  dst.slots = packed::Push(dst.slots, dst.count, color, n);
  dst.count = uint8_t(dst.count + n);
  const bool advance = FinishLayer(s, to, out);
  // The game tests for the win as soon as the blocks have landed, while the finished
  // layer is still the current one. The two stacks of the move are the likeliest to fail.
  out.won = StackDone(s, to) && StackDone(s, from) && LevelWon(s);
  if (advance) {
    const StackSpec& dstSpec = board_.stacks[size_t(to)];
    // Happens with one-slot stacks, where a single block finishes a layer without clearing it. It
    // must be noted before LoadLayer overwrites the block.
    if (!CurrentCleared(dst, dstSpec)) dst.flags |= StackCell::kPastNotCleared;
    LoadLayer(dst, dstSpec, dst.layer + 1);
    out.sideEffects = true;
  }
  return out;
}

// On a board of plain stacks nothing happens beyond the blocks changing stacks; the level
// is won when every stack is empty or a full layer of one colour (of two blocks at least).
MoveOutcome Rules::ApplyPlain(SolverState& s, int from, int to, int n, int color) const {
  MoveOutcome out;
  out.blocks = n;
  out.changed = (uint64_t(1) << from) | (uint64_t(1) << to);
  StackCell& src = s.cells[size_t(from)];
  src.slots = packed::Pop(src.slots, src.count, n);
  src.count = uint8_t(src.count - n);
  StackCell& dst = s.cells[size_t(to)];
  dst.slots = packed::Push(dst.slots, dst.count, color, n);
  dst.count = uint8_t(dst.count + n);
  auto done = [&](const StackCell& c, int i) {
    return c.count == 0 || (c.count != 1 && c.count == board_.stacks[size_t(i)].capacity && packed::OneColor(c.slots, c.count));
  };
  // Testing the two changed stacks first spares the full scan when either is unfinished.
  if (!done(dst, to) || !done(src, from)) return out;
  for (int i = 0; i < board_.StackCount(); ++i)
    if (!done(s.cells[size_t(i)], i)) return out;
  out.won = true;
  return out;
}

// Opens one lock on the first Locker that has any left and returns its index; -1 means no lock was
// left and the position is unchanged.
int Rules::UseKey(SolverState& s) const {
  for (int i = 0; i < board_.StackCount(); ++i) {
    StackCell& c = s.cells[size_t(i)];
    if (board_.stacks[size_t(i)].IsLocker() && c.locks > 0) {
      --c.locks;
      return i;
    }
  }
  return -1;
}

}  // namespace solver
