#pragma once
// Every missing life back at once for gold (the more-lives popup).
#include "data/economy/command.h"

namespace economy {

// Refused while no life is missing, or with a balance below the refill price. Stops the
// refill clock.
struct RefillLives {
  static constexpr const char* kName = "RefillLives";

  Refusal Check(const DataUser& user) const;
  Outcome Apply(Kest_UserData& store) const;
};

}  // namespace economy
