#pragma once
// The daily challenge's reward: gold once per local calendar date.
#include <cstdint>

#include "data/economy/command.h"
#include "data/economy/economy_table.h"

namespace economy {

// The local calendar date of a local second, as days since 1970-01-01 (a day starts at a
// multiple of 86400 local seconds).
int64_t LocalDay(int64_t localSecond);

// `day` is LocalDay of the win; `gold` the config's amount. Refused when that date's reward (or
// a later date's: a clock set back) was granted, for an amount below 1, or at the gold cap.
// The date granted is saved with the gold.
struct GrantDailyReward {
  static constexpr const char* kName = "GrantDailyReward";
  int64_t day = 0;
  int32_t gold = kDailyRewardGold.fallback;

  Refusal Check(const DataUser& user) const;
  Outcome Apply(Kest_UserData& store) const;
};

}  // namespace economy
