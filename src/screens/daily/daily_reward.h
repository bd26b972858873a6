#pragma once
// The gold a day's first daily win pays, and the one road by which it reaches the wallet.
#include <cstdint>

#include "data/economy/economy_table.h"

namespace daily_reward {

inline constexpr int32_t kDefaultGold = economy::kDailyRewardGold.fallback;

// The remote config's "daily_gold" (a whole number from 0), or kDefaultGold.
int32_t Gold();
// Pays `gold` for the date `day` (days since 1970-01-01) through the economy's daily reward,
// which also refuses a date already paid. Called after the day's results file has marked the
// reward paid (a crash between the two loses the reward rather than paying it twice).
bool Credit(int64_t day, int32_t gold);

}  // namespace daily_reward
