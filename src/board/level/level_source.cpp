/*
 * Finds a level's text, trying the data folder first and then the built-in resources. Both public
 * calls signal a missing level with empty text and not with an error.
 */
#include "board/level/level_source.h"

#include <filesystem>
#include <system_error>

#include "board/level/level_data.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/resources.h"

namespace level_source {

Text Find(const std::string& path, bool takeDownloadedAsIs) {
  // With no stored version this is 0, below the built-in 6, so a downloaded file is passed over
  // unless takeDownloadedAsIs is set.
  const int32_t stored = engine::Prefs::Get().GetInt(kVersionKey, 0);
  const std::string full = engine::Platform::DataFolder().string() + "/datagame/" + path + ".json";
  engine::Log::Info("Path Load: " + full);
  engine::Log::Info("verServer: " + std::to_string(stored) + ", verFile: " + std::to_string(kBuiltInVersion));

  // With an error code, a failed lookup gives false instead of throwing, and the built-in text is
  // used.
  std::error_code ec;
  const bool exists = std::filesystem::is_regular_file(full, ec);
  if (exists && (takeDownloadedAsIs || stored >= kBuiltInVersion)) {
    std::string why;
    if (auto text = engine::ReadFile(full, &why, kMaxLevelFileBytes)) {
      engine::Log::Info("Load From File");
      return {std::move(*text), From::DataFolder};
    }
    // A downloaded file that cannot be read must not cost the player the level.
    engine::Log::Warning("Level file " + full + " could not be read (" + why + "); using the built-in one.");
  }
  std::string text = BuiltIn(path);
  // The default Text says Nowhere, so an empty built-in file counts as no level.
  if (text.empty()) return {};
  engine::Log::Info("Load From Res");
  return {std::move(text), From::BuiltIn};
}

std::string BuiltIn(const std::string& nameFile) {
  return engine::Resources::Load("datagame/" + nameFile).value_or("");
}

}  // namespace level_source
