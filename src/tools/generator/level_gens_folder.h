#pragma once
// Where the designer tools put the levels they write: "Resources/LevelGens" in the data
// folder, one "Level_{n}.json" per level number. A new file replaces an old one of the same
// number.
#include <cstdint>
#include <filesystem>
#include <string>

#include "board/level/level_data.h"

std::filesystem::path LevelGensFolder();
std::filesystem::path LevelGensPath(int32_t levelNumber);

// Writes `level` in the file format (indented) to `path`, creating its folder. False, with
// the reason in `error`, when the folder or the file cannot be written.
bool WriteLevelFile(const std::filesystem::path& path, const LevelData& level, std::string* error);

// A seed for the tools' random sources that differs from run to run.
uint32_t ClockSeed();
