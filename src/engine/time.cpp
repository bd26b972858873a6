/*
 * Advances the engine's clock by one frame per call and lets game code read it, and set its scale,
 * through static functions.
 */
#include "engine/time.h"

#include <algorithm>

#include "engine/engine.h"

namespace engine {

void TimeState::Advance(double realDelta) {
  realDelta = std::max(0.0, realDelta);
  unscaledDeltaTime = realDelta;
  unscaledTime += realDelta;
  // Clamped first, then scaled: a 2 s stall at timeScale 0.5 gives a third of a second times 0.5,
  // about 0.167 s.
  deltaTime = std::min(realDelta, maximumDeltaTime) * timeScale;
  time += deltaTime;
  ++frameCount;
}

double Time::time() { return Engine::Get().TimeNow().time; }
double Time::deltaTime() { return Engine::Get().TimeNow().deltaTime; }
double Time::unscaledTime() { return Engine::Get().TimeNow().unscaledTime; }
double Time::unscaledDeltaTime() { return Engine::Get().TimeNow().unscaledDeltaTime; }
double Time::timeScale() { return Engine::Get().TimeNow().timeScale; }
void Time::setTimeScale(double s) { Engine::Get().TimeNow().timeScale = std::max(0.0, s); }
int64_t Time::frameCount() { return Engine::Get().TimeNow().frameCount; }

}  // namespace engine
