/*
 * Strips the fixed parts of a level file name from both ends until only the number should remain.
 */
#include "board/level/level_file_name.h"

#include <charconv>

std::optional<LevelFileName> ParseLevelFileName(std::string_view name, bool withJson) {
  constexpr std::string_view kPrefix = "Level_", kJson = ".json";
  if (withJson) {
    if (name.size() < kJson.size() || name.substr(name.size() - kJson.size()) != kJson) return std::nullopt;
    name.remove_suffix(kJson.size());
  }
  if (name.substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
  name.remove_prefix(kPrefix.size());
  LevelFileName out;
  // The stage letter is taken off first because the number must fill all that is left.
  if (!name.empty() && (name.back() == 'a' || name.back() == 'b')) {
    out.stage = name.back();
    name.remove_suffix(1);
  }
  // from_chars would accept a minus sign, so "Level_-3" is refused here.
  if (name.empty() || name.front() < '0' || name.front() > '9') return std::nullopt;
  auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), out.number);
  // Catches a number too large for 32 bits, and leftovers as in "Level_12x".
  if (ec != std::errc() || end != name.data() + name.size()) return std::nullopt;
  return out;
}
