// The day check: days of return, the retention events, the seven-day login cycle and the
// daily resets, counted only on days the game is started.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "data/data_user.h"
#include "data_fixture.h"

using data_testing::DataFixture;
using data_testing::kDayStart;

namespace {

// Deliberately not midnight: the first start stores its exact second, later ones the start of
// their day, and this value tells the two apart.
constexpr int64_t kFirstStart = kDayStart + 10 * 3600 + 17;  // mid-morning

class Days : public DataFixture {
 protected:
  // Replaces the base set-up so that the store's first day check already runs at kFirstStart. The
  // user pointer leads into the store and is valid only until TearDown.
  void SetUp() override {
    Boot(kFirstStart);
    user = &StartStore().dataUser;
  }

  // Starts the game again on day `day` (0: the first) at 20:00.
  void StartOnDay(int day) {
    SetNow(kDayStart + int64_t(day) * 86400 + 20 * 3600);
    // Drops the calls of earlier starts, so that a test sees only the events of this one.
    native.ClearCalls();
    // Runs the day check again on the live data; the save file is not read back.
    user->InitData();
  }

  DataUser* user = nullptr;
};

}  // namespace

TEST_F(Days, FirstStartRecordsTheStartSecondAndSendsNoRetention) {
  EXPECT_EQ(user->mTimeLogin, kFirstStart);
  EXPECT_EQ(user->mDayReturn, 0);
  EXPECT_EQ(user->mDayLogin, 0);
  EXPECT_TRUE(native.CallsTo("logAFEvent").empty());
}

// Events follow mDayReturn, not the calendar. Index 2 is calendar day 4 but the third return, so
// af_d3 is sent; the seventh return falls on day 12 and sends af_d7.
TEST_F(Days, RetentionEventsOnTheSecondFourthAndEighthDayPlayed) {
  // Days played, with gaps: only days on which the game starts count.
  const int playedDays[] = {1, 3, 4, 9, 10, 11, 12, 20, 21};
  const char* expected[] = {"af_d1", nullptr, "af_d3", nullptr, nullptr, nullptr, "af_d7", nullptr, nullptr};
  for (size_t i = 0; i < std::size(playedDays); ++i) {
    StartOnDay(playedDays[i]);
    EXPECT_EQ(user->mDayReturn, int32_t(i + 1));
    auto af = native.CallsTo("logAFEvent");
    auto fir = native.CallsTo("logFirEventWithParams");
    if (expected[i]) {
      // The first start was day played 1, so index 0 is day played 2.
      ASSERT_EQ(af.size(), 1u) << "day played " << i + 2;
      EXPECT_EQ(af[0].args, (std::vector<std::string>{expected[i], ""}));
      ASSERT_EQ(fir.size(), 1u);
      EXPECT_EQ(fir[0].args, (std::vector<std::string>{expected[i], ""}));
    } else {
      EXPECT_TRUE(af.empty() && fir.empty()) << "day played " << i + 2;
    }
    EXPECT_EQ(user->mTimeLogin, kDayStart + int64_t(playedDays[i]) * 86400);
  }
}

TEST_F(Days, SecondStartOnTheSameDayOrAnEarlierOneChangesNothing) {
  StartOnDay(1);
  // A marker: a new day would reset it to 0.
  user->mBoughtLive = 2;
  user->mNextTimeAddLive = kDayStart + 30 * 86400;  // no life due either
  // With the file removed, any save made by the next two starts would show by bringing it back.
  std::filesystem::remove(SavePath());
  StartOnDay(1);
  StartOnDay(0);
  EXPECT_EQ(user->mDayReturn, 1);
  EXPECT_EQ(user->mBoughtLive, 2);
  EXPECT_EQ(user->mTimeLogin, kDayStart + 86400);
  EXPECT_FALSE(std::filesystem::exists(SavePath()));
}

TEST_F(Days, LoginCycleWrapsAndClearsItsClaimsAndDailyCountersReset) {
  user->mSttDayLogin = {1, 1, 1, 1, 1, 1, 1};
  // Six new days take mDayLogin from 0 to 6, the last of the cycle, with the claims still
  // untouched.
  for (int day = 1; day <= 6; ++day) StartOnDay(day);
  EXPECT_EQ(user->mDayLogin, 6);
  EXPECT_EQ(user->mSttDayLogin[0], 1);

  // Set only now, since each of the earlier new days would have reset it.
  user->mBoughtLive = 3;
  engine::Prefs::Get().SetInt("cfgviewadsperday", 2);
  StartOnDay(7);
  EXPECT_EQ(user->mDayLogin, 0);
  EXPECT_EQ(user->mSttDayLogin, (std::array<int32_t, 7>{}));
  EXPECT_EQ(user->mBoughtLive, 0);
  // The default of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(engine::Prefs::Get().GetInt("cfgviewadsperday", -1), 0);
  EXPECT_NE(ReadSave().find("\"mTimeLogin\":" + std::to_string(kDayStart + 7 * 86400) + ","), std::string::npos);
}
