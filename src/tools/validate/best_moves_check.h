#pragma once
// The shipped best-moves table against a validation run: the table a run proves, and what
// differs between it and a table in hand (a board missing, another count, a level text
// changed since the table was written).
#include <string>
#include <vector>

#include "board/level/best_moves.h"
#include "tools/validate/level_validation.h"

// The board names of a level's boards as the report holds them: "Level_12", "Level_12a", ...
std::string BoardName(int32_t levelIndex, size_t board);

// Every solved board of the report, with the digest of its text from `source`.
BestMovesTable TableFromReport(const ValidationReport& report, const LevelTextSource& source);

// One line per board of the report that `table` does not match.
std::vector<std::string> StaleBestMoves(const BestMovesTable& proven, const BestMovesTable& table);
