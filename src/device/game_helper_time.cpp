#include <cmath>

#include "device/game_helper.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace {
constexpr int64_t kSecondsPerDay = 86400;
}

int64_t GameHelper::SystemCurrentSecond() {
  engine::Engine* e = engine::Engine::TryGet();
  return e ? e->LocalSeconds() : 0;
}

int64_t GameHelper::GetTimeUtc() {
  engine::Engine* e = engine::Engine::TryGet();
  return e ? e->UtcSeconds() : 0;
}

int64_t GameHelper::GetTimeStartDay(int64_t currTime) {
  // Rounded towards minus infinity, so a clock set before 1970 still lands on its midnight.
  int64_t day = currTime / kSecondsPerDay;
  if (currTime % kSecondsPerDay < 0) --day;
  return day * kSecondsPerDay;
}

void GameHelper::Log(std::string_view message) { engine::Log::Info(message); }
