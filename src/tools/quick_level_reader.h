#pragma once
// Level files as the tools and the game write them, read without building a JSON document:
// reading a standard board that way took as long as solving it, and a designer's solve is
// one process per board.
//
// Only the plain spelling is taken: the known keys each once, integers that fit 32 bits,
// null, and an allowedData string without escapes. Anything else (and anything the full
// reader would refuse) is left to ParseLevelData, so both give the same level or the same
// error.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "board/level/level_data.h"

// The level of `text` when it is spelt plainly and is a valid level; nothing otherwise.
std::optional<LevelData> ReadPlainLevelText(std::string_view text);

// ReadLevelFile, with the plain spelling read by ReadPlainLevelText: the same level, or
// the same error.
std::optional<LevelData> ReadLevelFileQuickly(const std::filesystem::path& path, std::string* error);
