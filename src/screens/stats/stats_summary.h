#pragma once
// What the statistics screen shows, worked out from the kept results alone (no nodes): the
// levels won, the stars in all and by band of levels, a bar a level for the plot of moves
// against the best, the helps' counts and the daily streak.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "data/level_stats.h"

namespace stats_screen {

constexpr int32_t kBandSize = 50;  // levels a band of stars spans

struct Bar {
  int32_t level = 0;
  std::optional<int32_t> moves;  // the fewest of the player's wins; none when not kept
  std::optional<int32_t> best;   // the level's proven best, where it is known
  int32_t stars = 0;
};

struct StarBand {
  int32_t first = 0, last = 0;  // level numbers
  int32_t stars = 0;
  int32_t outOf = 0;  // three a won level of the band
};

struct Summary {
  int32_t levelsWon = 0;
  int32_t stars = 0;
  std::vector<StarBand> bands;
  std::vector<Bar> bars;  // level 1 on, every won level and every level with a kept result
  int32_t tallest = 0;    // the most moves or best of any bar, the plot's scale
  AssistCounts counts;
  int32_t dailyStreak = 0;
};

// The best of a level number, where it is known.
using BestOf = std::function<std::optional<int32_t>(int32_t level)>;

// `levelsWon`: the levels below the player's level; results above it (kept before a reset of
// the level) count as won too. At most `maxLevel` bars.
Summary Summarise(const std::map<int32_t, LevelResult>& results, int32_t levelsWon, const BestOf& best,
                  const AssistCounts& counts, int32_t dailyStreak, int32_t maxLevel);

}  // namespace stats_screen
