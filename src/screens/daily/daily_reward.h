#pragma once
// The gold a day's first daily win pays, and the one road by which it reaches the wallet.
#include <cstdint>

namespace daily_reward {

inline constexpr int32_t kDefaultGold = 50;

// The remote config's "daily_gold" (a whole number from 0), or kDefaultGold.
int32_t Gold();
// Adds `gold` to the player's wallet and saves it. Called once per day, after the day's
// results file has marked the reward paid (a crash between the two loses the reward rather
// than paying it twice).
void Credit(int32_t gold);

}  // namespace daily_reward
