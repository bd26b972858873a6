#pragma once
// The difficulty of the built-in levels against each other, measured by the solver: the
// moves of a shortest solution and the states searched to find it (a level's figure is
// that of its hardest board). Two things must hold: the game gets harder as it goes on
// (the mean over each band of fifty levels does not fall, and the last band is well above
// the first), and every level of the hard list is clearly harder than the ordinary levels
// around it.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/validate/level_checks.h"

struct DifficultyRules {
  int32_t bandSize = 50;
  double bandDropAllowed = 0.95;  // a band's mean may not fall below this share of the last
  double firstToLast = 1.5;       // the last band's mean over the first band's, at least
  int32_t neighbours = 4;         // ordinary levels compared on each side of a hard one
  double hardMoves = 1.15;        // a hard level's moves over its neighbours' median, at least
  double hardEffort = 1.5;        // and its search effort over theirs
};

struct DifficultyReport {
  std::vector<double> bandMeans;                             // mean moves of each band
  std::vector<std::pair<int32_t, std::string>> hardProblems;  // level index, what is wrong
  std::vector<std::string> curveProblems;

  bool Ok() const { return hardProblems.empty() && curveProblems.empty(); }
};

// Only levels whose every board was solved are measured.
DifficultyReport CheckDifficulty(const std::vector<LevelReport>& levels, const DifficultyRules& rules = {});
