#pragma once
// A read-only look at the one position being played, for whatever only reads it: the lesson
// drop markers, the hints and the dead-end notice. It asks the rules and changes nothing.
#include <cstdint>

#include "board/model/rules.h"

namespace board {

// What a lesson marks over a stack while a run is held.
enum class DropMarker : uint8_t {
  Can,            // the run would pour here
  Cannot,         // it would not
  CannotKeepCan,  // a full Locker: "cannot" on, "can" left as it was
  Unchanged,      // a full stack topped with the run's colour: both left as they were
};

class PositionView {
 public:
  PositionView(const Rules& rules, const Board& position) : rules_(rules), position_(position) {}

  const Rules& BoardRules() const { return rules_; }
  const Board& Position() const { return position_; }
  bool Won() const { return rules_.LevelWon(position_); }
  // The marker over stack `i` while `held` is picked up (from another stack).
  DropMarker Marker(const Selection& held, int i) const;

 private:
  const Rules& rules_;
  const Board& position_;
};

}  // namespace board
