#pragma once
// A level file named by a user (the game's --level-file, the tools): read within the
// format's byte limit, regular files only, parsed and checked, so that every caller refuses
// the same files with the same reasons.
#include <filesystem>
#include <optional>
#include <string>

#include "board/level/level_data.h"

// The checked level, or nothing and `error`: why it cannot be read, why it is not a level,
// or the list of its problems (one per line, each indented by two spaces).
std::optional<LevelData> ReadLevelFile(const std::filesystem::path& path, std::string* error);
// The same for text already read.
std::optional<LevelData> LevelFromFileText(const std::string& text, std::string* error);
