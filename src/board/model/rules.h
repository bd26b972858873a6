#pragma once
// The rules of the board, as functions on a `Board` value: what a tap picks up, what a
// stack takes, a move and its undo, a finished layer and what it sets off (curtains of its
// colour, the neighbours' leaves, the next layer), the Key and Hidden boosters and the win
// test. Each rule lives in one function here; the game, the solver and the tools all play
// by these.
//
// A move is what a pair of taps does: the first tap on `from` picks up its top run, the
// second on `to` drops as many blocks as fit. The board changes at once: a stack's layer
// transition finishes in the same step (the game keeps a stack that is changing layers out
// of reach until it is done, so a player who waits sees exactly this), a cover comes off at
// once (the game fades it), blocks land at once (the game flies them).
//
// Every rule that changes the board can append what it changed to an event list; pass none
// (the solver does) and it costs nothing.
#include <cstdint>

#include "board/model/board_events.h"
#include "board/model/packed_layer.h"
#include "board/model/board_state.h"

namespace board {

// What a stack would take from a picked-up run right now: blocks of `color` (kAnyColor:
// of any colour), at most `room` of them.
struct Acceptance {
  static constexpr int8_t kAnyColor = -1;
  int8_t color = kAnyColor;
  int8_t room = 0;  // 0: takes nothing

  bool Takes(int runColor) const { return room > 0 && (color == kAnyColor || color == runColor); }
};

struct MoveOutcome {
  int blocks = 0;            // 0: the taps move nothing (the board is unchanged)
  bool won = false;          // the win test passes right after this move
  uint64_t changed = 0;      // stacks whose cell changed (bit i = stack i)
  bool sideEffects = false;  // a curtain opened, leaves fell, a layer came up or a lock opened
};

// Enough to take one move back exactly: the two stacks as they were before it. Undo puts
// back their blocks and layers; locks opened, covers taken off, curtains opened and leaves
// fallen since stay as they are.
struct UndoRecord {
  int8_t from = -1;
  int8_t to = -1;
  uint8_t blocks = 0;
  int8_t color = kNoColor;
  StackCell fromBefore;
  StackCell toBefore;
};

// The run a player holds: the top `count` blocks of stack `from`, of `color`.
struct Selection {
  int8_t from = -1;
  uint8_t count = 0;
  int8_t color = kNoColor;

  bool Empty() const { return from < 0 || count == 0; }
  bool operator==(const Selection&) const = default;
};

// What the tapped stack shows when a tap on it does nothing else.
enum class TapReaction : uint8_t {
  None,
  LeavesShake,  // its leaves cover it: they play their tap animation
  Snow,         // an Ice stack: it gives nothing, its snow plays
};

struct TapOutcome {
  enum class Run : uint8_t {
    None,         // nothing was picked up before the tap
    Kept,         // the run stays picked up
    DroppedBack,  // the run goes back into its slots
    Moves,        // `moves` blocks of the run move to the tapped stack, the rest drop back
  };
  Run run = Run::None;
  int moves = 0;
  Selection picked;  // the run picked up after the tap (empty: none)
  TapReaction reaction = TapReaction::None;
};

// Stacks that bring up their next layer as soon as a move empties the current one.
bool EmptiesToNextLayer(TubeType kind);

// What makes a stack of a kind complete.
enum class Completion : uint8_t {
  EmptyOrEveryLayerCleared,  // Normal, Hidden: the current layer is empty, or every layer is cleared
  Empty,                     // Storage, Spawner, SpecialColorToSpawner: the current layer is empty
  SortedAndFull,             // Locker: its layer full of one colour, 3 slots or more, no frame
  EveryLayerCleared,         // Reloader, SpecialColor, SpecialColorToStorage, Curtain, Ice
};
Completion CompletionOf(TubeType kind);

class Rules {
 public:
  explicit Rules(const BoardInfo& info) : info_(info) {}

  const BoardInfo& Info() const { return info_; }

  // Blocks the first tap on stack i picks up (0 when it picks up nothing; `reaction`, when
  // given, says what the stack shows then).
  int PickUp(const Board& s, int i, TapReaction* reaction = nullptr) const;
  // The run a tap on stack i picks up.
  Selection PickUpRun(const Board& s, int i) const;
  // What stack i takes from a run picked up elsewhere.
  Acceptance Accepts(const Board& s, int i) const;
  // Blocks a run of `k` blocks of `color` from `from` would move onto `to` (0: none).
  int Movable(const Board& s, int from, int k, int color, int to) const;
  // The blocks the taps `from`, `to` would move, without moving them.
  int MoveSize(const Board& s, int from, int to) const;
  // What a tap on stack `tapped` does while `held` is picked up (empty: nothing is).
  // Nothing changes on the board: a tap that moves blocks is then played with ApplyKnown.
  TapOutcome Tap(const Board& s, const Selection& held, int tapped) const;

