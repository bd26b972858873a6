#pragma once
// A level won: its gold and the next level, in one save.
#include <cstdint>

#include "data/economy/command.h"

namespace economy {

// `wonLevel` is the level index that was played. Refused when the player's level is no longer
// it (the same win credited twice). The gold stops at the wallet's cap: the level goes on.
struct CreditWin {
  static constexpr const char* kName = "CreditWin";
  int32_t wonLevel = 0;

  Refusal Check(const DataUser& user) const;
  Outcome Apply(Kest_UserData& store) const;
};

}  // namespace economy
