#pragma once
// Kest_DataUtils: where a level file's text comes from. A downloaded level archive (unpacked
// into the data folder) wins over the built-in files once its data version is at least the
// built-in one; otherwise the built-in text is used.
#include <cstdint>
#include <string>

#include "board/level/level_source.h"

class Kest_DataUtils {
 public:
  // The preference key of the installed level-data version, and the built-in version.
  static constexpr const char* KEY_VER_FILE = level_source::kVersionKey;
  static constexpr int32_t VER_FILE = level_source::kBuiltInVersion;

  // Where a level's text was found.
  enum class Source : int32_t { None = -1, BuiltIn = 0, Downloaded = 1 };
  struct Found {
    std::string text;  // "" when neither source has it
    Source source = Source::None;
  };

  // `path` is a level name without extension ("Levels/Level_3a"). With `setLoadFrom`,
  // GameManager::loadFrom also records a source found; whoever compares sources reads them
  // from the answer, never from that record.
  static Found GetLevelText(const std::string& path, bool setLoadFrom);
  // The text alone, or "" when neither source has it.
  static std::string GetDataClientByFolder(const std::string& path, bool setLoadFrom) {
    return GetLevelText(path, setLoadFrom).text;
  }
  // The built-in text "datagame/" + nameFile, or "".
  static std::string GetDataClientByResources(const std::string& nameFile);
};
