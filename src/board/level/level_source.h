#pragma once
// Where a level file's text comes from. A downloaded level archive (unpacked into the data
// folder's datagame/) wins over the built-in files once its data version is at least the
// built-in one, or always where the installation takes downloaded files as they are (the
// video-editing switch); otherwise the built-in text is used.
#include <cstdint>
#include <string>

namespace level_source {

// The preference key of the installed level-data version, and the built-in version.
inline constexpr const char* kVersionKey = "key_ver_data_x";
inline constexpr int32_t kBuiltInVersion = 6;

enum class From { Nowhere, DataFolder, BuiltIn };

struct Text {
  std::string text;  // "" when neither source has the level
  From from = From::Nowhere;
};

// `path` is a level name without extension ("Levels/Level_3a").
Text Find(const std::string& path, bool takeDownloadedAsIs);
// The built-in text "datagame/" + nameFile, or "".
std::string BuiltIn(const std::string& nameFile);

}  // namespace level_source
