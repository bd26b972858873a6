/*
 * Chains reading, parsing and checking, and returns a level only when all of them succeed. `error`
 * must point to a string, as it is written without a test.
 */
#include "board/level/level_file.h"

#include "engine/files.h"

std::optional<LevelData> ReadLevelFile(const std::filesystem::path& path, std::string* error) {
  std::string why;
  // The format's byte limit is passed to the read, ahead of the parser's own test.
  const std::optional<std::string> text = engine::ReadFile(path, &why, kMaxLevelFileBytes);
  if (!text) {
    *error = "cannot be read: " + why;
    return std::nullopt;
  }
  return LevelFromFileText(*text, error);
}

std::optional<LevelData> LevelFromFileText(const std::string& text, std::string* error) {
  std::string why;
  std::optional<LevelData> level = ParseLevelData(text, &why);
  if (!level) {
    *error = "is not a level file: " + why;
    return std::nullopt;
  }
  std::vector<std::string> problems;
  if (!CheckLevelData(*level, &problems)) {
    *error = "is not a valid level:";
    for (const std::string& p : problems) *error += "\n  " + p;
    return std::nullopt;
  }
  return level;
}
