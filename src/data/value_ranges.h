#pragma once
// What the game can play with: every count the save, the config, a purchase or a reward
// sets stays inside these, so no later sum or "+ 1" can wrap and no screen shows a level
// that does not exist. A value read from outside that falls outside them is damaged.
#include <cstdint>

namespace value_ranges {

// Level indices 0 .. kLevelCount - 1 (the save store's MAX_LEVEL).
inline constexpr int32_t kLevelCount = 350;
inline constexpr int32_t kLastLevel = kLevelCount - 1;
// Far more than any player earns, and far enough from the 32-bit end that a reward added
// to a full wallet still fits.
inline constexpr int32_t kMaxGold = 999'999'999;
inline constexpr int32_t kMaxBoosters = 99'999;
// Day counters and streaks.
inline constexpr int32_t kMaxCount = 999'999'999;
// Local seconds up to the year 9999; a time beyond is no time the clock will reach.
inline constexpr int64_t kMaxTime = 253'402'300'799;

// `value` within [lo, hi].
constexpr int32_t Clamp(int64_t value, int32_t lo, int32_t hi) {
  return value < lo ? lo : value > hi ? hi : int32_t(value);
}

}  // namespace value_ranges
