#pragma once
// Time of the running frame. The host hands each frame's real duration to the engine
// (measured from the wall clock in the window, a fixed step on the virtual clock), so
// every timed behaviour runs the same frame for frame in a test and in the window.
#include <cstdint>

namespace engine {

struct TimeState {
  double time = 0;               // scaled seconds since start
  double deltaTime = 0;          // scaled seconds of this frame (clamped, then scaled)
  double unscaledTime = 0;       // real seconds since start
  double unscaledDeltaTime = 0;  // real seconds of this frame
  double timeScale = 1;
  double maximumDeltaTime = 1.0 / 3.0;  // a long stall does not teleport the game
  int64_t frameCount = 0;
  void Advance(double realDelta);
};

// Static view of the current engine's time, for game code.
struct Time {
  static double time();
  static double deltaTime();
  static double unscaledTime();
  static double unscaledDeltaTime();
  static double timeScale();
  static void setTimeScale(double s);
  static int64_t frameCount();
};

}  // namespace engine
