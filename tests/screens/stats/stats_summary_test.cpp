// The statistics' sums from the kept results: the stars of each band of fifty levels count
// three for every won level of it, a level won before results were kept is a slot with no
// bar, results past the player's level still count, and the plot's scale is its tallest.
#include <gtest/gtest.h>

#include "screens/stats/stats_summary.h"

namespace {

using stats_screen::Summarise;

TEST(StatsSummary, BandsSlotsAndScaleFollowTheKeptResults) {
  std::map<int32_t, LevelResult> results = {{1, {5, 3}}, {2, {9, 1}}, {50, {40, 2}}, {51, {12, 3}}, {53, {30, 3}}};
  // Level 3 is won but was won before results were kept; 53 lies past the player's level.
  auto best = [](int32_t level) -> std::optional<int32_t> {
    if (level == 2) return std::nullopt;  // a downloaded level: no known best
    return level == 52 ? 60 : 5;
  };
  const auto s = Summarise(results, 52, best, {3, 2, 1}, 4, 350);
  EXPECT_EQ(s.levelsWon, 53);
  EXPECT_EQ(s.stars, 3 + 1 + 2 + 3 + 3);
  ASSERT_EQ(s.bands.size(), 2u);
  EXPECT_EQ(s.bands[0].first, 1);
  EXPECT_EQ(s.bands[0].last, 50);
  EXPECT_EQ(s.bands[0].stars, 6);
  EXPECT_EQ(s.bands[0].outOf, 150);
  EXPECT_EQ(s.bands[1].first, 51);
  EXPECT_EQ(s.bands[1].stars, 6);
  EXPECT_EQ(s.bands[1].outOf, 9) << "three levels of the second band";
  ASSERT_EQ(s.bars.size(), 53u);
  EXPECT_FALSE(s.bars[2].moves) << "level 3: no bar";
  EXPECT_EQ(s.bars[2].best, 5) << "but its best is marked";
  EXPECT_FALSE(s.bars[1].best);
  EXPECT_EQ(s.tallest, 60) << "a best may stand over every bar";
  EXPECT_EQ(s.counts, (AssistCounts{3, 2, 1}));
  EXPECT_EQ(s.dailyStreak, 4);
}

TEST(StatsSummary, NothingWonAndAHugeLevelStayWithinTheLevelsThereAre) {
  const auto none = Summarise({}, 0, nullptr, {}, 0, 350);
  EXPECT_EQ(none.levelsWon, 0);
  EXPECT_TRUE(none.bars.empty());
  EXPECT_TRUE(none.bands.empty());
  EXPECT_EQ(none.tallest, 0);
  // A save edited to a level far past the last: the plot stops at the last level.
  const auto huge = Summarise({{100000, {3, 3}}}, 2000000000, nullptr, {}, 0, 350);
  EXPECT_EQ(huge.bars.size(), 350u);
  EXPECT_EQ(huge.stars, 0);
}

}  // namespace
