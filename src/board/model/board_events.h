#pragma once
// What a rule changed, for whoever shows the board: the rules append these to a list they
// are handed (the solver hands none and pays nothing for them).
#include <cstdint>
#include <vector>

namespace board {

enum class EventKind : uint8_t {
  BlocksMoved,    // `count` blocks of `color` left `stack` for `other` (undo too: from D back to S)
  LayerSorted,    // `stack`'s current layer `layer` is full of `color`: its transition starts
  LayerAdvanced,  // `layer` of `stack` became current (`bySorting`: after its transition, else a
                  // supply layer was emptied)
  LayerRewound,   // undo made `layer` of `stack` current again
  CoverRemoved,   // the cover of `slot` of `stack` came off (`withEffect`: by the Hidden booster)
  CurtainOpened,  // `stack`'s curtain opened for `color`
  LeavesFell,     // `stack`'s leaves fell (`other`: the stack whose finished layer dropped them)
  LockOpened,     // the lock on `slot` of `stack` opened
  SupplySpent,    // `stack` (a Spawner or SpecialColorToSpawner) emptied its last layer
  StackCompleted, // `stack` became complete
  LevelWon,
};

struct Event {
  EventKind kind = EventKind::LevelWon;
  int8_t stack = -1;
  int8_t other = -1;
  uint8_t count = 0;
  int8_t color = -1;
  int8_t layer = -1;
  int8_t slot = -1;
  bool bySorting = false;
  bool withEffect = false;

  bool operator==(const Event&) const = default;
};

using Events = std::vector<Event>;

}  // namespace board
