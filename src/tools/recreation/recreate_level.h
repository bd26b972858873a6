#pragma once
// RecreateLevel: the designers' way to get a fresh level out of one being played. The
// board's colours are swapped by a random permutation and the result is written as a new
// level file; the played board is not touched. The key R in the play scene calls it with
// the board controller's record and its targetLevelToSaveJson.
//
// Colours are file colour ids throughout: the record keeps the ids as the file has them.
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "board/level/level_data.h"

// The distinct colour ids of every block of every layer of every stack, in the order they
// first appear (stacks in order, layers in order, blocks from the bottom).
std::vector<int32_t> CollectColourIds(const LevelData& level);

// The permutation of a run: each collected id with its new id, the new ids being the
// collected ones shuffled (Fisher-Yates, drawn from `seed`).
std::vector<std::pair<int32_t, int32_t>> ShuffleColourIds(const LevelData& level, uint32_t seed);

// A copy of `level` whose block ids, curtain colours and required colours are swapped by
// `swap` (collected id -> new id). Ids that are not swapped (-1, colours no block has, a
// required colour that is not a number) stay as they are.
LevelData RecolourLevel(const LevelData& level, const std::vector<std::pair<int32_t, int32_t>>& swap);

struct RecreateResult {
  bool ok = false;
  std::filesystem::path path;
  std::string error;
  std::vector<std::pair<int32_t, int32_t>> swap;  // collected id -> new id
  LevelData level;                                // what was written
};

// Permutes, sets the copy's levelNumber to `targetLevelToSaveJson` and writes it to the
// data folder's "Resources/LevelGens/Level_{target}.json", replacing a file there. Logs
// every swap and the outcome; a missing or empty record is refused with a logged error.
RecreateResult RecreateLevel(const LevelData* levelData, int32_t targetLevelToSaveJson, uint32_t seed);
RecreateResult RecreateLevel(const LevelData* levelData, int32_t targetLevelToSaveJson);
