#pragma once
// The names the game gives its level files: "Level_12" for a level's first board, "Level_12a"
// and "Level_12b" for its later ones, each with ".json" on disk.
#include <cstdint>
#include <optional>
#include <string_view>

struct LevelFileName {
  int32_t number = 0;  // as the file names it: 1 for the first level
  char stage = 0;      // 0, 'a' or 'b'
};

// The number and stage of "Level_N", "Level_Na" or "Level_Nb" (N decimal digits that fit 32
// bits), with or without ".json" as `withJson` says; nothing for any other name.
std::optional<LevelFileName> ParseLevelFileName(std::string_view name, bool withJson);
