#pragma once
// Lives: every missing life back at once for gold (the more-lives popup), and the life a lost
// or abandoned level costs.
#include "data/economy/command.h"

namespace economy {

// Refused while no life is missing, or with a balance below the refill price. Stops the
// refill clock.
struct RefillLives {
  static constexpr const char* kName = "RefillLives";

  Refusal Check(const DataUser& user) const;
  Outcome Apply(Kest_UserData& store) const;
};

// A level lost, given up or left open when the game ended: one life, unless the lives are
// infinite just now or every life is already spent; the win streak ends either way, and the
// refill clock starts when it was not running. Never refused while a save store runs.
struct LoseLife {
  static constexpr const char* kName = "LoseLife";

  Refusal Check(const DataUser&) const { return Refusal::None; }
  Outcome Apply(Kest_UserData& store) const;
};

}  // namespace economy