  // Plays the taps `from`, `to`; nothing changes when they move no block.
  MoveOutcome Apply(Board& s, int from, int to, Events* events = nullptr, UndoRecord* undo = nullptr) const;
  // The same for a move already known to carry `blocks` blocks of `color` (as the move
  // generator or a tap found it), without asking the rules again.
  MoveOutcome ApplyKnown(Board& s, int from, int to, int blocks, int color, Events* events = nullptr,
                         UndoRecord* undo = nullptr) const;
  // Takes back the move `undo` recorded; it must be the last move played on `s`.
  void Undo(Board& s, const UndoRecord& undo, Events* events = nullptr) const;

  // The Key booster: opens the lowest lock of the first Locker with one left.
  // Returns the stack opened, or -1 when no lock is left.
  int UseKey(Board& s, Events* events = nullptr) const;
  // The Hidden booster: uncovers the topmost covered block of every Hidden stack's current
  // layer. True when one came off anywhere.
  bool UseHidden(Board& s, Events* events = nullptr) const;

  bool StackComplete(const Board& s, int i) const;
  // The win test: every stack done, Lockers skipped, Storage and Spawner empty, and no
  // blocks left in a layer not yet played.
  bool LevelWon(const Board& s) const;
  // The win test's verdict on one stack.
  bool StackDone(const Board& s, int i) const {
    const StackCell& c = s.cells[size_t(i)];
    const StackInfo& stackInfo = info_.stacks[size_t(i)];
    // One layer and nothing played before it: complete is cleared.
    if (stackInfo.plain) return CurrentCleared(c, stackInfo);
    // Blocks still to come up in a later layer are blocks not yet sorted, whatever the
    // current layer looks like (an emptied first layer, a target layer that starts empty).
    if (stackInfo.BlocksAfter(c.layer)) return false;
    switch (stackInfo.kind) {
      case TubeType::Storage:
      case TubeType::Spawner: return c.count == 0;
      case TubeType::Locker: return true;
      default: return StackComplete(s, i);
    }
  }
  int LocksLeft(const Board& s) const;
  // The current layer's required colour.
  int Required(const Board& s, int i) const;
  // The one colour stack i takes when it is a colour stack whose layer asks for one;
  // kNoColor otherwise.
  int OnlyColor(const Board& s, int i) const;
  // Empty, or full of one colour (a lone block in a one-slot stack is not cleared).
  bool CurrentCleared(const StackCell& c, const StackInfo& stackInfo) const {
    return c.count == 0 || (c.count != 1 && SortedAndFull(c, stackInfo));
  }
  // Slots usable right now: a Locker's locked slots are not.
  int Capacity(const StackCell& c, const StackInfo& stackInfo) const {
    return stackInfo.IsLocker() ? stackInfo.capacity - c.locks : stackInfo.capacity;
  }

 private:
  bool SortedAndFull(const StackCell& c, const StackInfo& stackInfo) const {
    return c.count == stackInfo.capacity && packed::OneColor(c.slots, c.count);
  }
  // What follows a move landing: a sorted and full layer opens the curtains of its colour
  // and the neighbours' leaves; true when the next layer is to come up (the win test still
  // sees the finished layer).
  template <bool kEvents>
  bool FinishLayer(Board& s, int i, MoveOutcome& out, Events* events) const;
  // The source after a move: a supply layer emptied brings up the next, covers come off
  // the new top run of a Hidden stack.
  template <bool kEvents>
  void AfterTakeOut(Board& s, int i, MoveOutcome& out, Events* events) const;
  // The move itself (ApplyKnown), with or without telling what changed.
  template <bool kEvents>
  MoveOutcome Play(Board& s, int from, int to, int n, int color, Events* events) const;
  // Makes `layer` of stack i current, as the file has it bar the covers a player saw come
  // off there before undo took the stack back down.
  void LoadLayer(Board& s, int i, int layer) const;
  // Undo takes stack i down from the layer `leaving` is on.
  void RememberCovers(Board& s, int i, const StackCell& leaving) const;
  template <bool kEvents>
  void Uncover(StackCell& c, int i, int slot, bool withEffect, Events* events) const;
  void Report(Events* events, const Board& s, int from, int to, bool fromWasComplete, bool toWasComplete,
              const MoveOutcome& out) const;

  const BoardInfo& info_;
};

}  // namespace board
