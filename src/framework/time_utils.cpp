#include "framework/time_utils.h"

#include <cstdio>
#include <cstdlib>

#include "engine/engine.h"

namespace {

constexpr int32_t kSecondsPerDay = 86400;
constexpr int32_t kSecondsPerHour = 3600;

// Two digits at least; a negative value (an end already passed) keeps its sign in front.
std::string TwoDigits(int32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, v < 0 ? "-%02d" : "%02d", std::abs(v));
  return buf;
}

}  // namespace

int64_t GM_TimeUtils::systemCurrentSecond() {
  engine::Engine* e = engine::Engine::TryGet();
  return e ? e->LocalSeconds() : 0;
}

std::string GM_TimeUtils::GetTimeTo(int64_t mTimeEnd) {
  // The difference is taken as a 32-bit number, as the countdowns always have been.
  return FormatTimeLeft(static_cast<int32_t>(mTimeEnd - systemCurrentSecond()));
}

std::string GM_TimeUtils::FormatTimeLeft(int32_t r) {
  int32_t s = r % kSecondsPerDay;
  if (r >= kSecondsPerDay) return std::to_string(r / kSecondsPerDay) + "d " + TwoDigits(s / kSecondsPerHour) + "h";
  if (s >= kSecondsPerHour) return TwoDigits(s / kSecondsPerHour) + "h:" + TwoDigits(s % kSecondsPerHour / 60) + "m";
  return TwoDigits(s / 60) + "m:" + TwoDigits(s % 60) + "s";
}
