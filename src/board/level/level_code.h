#pragma once
// Share codes: a level written as one short line of text a player can paste into a chat or
// an address (the URL-safe base-64 alphabet). A code holds every field the level format
// holds, so its level writes out as the same file; it starts with its format's version and
// ends with a checksum, so a code that was cut, retyped wrongly or made up is refused whole,
// never played half read.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "board/level/level_data.h"

// The format the codes written now have; its character starts every code.
constexpr uint8_t kLevelCodeVersion = 1;
// The largest level the format allows comes to about 28,000 characters; a longer text is
// refused before it is decoded.
constexpr size_t kMaxLevelCodeChars = 32768;

// The code of `level`, or nothing and the reason when the level does not pass the level
// check (CheckLevelData): a code only ever carries a playable file.
std::optional<std::string> EncodeLevelCode(const LevelData& level, std::string* error);

// The level of `code` (blanks around it are ignored, as a paste brings them), or nothing and
// why it is refused: a character outside the alphabet, a version this game does not read, a
// checksum that does not match (a character changed, missing or added), sizes beyond the
// format's limits, data after the level, or a level the level check refuses.
std::optional<LevelData> DecodeLevelCode(std::string_view code, std::string* error);
