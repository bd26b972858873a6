#pragma once
// The position of a board as a value: per stack its current layer (packed), which layer
// that is, the locks left, the covers still on, and whether its curtain and leaves are
// still shown. 16 bytes a stack, cheap enough to copy per step of a search.
#include <cstdint>
#include <vector>

#include "board/model/board_info.h"

namespace board {

struct StackCell {
  static constexpr uint8_t kCurtainShown = 1;
  static constexpr uint8_t kLeavesShown = 2;
  // A finished layer that does not count as cleared (a lone block in a one-slot stack):
  // a stack that needs every layer cleared can never be complete again.
  static constexpr uint8_t kPastNotCleared = 4;

  uint64_t slots = 0;    // the current layer, packed (packed_layer.h)
  uint8_t count = 0;
  uint8_t layer = 0;     // index of the current layer
  uint8_t locks = 0;     // Locker: slots still locked
  uint8_t flags = 0;
  uint16_t covered = 0;  // Hidden: slots of the current layer under a cover (bit k = slot k)
  uint16_t unused = 0;

  bool CurtainShown() const { return flags & kCurtainShown; }
  bool LeavesShown() const { return flags & kLeavesShown; }
  bool Covered(int slot) const { return (covered >> slot) & 1u; }
  bool operator==(const StackCell&) const = default;
};

// The covers of a layer that is not current, as a player last saw it: undo took the stack
// back down from it, and the covers that came off while it was current stay off when it
// comes up again.
struct SeenCovers {
  int8_t stack = -1;
  uint8_t layer = 0;
  uint16_t covered = 0;
  bool operator==(const SeenCovers&) const = default;
};

struct Board {
  std::vector<StackCell> cells;
  // Only undo adds to it (and only for a layer whose covers changed), so a search that
  // never undoes copies it empty. Never shrinks: what was seen stays seen.
  std::vector<SeenCovers> seenCovers;

  bool operator==(const Board&) const = default;
  // The board as the level starts: first layers current, every lock shut, every curtain
  // and leaf shown, Hidden stacks' covers on.
  static Board Initial(const BoardInfo& info);
};

}  // namespace board
