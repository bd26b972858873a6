// Lives: the refill clock with its phase, the cost of a lost level with its two
// notifications, and the unlimited-lives window, on the engine's clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <limits>

#include "data/data_user.h"
#include "data/save_text.h"
#include "data_fixture.h"

using data_testing::DataFixture;
using data_testing::kDayStart;

namespace {

constexpr int64_t kNow = kDayStart + 5 * 3600;
const std::string kOneLifeTitle = "One life is restored! ❤️";
const std::string kFullTitle = "Your lives are full! ❤️";
using Scheduled = std::vector<std::pair<std::string, std::string>>;  // (id, delay seconds)

class Lives : public DataFixture {
 protected:
  void SetUp() override {
    Boot(kNow);
    user = &StartStore().dataUser;
    native.ClearCalls();
  }

  Scheduled Notifications() const {
    Scheduled out;
    for (auto& c : native.CallsTo("notificationEvent")) out.push_back({c.args.at(3), c.args.at(2)});
    return out;
  }

  DataUser* user = nullptr;
};

}  // namespace

TEST_F(Lives, LosingWithAllLivesStartsTheClockAndSchedulesOnlyFullLives) {
  user->winStreak = 4;
  user->loseStrike = 1;
  engine::Prefs::Get().SetInt("lastPlay", 7);
  user->LoseInGame();
  EXPECT_EQ(user->mLives, 1);
  EXPECT_EQ(user->mNextTimeAddLive, kNow + 1200);
  EXPECT_EQ(native.CallsTo("notificationRemove").size(), 1u);
  ASSERT_EQ(Notifications(), (Scheduled{{"1", "1200"}}));
  EXPECT_EQ(native.CallsTo("notificationEvent")[0].args.at(0), kFullTitle);
  EXPECT_EQ(native.CallsTo("notificationEvent")[0].args.at(1), "Enjoy the challenge now! 🧠");
  EXPECT_EQ(PropertyValues("balance_heart"), std::vector<std::string>{"4"});
  EXPECT_EQ(user->winStreak, 0);
  EXPECT_EQ(user->loseStrike, 2);
  EXPECT_EQ(PropertyValues("win_streak"), std::vector<std::string>{"0"});
  EXPECT_EQ(PropertyValues("lose_streak"), std::vector<std::string>{"2"});
  EXPECT_EQ(engine::Prefs::Get().GetInt("lastPlay"), -1);
}

TEST_F(Lives, LosingTheLastLifeSchedulesBothAndKeepsARunningClock) {
  user->mLives = 4;
  user->mNextTimeAddLive = kNow + 300;
  user->LoseInGame();
  EXPECT_EQ(user->mLives, 5);
  EXPECT_EQ(user->mNextTimeAddLive, kNow + 300);
  EXPECT_EQ(Notifications(), (Scheduled{{"0", "1200"}, {"1", "6000"}}));
  auto one = native.CallsTo("notificationEvent")[0].args;
  EXPECT_EQ(one.at(0), kOneLifeTitle);
  EXPECT_EQ(one.at(1), "Let's play! ❤️🔥");

  native.ClearCalls();
  user->LoseInGame();  // no life left to lose: the count stays, the reminders are renewed
  EXPECT_EQ(user->mLives, 5);
  EXPECT_TRUE(PropertyValues("balance_heart").empty());
  EXPECT_EQ(Notifications().size(), 2u);
}

TEST_F(Lives, LosingWhileUnlimitedCostsNoLifeButStillCountsTheStreaks) {
  user->mLivesInfinity = kNow + 60;
  user->mLives = 2;
  user->mNextTimeAddLive = kNow + 500;
  user->winStreak = 3;
  user->LoseInGame();
  EXPECT_EQ(user->mLives, 2);
  EXPECT_EQ(user->mNextTimeAddLive, kNow + 500);
  EXPECT_TRUE(native.CallsTo("notificationEvent").empty());
  EXPECT_EQ(user->winStreak, 0);
  EXPECT_EQ(user->loseStrike, 1);
}

TEST_F(Lives, RefillKeepsThePhase) {
  struct Case {
    int32_t missing;
    int64_t late;  // seconds past mNextTimeAddLive (negative: not due yet)
    int32_t missingAfter;
    int64_t nextAfter;  // relative to now
  };
  const Case cases[] = {
      {5, 100, 4, 1100},              // one due, the next keeps the phase
      {3, 2500, 0, -2500},            // 1 + 2 whole periods: full, the stale clock stays
      {3, 1199, 2, 1},
      {3, 1200, 1, 1200},
      {2, 0, 2, 0},                   // exactly at the time: not yet
      {2, -30, 2, 30},
      {5, 400000000, 0, -400000000},  // years away: full, no overflow
  };
  for (const Case& c : cases) {
    user->mLives = c.missing;
    user->mNextTimeAddLive = kNow - c.late;
    std::filesystem::remove(SavePath());
    user->CheckLive();
    EXPECT_EQ(user->mLives, c.missingAfter) << c.missing << " missing, " << c.late << " late";
    EXPECT_EQ(user->mNextTimeAddLive, kNow + c.nextAfter) << c.missing << " missing, " << c.late << " late";
    EXPECT_EQ(std::filesystem::exists(SavePath()), c.late > 0) << "saves whenever the time has passed";
  }
}

