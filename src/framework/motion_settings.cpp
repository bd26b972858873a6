/*
 * Keeps both choices in engine::Prefs and holds no copy, so a getter reads the store at each call.
 * Both setters go through Write, which saves and then raises onChange. A stored speed outside
 * kSpeeds is mended on reading only; the preference itself stays as it was.
 */
#include "framework/motion_settings.h"

#include <algorithm>
#include <string>

#include "engine/log.h"
#include "engine/particles.h"
#include "engine/prefs.h"

namespace {

bool Offered(int percent) {
  return std::find(MotionSettings::kSpeeds.begin(), MotionSettings::kSpeeds.end(), percent) !=
         MotionSettings::kSpeeds.end();
}

// Listeners run last, so one that asks again already reads the new value. They are also called
// when the value written equals the old one.
void Write(const char* key, int value) {
  engine::Prefs& prefs = engine::Prefs::Get();
  prefs.SetInt(key, value);
  prefs.Save();
  MotionSettings::onChange.Invoke();
}

bool EffectsAllowed() { return MotionSettings::Lively(); }

}  // namespace

bool MotionSettings::ReduceMotion() { return engine::Prefs::Get().GetInt(KEY_REDUCE_MOTION, 0) == 1; }

void MotionSettings::SetReduceMotion(bool on) { Write(KEY_REDUCE_MOTION, on ? 1 : 0); }

int MotionSettings::SpeedPercent() {
  // A damaged or hand-edited preference plays at 1x rather than freezing or racing the board.
  const int stored = engine::Prefs::Get().GetInt(KEY_GAME_SPEED, 100);
  return Offered(stored) ? stored : 100;
}

void MotionSettings::SetSpeedPercent(int percent) {
  if (!Offered(percent)) {
    engine::Log::Warning("MotionSettings: game speed " + std::to_string(percent) + "% is not offered; kept " +
                         std::to_string(SpeedPercent()) + "%");
    return;
  }
  Write(KEY_GAME_SPEED, percent);
}

int MotionSettings::NextSpeedPercent() {
  const auto at = std::find(kSpeeds.begin(), kSpeeds.end(), SpeedPercent());
  // 100 gives 150, 150 gives 200, and 200, the last entry, wraps to 100.
  const auto next = at == kSpeeds.end() || at + 1 == kSpeeds.end() ? kSpeeds.begin() : at + 1;
  return *next;
}

void MotionSettings::Install() { engine::ParticleBurst::playAllowed = &EffectsAllowed; }
