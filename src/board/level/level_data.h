#pragma once
// The level file's records. A level is one JSON object; missing keys take their defaults
// and unknown keys are ignored. Colour ids here are as stored in the file (file ids).
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/level/game_defs.h"

struct LayerData {
  std::vector<int32_t> ballIds;  // bottom slot first
};

struct TubeData {
  int32_t tubeType = 0;
  int32_t maxBallCapacity = 4;
  int32_t allowedBallId = -1;
  std::optional<std::string> allowedData;  // null when absent
  int32_t mappleData = 0;
  std::vector<LayerData> layers;

  TubeType Type() const { return static_cast<TubeType>(tubeType); }
};

struct LevelData {
  int32_t levelNumber = 0;
  std::vector<TubeData> tubes;
};

// The limits of the level format. A file beyond them is refused before its board is built,
// whoever reads it (the game, the tools): they bound the time and memory a file can cost.
constexpr size_t kMaxLevelFileBytes = size_t(1) << 20;  // the largest board written out is far smaller
constexpr int32_t kMaxLevelTubes = 26;                 // the largest board the layouts place
constexpr int32_t kMaxTubeLayers = 32;
constexpr int32_t kMaxTubeCapacity = 16;
constexpr size_t kMaxAllowedDataChars = 512;

// Reads a level text. Returns nothing (and the reason in `error`) when the text is not a
// level: not JSON, not an object, a field of the wrong type, a number outside 32 bits, no
// stacks at all, or beyond one of the limits above (the message names the limit).
std::optional<LevelData> ParseLevelData(const std::string& text, std::string* error);

// Checks what the board relies on and a file might get wrong: a known stack kind, a
// capacity of 1..16, colour ids 0..13, no layer over capacity, numeric required colours, a
// level number that is not negative. Whether the board can be won is not asked here: a
// layer a player can leave behind is a designer's warning (board/model/board_check.h).
// Each problem is described in `problems`; returns true when there are none.
bool CheckLevelData(const LevelData& level, std::vector<std::string>* problems);

// One stack as the file writes it, its keys in the file's order.
nlohmann::ordered_json TubeDataToJson(const TubeData& tube);
// Writes a level in the file format (as the level tools do), two-space indented.
std::string SerializeLevelData(const LevelData& level);
