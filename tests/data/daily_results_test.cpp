// The daily results file: the best of a day's wins kept, the reward marked once, the streak of
// days won in a row, the file read back as written, and a damaged file set aside.
#include <gtest/gtest.h>

#include "data/daily_results.h"
#include "engine/files.h"
#include "engine/log.h"
#include "support/harness.h"

namespace {

// There is no fallback for text that does not parse, so pass real dates only.
DailyDate Day(const char* text) { return DailyDate::Parse(text).value(); }

// Each test gets a fresh fixture, so its folder starts without a results file.
class Daily : public ::testing::Test {
 protected:
  std::filesystem::path File() const { return dir.Path() / "daily_results.json"; }
  testing_support::TempDir dir;
  engine::LogCapture log;
};

// The inner scope ends the first object before a second one reads the file, so the later checks
// see what was stored and not what was in memory.
TEST_F(Daily, ADaysBestWinAndItsRewardAreKeptAcrossARestart) {
  {
    DailyResults results(File());
    EXPECT_FALSE(results.Result(Day("2027-01-05")));
    EXPECT_FALSE(results.MarkRewarded(Day("2027-01-05"))) << "no reward before a win";
    const DailyResults::Win first = results.RecordWin(Day("2027-01-05"), 30, 2);
    EXPECT_TRUE(first.firstOfDay);
    EXPECT_TRUE(results.MarkRewarded(Day("2027-01-05")));
    EXPECT_FALSE(results.MarkRewarded(Day("2027-01-05"))) << "once a day";
    const DailyResults::Win worse = results.RecordWin(Day("2027-01-05"), 34, 1);
    EXPECT_FALSE(worse.firstOfDay);
    EXPECT_FALSE(worse.better);
    EXPECT_TRUE(results.RecordWin(Day("2027-01-05"), 21, 3).better);
    // A win with four stars is refused outright and leaves no entry, which is why one day is found
    // after the restart.
    EXPECT_FALSE(results.RecordWin(Day("2027-01-06"), 9, 4).firstOfDay) << "no fourth star";
    EXPECT_FALSE(results.Result(Day("2027-01-06")));
  }
  const DailyResults again(File());
  ASSERT_EQ(again.Results().size(), 1u);
  const DailyResult r = *again.Result(Day("2027-01-05"));
  EXPECT_TRUE(r.won);
  EXPECT_EQ(r.moves, 21);
  EXPECT_EQ(r.stars, 3);
  // The better win came after the reward was marked, so improving a day replaces its moves and
  // stars but keeps the mark.
  EXPECT_TRUE(r.rewarded);
}

TEST_F(Daily, TheStreakCountsDaysWonInARowUpToTodayOrYesterday) {
  DailyResults results(File());
  for (const char* d : {"2027-12-28", "2027-12-30", "2027-12-31", "2028-01-01"}) results.RecordWin(Day(d), 20, 3);
  struct Case {
    const char* today;
    int32_t streak;
  } cases[] = {
      {"2028-01-01", 3},  // 12-30, 12-31, 01-01 across the year's end; 12-29 was missed
      {"2028-01-02", 3},  // today not played yet: the streak still lives
      {"2028-01-03", 0},  // a whole day without a win ends it
      {"2027-12-30", 1},
      {"2027-12-29", 1},
      {"2027-12-27", 0},
  };
  // Counting starts at the given day if it was won, otherwise at the day before. For 12-29 that
  // finds 12-28 and stops, giving 1. Wins later than the given day do not count, so 12-27 gives 0.
  for (const Case& c : cases) EXPECT_EQ(results.Streak(Day(c.today)), c.streak) << c.today;
}

TEST_F(Daily, ADamagedFileIsSetAsideAndTheGameGoesOn) {
  // Each text breaks one thing: the syntax, the format name, the version, a date (2027 has no 29
  // February), or the type or range of a field. One bad day is enough to reject the whole file.
  const char* damaged[] = {
      "{not json",
      R"({"format":"tindle-level-stats","version":1,"days":{}})",
      R"({"format":"tindle-daily-results","version":2,"days":{}})",
      R"({"format":"tindle-daily-results","version":1,"days":{"2027-02-29":{"won":true,"moves":3,"stars":1}}})",
      R"({"format":"tindle-daily-results","version":1,"days":{"2027-01-05":{"won":"yes","moves":3,"stars":1}}})",
      R"({"format":"tindle-daily-results","version":1,"days":{"2027-01-05":{"won":true,"moves":-4,"stars":1}}})",
      R"({"format":"tindle-daily-results","version":1,"days":{"2027-01-05":{"won":true,"moves":4,"stars":1,"rewarded":1}}})",
  };
  int n = 0;
  for (const char* text : damaged) {
    SCOPED_TRACE(text);
    ++n;
    ASSERT_TRUE(engine::WriteFileAtomic(File(), text, nullptr));
    // Without this, the message from the previous round would satisfy the check below.
    log.Clear();
    DailyResults results(File());
    EXPECT_TRUE(results.Results().empty());
    EXPECT_TRUE(log.Contains("cannot be read"));
    // Files set aside in earlier rounds stay in the folder, so the number rises with each round,
    // from 1 to 7.
    const auto aside = dir.Path() / ("daily_results.json.corrupt-" + std::to_string(n));
    EXPECT_EQ(engine::ReadFile(aside).value_or(""), text) << "kept as it was";
    EXPECT_TRUE(results.RecordWin(Day("2027-01-07"), 12, 2).firstOfDay) << "and the next win is kept";
    // A second object reads the file while the first is still alive, so the win must be written
    // when it is recorded, not when the object goes away.
    EXPECT_EQ(DailyResults(File()).Result(Day("2027-01-07"))->moves, 12);
  }
}

}  // namespace
