#pragma once
// MotionSettings: how the board and the popups move, as the player chose it in the settings
// popup. Two choices, kept in the preference store beside the other switches:
//  - "Reduce motion": no shakes, no particles, no squash; a block moves in one short slide
//    and a popup fades in place instead of growing.
//  - "Game speed": 1x, 1.5x or 2x for everything that shows a board change (the blocks'
//    flights, the pause between blocks, the stacks' own animations, undo, hints and the
//    best-solution playback).
// The view asks here for every duration it shows; what the rules decide does not wait on any
// of it. Read through at each question, so a change shows on the next motion.
#include <array>
#include <cstdint>

#include "framework/game_event.h"

class MotionSettings {
 public:
  static constexpr const char* KEY_REDUCE_MOTION = "mReduceMotion";
  // The speed in percent: 100, 150 or 200 (anything else is read as 100).
  static constexpr const char* KEY_GAME_SPEED = "mGameSpeed";
  static constexpr std::array<int, 3> kSpeeds{100, 150, 200};
  // The one slide of a block under reduce motion, at 1x.
  static constexpr float kSlideSeconds = 0.15f;

  static bool ReduceMotion();
  static void SetReduceMotion(bool on);
  static int SpeedPercent();
  static void SetSpeedPercent(int percent);  // a value not offered is refused (logged)
  // The speed after the one shown, wrapping: the settings row's tap.
  static int NextSpeedPercent();
  // 1, 1.5 or 2.
  static float SpeedFactor() { return float(SpeedPercent()) / 100.f; }

  // A board animation of `seconds` at 1x, at the chosen speed.
  static float Board(float seconds) { return seconds / SpeedFactor(); }
  static double Board(double seconds) { return seconds / double(SpeedFactor()); }
  // The one slide a block makes under reduce motion, at the chosen speed.
  static float SlideSeconds() { return Board(kSlideSeconds); }
  // Shakes, particles and squashes: off under reduce motion.
  static bool Lively() { return !ReduceMotion(); }

  // Lets the engine's particle effects ask before they play (once, at start-up; idempotent).
  static void Install();

  static inline GameEvent<> onChange;
};
