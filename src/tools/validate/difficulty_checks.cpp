/*
 * Judges the difficulty of a run of levels from their solved move counts and search effort.
 * CheckBands averages the moves of fixed-size bands and looks for drops along the curve; CheckHard
 * holds each solved hard level against the ordinary levels around it. Both measure against levels
 * that are solved and not hard, so hard levels and unsolved ones do not shift the yardstick, and
 * both write into the one report.
 */
#include "tools/validate/difficulty_checks.h"

#include <algorithm>
#include <cstdio>

namespace {

template <class T>
double Median(std::vector<T> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t m = v.size() / 2;
  // An even count takes the mean of the middle two: 3, 5, 9, 10 gives 7.
  return v.size() % 2 ? double(v[m]) : (double(v[m - 1]) + double(v[m])) / 2;
}

std::string Fixed(double x) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", x);
  return buf;
}

bool Ordinary(const LevelReport& r) { return !r.hard && r.AllSolved(); }

void CheckBands(const std::vector<LevelReport>& levels, const DifficultyRules& rules, DifficultyReport& out) {
  // bandSize must be positive, since a step of 0 would never end the loop. The last band may be
  // shorter than the others.
  for (size_t start = 0; start < levels.size(); start += size_t(rules.bandSize)) {
    double sum = 0;
    int32_t n = 0;
    for (size_t i = start; i < std::min(levels.size(), start + size_t(rules.bandSize)); ++i)
      if (Ordinary(levels[i])) sum += levels[i].Moves(), ++n;
    out.bandMeans.push_back(n ? sum / n : 0);
  }
  // Each band is held against the one just before it. With bandDropAllowed at 0.9, a band after
  // one averaging 20 is reported below 18. Level numbers in the text count from 1, so band 2 of
  // size 50 starts at level 101.
  for (size_t b = 1; b < out.bandMeans.size(); ++b)
    if (out.bandMeans[b] < rules.bandDropAllowed * out.bandMeans[b - 1])
      out.curveProblems.push_back("levels " + std::to_string(b * size_t(rules.bandSize) + 1) + " onwards average " +
                                  Fixed(out.bandMeans[b]) + " moves, down from " + Fixed(out.bandMeans[b - 1]));
  if (out.bandMeans.size() > 1 && out.bandMeans.back() < rules.firstToLast * out.bandMeans.front())
    out.curveProblems.push_back("the last levels average " + Fixed(out.bandMeans.back()) + " moves, not clearly above the " +
                                Fixed(out.bandMeans.front()) + " of the first");
}

void CheckHard(const std::vector<LevelReport>& levels, const DifficultyRules& rules, DifficultyReport& out) {
  for (size_t i = 0; i < levels.size(); ++i) {
    const LevelReport& h = levels[i];
    if (!h.hard || !h.AllSolved()) continue;
    std::vector<int32_t> moves;
    std::vector<int64_t> effort;
    auto take = [&](size_t j) {
      moves.push_back(levels[j].Moves());
      effort.push_back(levels[j].Effort());
    };
    int32_t before = 0, after = 0;
    // The test reads j before lowering it, so the walk runs from i - 1 down to 0 without the
    // unsigned index wrapping. Levels that are not ordinary are stepped over and do not count
    // towards `neighbours`.
    for (size_t j = i; j-- > 0 && before < rules.neighbours;)
      if (Ordinary(levels[j])) take(j), ++before;
    for (size_t j = i + 1; j < levels.size() && after < rules.neighbours; ++j)
      if (Ordinary(levels[j])) take(j), ++after;
    // With no ordinary level on either side there is no median to compare with, so the level is
    // not judged.
    if (moves.empty()) continue;
    const double m = Median(moves), e = Median(effort);
    // Falling short on either measure is enough. With hardMoves at 1.5 and a median of 20 moves,
    // 29 moves is reported whatever the effort, while 30 passes on moves.
    if (h.Moves() < rules.hardMoves * m || double(h.Effort()) < rules.hardEffort * e)
      out.hardProblems.push_back({int32_t(i), "hard level not clearly harder than its neighbours: " +
                                                  std::to_string(h.Moves()) + " moves and effort " +
                                                  std::to_string(h.Effort()) + " against their median " + Fixed(m) +
                                                  " and " + Fixed(e)});
  }
}

}  // namespace

DifficultyReport CheckDifficulty(const std::vector<LevelReport>& levels, const DifficultyRules& rules) {
  DifficultyReport out;
  CheckBands(levels, rules, out);
  CheckHard(levels, rules, out);
  return out;
}