TEST_F(Lives, ClockRunsOnTheVirtualClock) {
  user->mLives = 2;
  user->mNextTimeAddLive = kNow + 2;
  harness->RunFor(2.0);
  user->CheckLive();
  EXPECT_EQ(user->mLives, 2);
  harness->RunFor(1.0);
  user->CheckLive();
  EXPECT_EQ(user->mLives, 1);
  EXPECT_EQ(user->mNextTimeAddLive, kNow + 2 + 1200);
  EXPECT_EQ(PropertyValues("balance_heart"), std::vector<std::string>{"4"});
}

TEST_F(Lives, ReopeningLaterBringsBackTheLivesDue) {
  // What an earlier run left: 3 lives missing, the next one due 2500 s before this start.
  Shutdown();
  Boot(kNow);
  WriteSave("{\n\"DataUser\":{\"mLives\":3,\"mNextTimeAddLive\":" + std::to_string(kNow - 2500) +
            ",\"mTimeLogin\":" + std::to_string(kDayStart) + "},\n\"DataTutorial\":{}}");
  Kest_UserData& s = StartStore();
  EXPECT_EQ(s.dataUser.mLives, 0);
  EXPECT_EQ(PropertyValues("balance_heart"), std::vector<std::string>{"5"});
  EXPECT_NE(ReadSave().find("\"mLives\":0,"), std::string::npos);
}

TEST_F(Lives, ClockSetBackRestoresNothing) {
  user->mLives = 3;
  user->mNextTimeAddLive = kNow + 600;
  SetNow(kNow - 86400 * 3);
  user->InitData();
  EXPECT_EQ(user->mLives, 3);
  EXPECT_EQ(user->mNextTimeAddLive, kNow + 600);
}

TEST_F(Lives, UnlimitedWindowAndStates) {
  EXPECT_EQ(user->GetLivesState(), LivesState::Full);
  user->mLivesInfinity = kNow - 86400;  // ended yesterday
  user->AddLivesByMinute(30);
  EXPECT_EQ(user->mLivesInfinity, kNow + 1800);
  EXPECT_TRUE(user->IsInfinityLives());
  EXPECT_EQ(user->GetLivesState(), LivesState::Infinity);

  user->mLivesInfinity = kNow + 600;
  user->AddLivesByMinute(30);
  EXPECT_EQ(user->mLivesInfinity, kNow + 2400);

  user->mLivesInfinity = kNow;  // ends now: no longer unlimited
  EXPECT_FALSE(user->IsInfinityLives());
  user->mLives = 1;
  EXPECT_EQ(user->GetLivesState(), LivesState::Refilling);
  EXPECT_EQ(user->GetMaxLives(), 5);
}

// Values a damaged or hand-edited save may hold. The sanitizer build stops at any signed
// overflow, so each case also proves the arithmetic stays inside 64 bits.
TEST_F(Lives, ExtremeSavedValuesNeitherOverflowNorGiveLives) {
  struct Case {
    const char* name;
    int32_t lives;
    int64_t infinity, nextLife;
  } cases[] = {
      {"refill time at the 64-bit minimum", 3, 0, std::numeric_limits<int64_t>::min()},
      {"refill time at the 64-bit maximum", 3, 0, std::numeric_limits<int64_t>::max()},
      {"unlimited until the end of 64 bits", 0, std::numeric_limits<int64_t>::max(), 0},
      {"unlimited since the 64-bit minimum", 2, std::numeric_limits<int64_t>::min(), 0},
  };
  for (const Case& c : cases) {
    user->mLives = c.lives;
    user->mLivesInfinity = c.infinity;
    user->mNextTimeAddLive = c.nextLife;
    user->CheckLive();
    user->LoseInGame();
    user->AddLivesByMinute(std::numeric_limits<int32_t>::max());
    EXPECT_GE(user->mLives, 0) << c.name;
    EXPECT_LE(user->mLives, 5) << c.name;
    EXPECT_GE(user->mLivesInfinity, c.infinity) << c.name << ": the window never moves back";
  }
}

// The lives missing are 0 to 5; a save with any other count reads as the nearest end.
TEST_F(Lives, SavedLivesOutsideTheirRangeReadAsTheNearestEnd) {
  for (auto [saved, read] : {std::pair{-2147483648LL, 0}, {-1LL, 0}, {3LL, 3}, {6LL, 5}, {2147483647LL, 5}}) {
    auto root = ParseSaveText("{\"DataUser\":{\"mLives\":" + std::to_string(saved) + "}}", nullptr);
    ASSERT_TRUE(root);
    DataUser loaded;
    loaded.ParseFromText((*root)["DataUser"]);
    EXPECT_EQ(loaded.mLives, read) << saved;
  }
}
