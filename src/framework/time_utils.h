#pragma once
// Clock helpers of the interface: the current local second and the countdown text of the
// lives refill and the unlimited-lives badge. Both read the engine's clock (never a wall
// clock), so countdowns move with the virtual clock in tests and headless runs.
#include <cstdint>
#include <string>

class GM_TimeUtils {
 public:
  // Whole seconds since 1970 of the local wall clock; 0 when no engine runs.
  static int64_t systemCurrentSecond();

  // Countdown from now to `mTimeEnd` (local seconds): "1d 01h", "01h:01m" or "00m:59s".
  static std::string GetTimeTo(int64_t mTimeEnd);
  // The same text for a number of seconds left; the rule behind GetTimeTo.
  static std::string FormatTimeLeft(int32_t secondsLeft);
};
