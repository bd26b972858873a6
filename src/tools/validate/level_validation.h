#pragma once
// The whole validation run over the levels of one source, shared by the command and the
// tests: every level checked (on several threads; the checks share nothing), then the
// difficulty compared across levels.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "tools/validate/difficulty_checks.h"
#include "tools/validate/level_checks.h"

struct ValidationReport {
  std::vector<LevelReport> levels;
  DifficultyReport difficulty;

  int32_t Failed() const;
  bool Ok() const { return Failed() == 0 && difficulty.curveProblems.empty(); }
};

// Levels 0 .. count - 1 with their kinds and hard marks from the game's catalogue.
ValidationReport ValidateLevels(const LevelTextSource& source, int32_t count, const BoardJudgeFn& judge,
                                int32_t threads);

// The built-in level files, as the game reads them when nothing was downloaded.
std::string BuiltInLevelText(const std::string& name);
// The files of a folder laid out like the built-in one ("Level_8a.json").
LevelTextSource FolderLevelSource(const std::string& folder);

// One line per level and the summary.
void PrintValidation(const ValidationReport& report, std::ostream& out);
