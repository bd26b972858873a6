#pragma once
// Boosters bought for gold in the buy-item popup, and spent in play.
#include "board/level/game_defs.h"
#include "data/economy/command.h"

namespace economy {

// Three of a booster for its gold price. Refused for an unknown booster, a balance below the
// price, or a count that would pass the booster cap (the gold is then not taken).
struct BuyBooster {
  static constexpr const char* kName = "BuyBooster";
  BoosterItem item = BoosterItem::Back;

  Refusal Check(const DataUser& user) const;
  Outcome Apply(Kest_UserData& store) const;
};

// One booster used in play, with its spend event. Refused when none is left.
struct SpendBooster {
  static constexpr const char* kName = "SpendBooster";
  BoosterItem item = BoosterItem::Back;

  Refusal Check(const DataUser& user) const;
  Outcome Apply(Kest_UserData& store) const;
};

}  // namespace economy
