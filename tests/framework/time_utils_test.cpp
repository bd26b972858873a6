// Countdown texts, day rounding and the local / UTC clocks read from the engine's clock.
#include "framework/time_utils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/engine.h"
#include "device/game_helper.h"

using namespace engine;

namespace {

constexpr int64_t kDay = 86400;
constexpr int64_t kOrigin = 19000 * kDay + 12 * 3600;  // a local noon in 2022

TEST(TimeUtilsTest, CountdownTextPicksDaysHoursOrMinutes) {
  Engine e;
  e.SetClockOrigin(kOrigin, 0);
  struct Case {
    int64_t left;
    const char* text;
  };
  const Case cases[] = {
      {90061, "1d 01h"},  {86400, "1d 00h"}, {10 * kDay + 23 * 3600, "10d 23h"},
      {86399, "23h:59m"}, {3661, "01h:01m"}, {3600, "01h:00m"},
      {3599, "59m:59s"},  {59, "00m:59s"},   {0, "00m:00s"},
      {-5, "00m:-05s"},  // an end already passed: no crash, the sign stays visible
  };
  for (const Case& c : cases) EXPECT_EQ(GM_TimeUtils::GetTimeTo(kOrigin + c.left), c.text) << c.left << " s left";
}

TEST(TimeUtilsTest, StartOfDayRoundsDown) {
  struct Case {
    int64_t time, start;
  };
  const Case cases[] = {{0, 0}, {86399, 0}, {86400, 86400}, {kOrigin, kOrigin - 12 * 3600}, {-1, -kDay}};
  for (const Case& c : cases) EXPECT_EQ(GameHelper::GetTimeStartDay(c.time), c.start) << c.time;
}

TEST(TimeUtilsTest, LocalSecondsMoveWithTheVirtualClockFromTheOrigin) {
  // Whatever the offset from UTC, the local day turns at local midnight.
  for (int64_t utcOffset : {int64_t(0), int64_t(7 * 3600), int64_t(-5 * 3600)}) {
    Engine e;
    const int64_t lastSecond = 19000 * kDay + kDay - 1;  // 23:59:59 local
    e.SetClockOrigin(lastSecond, utcOffset);
    EXPECT_EQ(GameHelper::SystemCurrentSecond(), lastSecond);
    EXPECT_EQ(GM_TimeUtils::systemCurrentSecond(), lastSecond);
    EXPECT_EQ(GameHelper::GetTimeUtc(), lastSecond - utcOffset);
    EXPECT_EQ(GameHelper::GetTimeStartDay(GameHelper::SystemCurrentSecond()), 19000 * kDay);
    const std::string countdown = GM_TimeUtils::GetTimeTo(lastSecond + 61);

    e.TimeNow().timeScale = 0;  // a paused game still lives in real time
    e.Frame(0.5);
    EXPECT_EQ(GameHelper::SystemCurrentSecond(), lastSecond) << "fractions are cut off";
    e.Frame(0.5);
    EXPECT_EQ(GameHelper::SystemCurrentSecond(), lastSecond + 1);
    EXPECT_EQ(GameHelper::GetTimeUtc(), lastSecond + 1 - utcOffset);
    EXPECT_EQ(GameHelper::GetTimeStartDay(GameHelper::SystemCurrentSecond()), 19001 * kDay);
    EXPECT_EQ(countdown, "01m:01s");
    EXPECT_EQ(GM_TimeUtils::GetTimeTo(lastSecond + 61), "01m:00s");
  }
}

}  // namespace
