// The motion choices as the preference store keeps them: a damaged or hand-edited speed plays
// at 1x, a speed not offered is refused, and the settings row's tap goes round the three.
#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/prefs.h"
#include "framework/motion_settings.h"
#include "support/harness.h"

namespace {

TEST(MotionSettings, AStoredSpeedOutsideTheThreeOfferedPlaysAt1x) {
  testing_support::Harness h;
  const std::pair<int, int> cases[] = {{100, 100}, {150, 150}, {200, 200}, {137, 100}, {0, 100}, {-200, 100}, {2000, 100}};
  for (const auto& [stored, read] : cases) {
    engine::Prefs::Get().SetInt(MotionSettings::KEY_GAME_SPEED, stored);
    EXPECT_EQ(MotionSettings::SpeedPercent(), read) << stored;
    EXPECT_GT(MotionSettings::Board(1.f), 0.f) << "no duration is ever infinite or negative";
  }
  engine::Prefs::Get().SetInt(MotionSettings::KEY_REDUCE_MOTION, 7);
  EXPECT_FALSE(MotionSettings::ReduceMotion()) << "only 1 means on, as for the other switches";
}

TEST(MotionSettings, ASpeedNotOfferedIsRefusedAndTheTapGoesRound) {
  testing_support::Harness h;
  engine::LogCapture log;
  MotionSettings::SetSpeedPercent(150);
  MotionSettings::SetSpeedPercent(300);
  EXPECT_EQ(MotionSettings::SpeedPercent(), 150);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "300% is not offered"));
  EXPECT_EQ(MotionSettings::NextSpeedPercent(), 200);
  MotionSettings::SetSpeedPercent(200);
  EXPECT_EQ(MotionSettings::NextSpeedPercent(), 100);
  EXPECT_FLOAT_EQ(MotionSettings::Board(0.05f), 0.025f);
}

}  // namespace
