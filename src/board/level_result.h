#pragma once
// What a won level shows and keeps: the moves made, the level's best (the shortest solution
// of the boards played, from the table shipped with the levels) and the stars, and the
// player's best result so far from the stats file.
//
// A level with stages is one result: its moves run on over the stages, and its best is the
// sum of the stages' shortest solutions.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/level_stats.h"

struct WonLevel {
  int32_t number = 0;  // as the player sees it
  int32_t moves = 0;
  std::optional<int32_t> best;  // not known for a board the table does not hold
  int32_t stars = 0;            // 0 when the best is not known or the win not earned
  bool earned = true;           // every board won by play (not by the designers' key)
  bool newRecord = false;       // fewer moves than any earlier win (or the first win)
  std::optional<LevelResult> record;  // the kept best result, this win included
};

// The boards of level `number` as the play scene loads them (the main board and both stages,
// or only the last stage when the remote setting "play_stack" is not 0), with their texts.
std::vector<std::pair<std::string, std::string>> PlayedBoards(int32_t number, int32_t playStack);

// Settles a win; with `keep` an earned result goes into the stats file. A win not earned
// (a board the designers' key won) has no stars and keeps nothing: its moves say nothing
// about how the level plays.
WonLevel SettleWin(int32_t number, int32_t moves, const std::vector<std::pair<std::string, std::string>>& boards,
                   bool keep, bool earned = true);
