#pragma once
// The changing part of a board, compact enough to copy per search step (16 bytes a stack),
// and the game's move rules on it. A move here is what a pair of taps does in the game:
// the first tap on `from` picks up its top run, the second on `to` drops as many blocks as
// fit; a key use is what the Key booster does. Layer transitions finish at once: the game
// keeps a stack that is changing layers out of reach until it is done, so a player who
// waits sees exactly this.
//
// Hidden covers are not kept. Without the Hidden booster a covered block never lies right
// under an uncovered block of its own colour (covers come off from the top down, a whole
// run at a time), so a pick-up always takes the whole top run, as here. A player who taps
// again before an uncovered block's cover has faded (a quarter of a second) gets less.
#include <cstdint>
#include <vector>

#include "tools/solver/solver_board.h"

namespace solver {

struct StackCell {
  static constexpr uint8_t kCurtainShown = 1;
  static constexpr uint8_t kLeavesShown = 2;
  // A finished layer that does not count as cleared (a lone block in a one-slot stack):
  // a stack that needs every layer cleared can never be complete again.
  static constexpr uint8_t kPastNotCleared = 4;

  uint64_t slots = 0;  // the current layer, packed (packed_layer.h)
  uint8_t count = 0;
  uint8_t layer = 0;   // index of the current layer
  uint8_t locks = 0;   // Locker: slots still locked
  uint8_t flags = 0;
  uint32_t unused = 0;

  bool operator==(const StackCell&) const = default;
};

struct SolverState {
  std::vector<StackCell> cells;

  bool operator==(const SolverState&) const = default;
  static SolverState Initial(const SolverBoard& board);
};

// One step of a solution. `from` < 0 is a key use.
struct SolverMove {
  int8_t from = -1;
  int8_t to = -1;
  uint8_t blocks = 0;  // how many blocks the move carries (filled in by ApplyMove)
  int8_t color = -1;   // their colour (game id)

  bool IsKey() const { return from < 0; }
  bool operator==(const SolverMove&) const = default;
};

// What a stack would take from a picked-up run right now: blocks of `color` (kAnyColor:
// of any colour), at most `room` of them.
struct Acceptance {
  static constexpr int8_t kAnyColor = -1;
  int8_t color = kAnyColor;
  int8_t room = 0;  // 0: takes nothing

  bool Takes(int runColor) const { return room > 0 && (color == kAnyColor || color == runColor); }
};

struct MoveOutcome {
  int blocks = 0;          // 0: the taps move nothing (the state is unchanged)
  bool won = false;        // the game's win test passes right after this move
  uint64_t changed = 0;    // stacks whose cell changed (bit i = stack i)
  bool sideEffects = false;  // a curtain opened, leaves fell or a layer came up
};

// The rules, read off one state. All indexes are stack indexes of the level file.
class Rules {
 public:
  explicit Rules(const SolverBoard& board) : board_(board) {}

  const SolverBoard& Board() const { return board_; }

  // Blocks the first tap picks up from stack i (0 when it picks up nothing).
  int PickUp(const SolverState& s, int i) const;
  // What stack i takes from a run picked up elsewhere.
  Acceptance Accepts(const SolverState& s, int i) const;
  // Blocks a run of `k` blocks of `color` from `from` would move onto `to` (0: none).
  int Movable(const SolverState& s, int from, int k, int color, int to) const;
  // The blocks the taps `from`, `to` would move, without moving them.
  int MoveSize(const SolverState& s, int from, int to) const;
  // Plays the taps `from`, `to`; nothing changes when they move no block.
  MoveOutcome Apply(SolverState& s, int from, int to) const;
  // The same for a move already known to carry `blocks` blocks of `color` (as the move
  // generator found it), without asking the rules again.
  MoveOutcome ApplyKnown(SolverState& s, int from, int to, int blocks, int color) const;
  // The Key booster: opens the lowest lock of the first Locker with one left.
  // Returns the stack opened, or -1 when no lock is left.
  int UseKey(SolverState& s) const;

  bool StackComplete(const SolverState& s, int i) const;
  // The game's win test: every stack done, Lockers skipped, Storage and Spawner empty.
  bool LevelWon(const SolverState& s) const;
  // The win test's verdict on one stack.
  bool StackDone(const SolverState& s, int i) const;
  int LocksLeft(const SolverState& s) const;
  // The current layer's required colour.
  int Required(const SolverState& s, int i) const;
  bool CurrentCleared(const StackCell& c, const StackSpec& stackInfo) const;

 private:
  int Capacity(const StackCell& c, const StackSpec& stackInfo) const {
    return stackInfo.IsLocker() ? stackInfo.capacity - c.locks : stackInfo.capacity;
  }
  bool SortedAndFull(const StackCell& c, const StackSpec& stackInfo) const;
  // What the game does after a move lands: a sorted and full layer opens the curtains of
  // its colour and the neighbours' leaves, and the next layer comes up (`advance` is set;
  // the win test still sees the finished layer).
  bool FinishLayer(SolverState& s, int i, MoveOutcome& out) const;
  void LoadLayer(StackCell& c, const StackSpec& stackInfo, int layer) const;
  MoveOutcome ApplyPlain(SolverState& s, int from, int to, int n, int color) const;

  const SolverBoard& board_;
};

}  // namespace solver
