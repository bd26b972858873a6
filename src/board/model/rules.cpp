/*
 * Plays the rules of the board on Board values, with the level's fixed facts read from info_.
 * PickUp says what leaves a stack and Accepts what a stack takes; Movable sets a run against that
 * room, and Tap, MoveSize and Apply build on them. A move goes through ApplyKnown into Play:
 * blocks leave, AfterTakeOut settles the source, blocks land, FinishLayer settles the target, the
 * win test runs, and only then does a finished layer give way to the next. Undo puts the two
 * recorded cells back but keeps what has been opened or uncovered since.
 */
#include "board/model/rules.h"

#include <algorithm>
#include <bit>

#include "board/model/packed_layer.h"

namespace board {
namespace {

// Slot of the highest set bit: 0b0101 has bit width 3 and gives slot 2; an empty mask gives -1.
int HighestCovered(uint16_t covered) { return std::bit_width(unsigned(covered)) - 1; }

// The top run as far as the covers let it go: a pick-up stops at the first covered block.
int UncoveredTopRun(const StackCell& c) {
  const int run = packed::TopRun(c.slots, c.count);
  if (!c.covered) return run;
  // With 5 blocks and the highest cover on slot 2, two blocks lie above it, so a run of 3 is cut
  // to 2. The max leaves one block to pick up when the top itself is covered, where 5 - 1 - 4 is
  // 0.
  return std::min(run, std::max(1, c.count - 1 - HighestCovered(c.covered)));
}

void Push(Events* events, const Event& e) {
  if (events) events->push_back(e);
}

}  // namespace

bool EmptiesToNextLayer(TubeType kind) {
  return kind == TubeType::Spawner || kind == TubeType::SpecialColorToSpawner || kind == TubeType::SpecialColorToStorage;
}

Completion CompletionOf(TubeType kind) {
  switch (kind) {
    case TubeType::Normal:
    case TubeType::Hidden: return Completion::EmptyOrEveryLayerCleared;
    case TubeType::Storage:
    case TubeType::SpecialColorToSpawner:
    case TubeType::Spawner: return Completion::Empty;
    case TubeType::Locker: return Completion::SortedAndFull;
    case TubeType::Reloader:
    case TubeType::SpecialColor:
    case TubeType::SpecialColorToStorage:
    case TubeType::Curtain:
    case TubeType::Ice: break;
  }
  return Completion::EveryLayerCleared;
}

int Rules::Required(const Board& s, int i) const {
  const StackCell& c = s.cells[size_t(i)];
  return info_.stacks[size_t(i)].layers[c.layer].required;
}

int Rules::OnlyColor(const Board& s, int i) const {
  const TubeType kind = info_.stacks[size_t(i)].kind;
  const bool colourStack = kind == TubeType::SpecialColor || kind == TubeType::SpecialColorToSpawner;
  // SpecialColorToStorage is not among them: its required colour matters to FinishLayer but does
  // not limit what the stack takes.
  return colourStack ? Required(s, i) : kNoColor;
}

bool Rules::StackComplete(const Board& s, int i) const {
  const StackCell& c = s.cells[size_t(i)];
  const StackInfo& stackInfo = info_.stacks[size_t(i)];
  auto everyLayerCleared = [&] {
    // The cell holds just the current layer, so earlier ones are known only through the flag Play
    // sets when it leaves a layer uncleared.
    return !(c.flags & StackCell::kPastNotCleared) && CurrentCleared(c, stackInfo) && stackInfo.clearedAfter[c.layer];
  };
  switch (CompletionOf(stackInfo.kind)) {
    case Completion::EmptyOrEveryLayerCleared: return c.count == 0 || everyLayerCleared();
    case Completion::Empty: return c.count == 0;
    case Completion::SortedAndFull:
      // The size and frame conditions match those in FinishLayer, so a Locker is complete only
      // where its layer can also finish.
      return SortedAndFull(c, stackInfo) && stackInfo.capacity >= 3 && !stackInfo.lockerFrame;
    case Completion::EveryLayerCleared: return everyLayerCleared();
  }
  return false;
}

bool Rules::LevelWon(const Board& s) const {
  for (int i = 0; i < info_.StackCount(); ++i)
    if (!StackDone(s, i)) return false;
  return true;
}

int Rules::LocksLeft(const Board& s) const {
  int locks = 0;
  for (const StackCell& c : s.cells) locks += c.locks;
  return locks;
}

int Rules::PickUp(const Board& s, int i, TapReaction* reaction) const {
  const StackCell& c = s.cells[size_t(i)];
  const StackInfo& stackInfo = info_.stacks[size_t(i)];
  if (c.count == 0) return 0;
  // A plain stack skips the curtain, leaves and kind tests below. Once cleared it gives nothing
  // back, but the lone block of a one-slot stack does not count as cleared and can still be picked
  // up.
  if (stackInfo.plain) return CurrentCleared(c, stackInfo) ? 0 : UncoveredTopRun(c);
  if (c.CurtainShown()) return 0;
  if (c.LeavesShown()) {
    if (reaction) *reaction = TapReaction::LeavesShake;
    return 0;
  }
  if (stackInfo.kind == TubeType::Ice) {
    if (reaction) *reaction = TapReaction::Snow;
    return 0;
  }
  if (StackComplete(s, i)) return 0;
  return UncoveredTopRun(c);
}

Selection Rules::PickUpRun(const Board& s, int i) const {
  const int k = PickUp(s, i);
  if (k == 0) return {};
  const StackCell& c = s.cells[size_t(i)];
  return {int8_t(i), uint8_t(k), int8_t(packed::Top(c.slots, c.count))};
}

Acceptance Rules::Accepts(const Board& s, int i) const {
  const StackCell& t = s.cells[size_t(i)];
  const StackInfo& stackInfo = info_.stacks[size_t(i)];
  if (stackInfo.plain) {
    // An empty stack takes any colour up to its capacity; otherwise the top colour decides, and 3
    // blocks in 4 slots leave room for 1.
    if (t.count == 0) return {Acceptance::kAnyColor, int8_t(stackInfo.capacity)};
    return {int8_t(packed::Top(t.slots, t.count)), int8_t(stackInfo.capacity - t.count)};
  }
  const Acceptance none{Acceptance::kAnyColor, 0};
  // A shown curtain and leaves that have not fallen both keep blocks out, the one whether
  // or not the other has gone.
  if (stackInfo.layerless || stackInfo.kind == TubeType::Spawner || t.CurtainShown() || t.LeavesShown()) return none;
  const int only = OnlyColor(s, i);
  const int capacity = Capacity(t, stackInfo);
  if (t.count > 0) {
    const int top = packed::Top(t.slots, t.count);
    // A colour stack whose top is some other colour takes nothing, not even more of that top
    // colour.
    if (only != kNoColor && only != top) return none;
    // Locks can leave fewer usable slots than there are blocks: 5 slots, 3 locks and 3 blocks give
    // 2 - 3, which is raised to 0.
    return {int8_t(top), int8_t(std::max(0, capacity - int(t.count)))};
  }
  if (stackInfo.kind == TubeType::SpecialColorToSpawner && Required(s, i) == kNoColor) return none;
  // For a stack that asks for no colour, only is kNoColor; this relies on kNoColor having the same
  // value as Acceptance::kAnyColor, so that the stack comes out as taking any colour.
  return {int8_t(only), int8_t(capacity)};
}

int Rules::Movable(const Board& s, int from, int k, int color, int to) const {
  if (to == from || k <= 0) return 0;
  const Acceptance a = Accepts(s, to);
  // A run of 3 meeting room for 2 moves 2; the third block stays on its stack.
  return a.Takes(color) ? std::min(k, int(a.room)) : 0;
}

int Rules::MoveSize(const Board& s, int from, int to) const {
  const int k = PickUp(s, from);
  if (k == 0) return 0;
  const StackCell& c = s.cells[size_t(from)];
  return Movable(s, from, k, packed::Top(c.slots, c.count), to);
}

// The order of the tests decides the result. With nothing held the tap can only pick up. Otherwise
// dropping back is the default, and the curtain, Spawner, leaves and colour tests settle their own
// cases before Movable is asked, since a bare 0 from it could not tell them apart.
TapOutcome Rules::Tap(const Board& s, const Selection& held, int tapped) const {
  TapOutcome out;
  auto pickUpTapped = [&] {
    const int k = PickUp(s, tapped, &out.reaction);
    if (k > 0) out.picked = PickUpRun(s, tapped);
  };
  if (held.Empty()) {
    pickUpTapped();
    return out;
  }
  out.run = TapOutcome::Run::DroppedBack;
  // A second tap on the run's own stack puts it back without picking it up again.
  if (tapped == held.from) return out;
  const StackCell& t = s.cells[size_t(tapped)];
  if (t.CurtainShown()) {
    out.run = TapOutcome::Run::Kept;
    return out;
  }
  if (info_.stacks[size_t(tapped)].kind == TubeType::Spawner) {
    // A Spawner takes no blocks, so one tap drops the held run back and picks up the Spawner's
    // own.
    pickUpTapped();
    return out;
  }
  if (t.LeavesShown()) {
    out.run = TapOutcome::Run::Kept;
    out.reaction = TapReaction::LeavesShake;
    return out;
  }
  // A colour stack turns another colour away without offering its own run.
  const int only = OnlyColor(s, tapped);
  if (only != kNoColor && only != held.color) return out;
  const int n = Movable(s, held.from, held.count, held.color, tapped);
  if (n <= 0) {
    // Nothing fits here, so the selection switches: the held run drops back and this stack's run,
    // if it gives one, becomes the picked one.
    pickUpTapped();
    return out;
  }
  out.run = TapOutcome::Run::Moves;
  out.moves = n;
  return out;
}

void Rules::LoadLayer(Board& s, int i, int layer) const {
  StackCell& c = s.cells[size_t(i)];
  const LayerInfo& l = info_.stacks[size_t(i)].layers[size_t(layer)];
  // Locks and flags belong to the stack rather than to a layer, so they are left as they are.
  c.layer = uint8_t(layer);
  c.slots = l.slots;
  c.count = l.count;
  c.covered = l.covered;
  // The AND can only take covers away: 0b0110 in the level with 0b0010 remembered loads as 0b0010.
  for (const SeenCovers& seen : s.seenCovers)
    if (seen.stack == i && seen.layer == layer) c.covered &= seen.covered;
}

template <bool kEvents>
void Rules::Uncover(StackCell& c, int i, int slot, bool withEffect, Events* events) const {
  c.covered = uint16_t(c.covered & ~(1u << slot));
  if constexpr (kEvents) {
    Event e{EventKind::CoverRemoved, int8_t(i)};
    e.slot = int8_t(slot);
    e.withEffect = withEffect;
    e.color = int8_t(packed::At(c.slots, slot));
    // The true instantiation uses the list without a test, so events must not be null there; only
    // the false one may be given nullptr.
    events->push_back(e);
  }
}

template <bool kEvents>
void Rules::AfterTakeOut(Board& s, int i, MoveOutcome& out, Events* events) const {
  StackCell& c = s.cells[size_t(i)];
  const StackInfo& stackInfo = info_.stacks[size_t(i)];
  // A covered top comes off with the blocks of its colour right under it.
  if (c.covered && c.count > 0 && c.Covered(c.count - 1)) {
    const int color = packed::Top(c.slots, c.count);
    // The walk passes over uncovered blocks of the colour and stops at the first other colour:
    // with colours 2, 5, 5 from the bottom and covers on slots 1 and 2, both covers come off and
    // slot 0 is not reached.
    for (int k = c.count - 1; k >= 0 && packed::At(c.slots, k) == color; --k)
      if (c.Covered(k)) Uncover<kEvents>(c, i, k, false, events);
  }
  if (c.count != 0 || !EmptiesToNextLayer(stackInfo.kind)) return;
  if (c.layer + 1 < stackInfo.LayerCount()) {
    // An emptied layer counts as cleared, so kPastNotCleared need not be set here as it may be in
    // Play.
    LoadLayer(s, i, c.layer + 1);
    out.sideEffects = true;
    if constexpr (kEvents) {
      Event e{EventKind::LayerAdvanced, int8_t(i)};
      e.layer = int8_t(c.layer);
      events->push_back(e);
    }
  } else if (stackInfo.kind != TubeType::SpecialColorToStorage) {
    if constexpr (kEvents) events->push_back({EventKind::SupplySpent, int8_t(i)});
  }
}

template <bool kEvents>
bool Rules::FinishLayer(Board& s, int i, MoveOutcome& out, Events* events) const {
  StackCell& c = s.cells[size_t(i)];
  const StackInfo& stackInfo = info_.stacks[size_t(i)];
  // Some stacks can be full of one colour without that finishing the layer. Returning early for
  // them also keeps curtains and leaves as they are and reports no LayerSorted.
  switch (stackInfo.kind) {
    case TubeType::Storage: return false;
    case TubeType::Locker:
      if (stackInfo.capacity < 3 || stackInfo.lockerFrame) return false;
      break;
    case TubeType::SpecialColorToStorage:
      if (Required(s, i) < 0) return false;
      break;
    default: break;
  }
  if (!SortedAndFull(c, stackInfo)) return false;
  const int color = packed::Bottom(c.slots, c.count);
  if constexpr (kEvents) {
    Event e{EventKind::LayerSorted, int8_t(i)};
    e.layer = int8_t(c.layer);
    e.color = int8_t(color);
    events->push_back(e);
  }
  // Curtains open by colour anywhere on the board, while leaves fall only on the stacks listed in
  // leafTargets. With hasCurtains in the condition, a level without curtains skips the scan.
  for (int j = 0; info_.hasCurtains && j < info_.StackCount(); ++j) {
    StackCell& other = s.cells[size_t(j)];
    if (other.CurtainShown() && info_.stacks[size_t(j)].curtainColor == color) {
      other.flags &= uint8_t(~StackCell::kCurtainShown);
      out.changed |= uint64_t(1) << j;
      out.sideEffects = true;
      if constexpr (kEvents) {
        Event e{EventKind::CurtainOpened, int8_t(j)};
        e.color = int8_t(color);
        events->push_back(e);
      }
    }
  }
  for (int j : stackInfo.leafTargets) {
    StackCell& other = s.cells[size_t(j)];
    if (other.LeavesShown()) {
      other.flags &= uint8_t(~StackCell::kLeavesShown);
      out.changed |= uint64_t(1) << j;
      out.sideEffects = true;
      if constexpr (kEvents) events->push_back({EventKind::LeavesFell, int8_t(j), int8_t(i)});
    }
  }
  return c.layer + 1 < stackInfo.LayerCount();
}

MoveOutcome Rules::Apply(Board& s, int from, int to, Events* events, UndoRecord* undo) const {
  // Both zero tests come before ApplyKnown, so a move that carries nothing leaves the board, the
  // event list and the undo record untouched.
  const int k = PickUp(s, from);
  if (k == 0) return {};
  const StackCell& src = s.cells[size_t(from)];
  const int color = packed::Top(src.slots, src.count);
  const int n = Movable(s, from, k, color, to);
  if (n == 0) return {};
  return ApplyKnown(s, from, to, n, color, events, undo);
}

// Checks none of its arguments: from and to must differ, and n must be within both the source's
// run and the target's room, as Movable works it out. Pop and Push would otherwise corrupt the
// slots.
MoveOutcome Rules::ApplyKnown(Board& s, int from, int to, int n, int color, Events* events, UndoRecord* undo) const {
  // The cells are copied before Play touches them, because Undo needs the layer, blocks and covers
  // from before the move.
  if (undo) *undo = {int8_t(from), int8_t(to), uint8_t(n), int8_t(color), s.cells[size_t(from)], s.cells[size_t(to)]};
  // Compiled twice: without an event list the reporting is not there at all.
  return events ? Play<true>(s, from, to, n, color, events) : Play<false>(s, from, to, n, color, nullptr);
}

template <bool kEvents>
MoveOutcome Rules::Play(Board& s, int from, int to, int n, int color, Events* events) const {
  bool fromWasComplete = false, toWasComplete = false;
  if constexpr (kEvents) {
    // Taken before the blocks leave, so that Report can announce a stack only when this move is
    // what completed it.
    fromWasComplete = StackComplete(s, from);
    toWasComplete = StackComplete(s, to);
    Event e{EventKind::BlocksMoved, int8_t(from), int8_t(to), uint8_t(n), int8_t(color)};
    events->push_back(e);
  }
  MoveOutcome out;
  out.blocks = n;
  // One bit a stack in a 64-bit word, so stack numbers must stay below 64; a move from 3 to 7
  // gives 0x88.
  out.changed = (uint64_t(1) << from) | (uint64_t(1) << to);
  StackCell& src = s.cells[size_t(from)];
  // Pop and Push work from the old count, so each runs before its count changes: popping 2 of 5
  // blocks keeps slots 0 to 2.
  src.slots = packed::Pop(src.slots, src.count, n);
  src.count = uint8_t(src.count - n);
  StackCell& dst = s.cells[size_t(to)];
  // On a board of plain stacks nothing happens beyond the blocks changing stacks (and
  // covers coming off).
  if (info_.allPlain) {
    if (src.covered) AfterTakeOut<kEvents>(s, from, out, events);
    dst.slots = packed::Push(dst.slots, dst.count, color, n);
    dst.count = uint8_t(dst.count + n);
    // A plain stack's finished layer sets nothing off and never advances, but whoever shows
    // the board still plays its transition.
    if constexpr (kEvents) FinishLayer<kEvents>(s, to, out, events);
    out.won = StackDone(s, to) && StackDone(s, from) && LevelWon(s);
    if constexpr (kEvents) Report(events, s, from, to, fromWasComplete, toWasComplete, out);
    return out;
  }
  // AfterTakeOut has work in just these two cases: a cover remains on the source, or a supply has
  // run empty.
  if (src.covered || (src.count == 0 && EmptiesToNextLayer(info_.stacks[size_t(from)].kind)))
    AfterTakeOut<kEvents>(s, from, out, events);
  dst.slots = packed::Push(dst.slots, dst.count, color, n);
  dst.count = uint8_t(dst.count + n);
  const bool advance = FinishLayer<kEvents>(s, to, out, events);
  // The win test runs as soon as the blocks have landed, while the finished layer is still
  // the current one. The two stacks of the move are the likeliest to fail.
  out.won = StackDone(s, to) && StackDone(s, from) && LevelWon(s);
  if constexpr (kEvents) Report(events, s, from, to, fromWasComplete, toWasComplete, out);
  if (advance) {
    const StackInfo& dstInfo = info_.stacks[size_t(to)];
    // Must come before LoadLayer, while dst still holds the finished layer. That layer is sorted
    // and full, so it fails CurrentCleared only when it is a single block in a one-slot stack.
    if (!CurrentCleared(dst, dstInfo)) dst.flags |= StackCell::kPastNotCleared;
    LoadLayer(s, to, dst.layer + 1);
    out.sideEffects = true;
    if constexpr (kEvents) {
      Event e{EventKind::LayerAdvanced, int8_t(to)};
      // dst refers to the cell LoadLayer has just rewritten, so this is already the new layer.
      e.layer = int8_t(dst.layer);
      e.bySorting = true;
      events->push_back(e);
    }
  }
  return out;
}

void Rules::Report(Events* events, const Board& s, int from, int to, bool fromWasComplete, bool toWasComplete,
                   const MoveOutcome& out) const {
  if (!fromWasComplete && StackComplete(s, from)) events->push_back({EventKind::StackCompleted, int8_t(from)});
  if (!toWasComplete && StackComplete(s, to)) events->push_back({EventKind::StackCompleted, int8_t(to)});
  if (out.won) events->push_back({EventKind::LevelWon});
}

void Rules::RememberCovers(Board& s, int i, const StackCell& leaving) const {
  // One entry is kept for each stack and layer. Later visits narrow it, so a cover once seen off
  // does not return.
  for (SeenCovers& seen : s.seenCovers)
    if (seen.stack == i && seen.layer == leaving.layer) {
      seen.covered &= leaving.covered;
      return;
    }
  s.seenCovers.push_back({int8_t(i), leaving.layer, leaving.covered});
}

void Rules::Undo(Board& s, const UndoRecord& undo, Events* events) const {
  // Reported as an ordinary move in the opposite direction, with undo.to as the source.
  Push(events, {EventKind::BlocksMoved, undo.to, undo.from, undo.blocks, undo.color});
  auto restore = [&](int i, const StackCell& before) {
    StackCell& now = s.cells[size_t(i)];
    StackCell back = before;
    back.locks = now.locks;
    // kPastNotCleared speaks of the layers already passed, so it goes back with the layer; the
    // other flags, curtain and leaves among them, keep their present value.
    back.flags = uint8_t((before.flags & StackCell::kPastNotCleared) | (now.flags & ~StackCell::kPastNotCleared));
    // In the same layer covers only ever came off since; a layer left behind was not touched.
    if (before.layer == now.layer) back.covered = uint16_t(before.covered & now.covered);
    const bool rewound = before.layer != now.layer;
    // The layer undo leaves keeps what came off there (by the Hidden booster, or by a move
    // out of it since taken back) for when it comes up again.
    if (rewound && now.covered != info_.stacks[size_t(i)].layers[now.layer].covered) RememberCovers(s, i, now);
    // Written last, because now refers to this very cell and the steps above compare against its
    // present state.
    s.cells[size_t(i)] = back;
    if (rewound && events) {
      Event e{EventKind::LayerRewound, int8_t(i)};
      e.layer = int8_t(back.layer);
      events->push_back(e);
    }
  };
  restore(undo.to, undo.toBefore);
  restore(undo.from, undo.fromBefore);
}

int Rules::UseKey(Board& s, Events* events) const {
  for (int i = 0; i < info_.StackCount(); ++i) {
    StackCell& c = s.cells[size_t(i)];
    const StackInfo& stackInfo = info_.stacks[size_t(i)];
    if (stackInfo.IsLocker() && c.locks > 0) {
      if (events) {
        Event e{EventKind::LockOpened, int8_t(i)};
        // Locks fill a stack from the top, so the lowest locked slot is capacity - locks: 5 slots
        // with 2 locks open slot 3. It has to be read before the count drops.
        e.slot = int8_t(stackInfo.capacity - c.locks);
        events->push_back(e);
      }
      --c.locks;
      return i;
    }
  }
  return -1;
}

bool Rules::UseHidden(Board& s, Events* events) const {
  if (!info_.hasHidden) return false;
  bool any = false;
  for (int i = 0; i < info_.StackCount(); ++i) {
    StackCell& c = s.cells[size_t(i)];
    // A stack without covers must be skipped: HighestCovered would give -1, which is no valid
    // shift for Uncover.
    if (info_.stacks[size_t(i)].kind != TubeType::Hidden || !c.covered) continue;
    if (events)
      Uncover<true>(c, i, HighestCovered(c.covered), true, events);
    else
      Uncover<false>(c, i, HighestCovered(c.covered), true, nullptr);
    any = true;
  }
  return any;
}

}  // namespace board
