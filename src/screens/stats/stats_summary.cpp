/*
 * Builds the whole Summary in a single pass over the levels from 1 up, filling the bars, the star
 * totals, the bands and the plot's scale together.
 */
#include "screens/stats/stats_summary.h"

#include <algorithm>

namespace stats_screen {

Summary Summarise(const std::map<int32_t, LevelResult>& results, int32_t levelsWon, const BestOf& best,
                  const AssistCounts& counts, int32_t dailyStreak, int32_t maxLevel) {
  Summary s;
  s.counts = counts;
  s.dailyStreak = dailyStreak;
  int32_t last = std::max(levelsWon, 0);
  if (!results.empty()) last = std::max(last, results.rbegin()->first);
  last = std::min(last, std::max(maxLevel, 0));
  s.levelsWon = last;
  s.bars.reserve(size_t(last));
  for (int32_t level = 1; level <= last; ++level) {
    Bar bar;
    bar.level = level;
    if (auto it = results.find(level); it != results.end()) {
      bar.moves = it->second.moves;
      bar.stars = it->second.stars;
    }
    if (best) bar.best = best(level);
    s.stars += bar.stars;
    s.tallest = std::max({s.tallest, bar.moves.value_or(0), bar.best.value_or(0)});

    // Levels come in rising order, so a new band is only needed at the end: level 50 falls in band
    // 0 (1 to 50), level 51 opens band 1 (51 to 100).
    const int32_t band = (level - 1) / kBandSize;
    if (s.bands.size() <= size_t(band))
      s.bands.push_back({band * kBandSize + 1, (band + 1) * kBandSize, 0, 0});
    s.bands.back().stars += bar.stars;
    s.bands.back().outOf += 3;
    s.bars.push_back(bar);
  }
  return s;
}

}  // namespace stats_screen
