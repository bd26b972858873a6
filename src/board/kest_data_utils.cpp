#include "board/kest_data_utils.h"

#include <filesystem>
#include <system_error>

#include "board/game_manager.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "online/config.h"

Kest_DataUtils::Found Kest_DataUtils::GetLevelText(const std::string& path, bool setLoadFrom) {
  const int32_t stored = engine::Prefs::Get().GetInt(KEY_VER_FILE, 0);
  const std::string full = engine::Platform::DataFolder().string() + "/datagame/" + path + ".json";
  engine::Log::Info("Path Load: " + full);
  engine::Log::Info("verServer: " + std::to_string(stored) + ", verFile: " + std::to_string(VER_FILE));

  std::error_code ec;
  const bool exists = std::filesystem::is_regular_file(full, ec);
  if (exists && (Config::BUILD_VIDEO_EDT_ON || stored >= VER_FILE)) {
    std::string why;
    if (auto text = engine::ReadFile(full, &why, kMaxLevelFileBytes)) {
      engine::Log::Info("Load From File");
      if (setLoadFrom) GameManager::loadFrom = int32_t(Source::Downloaded);
      return {std::move(*text), Source::Downloaded};
    }
    // A downloaded file that cannot be read must not cost the player the level.
    engine::Log::Warning("Level file " + full + " could not be read (" + why + "); using the built-in one.");
  }
  std::string text = GetDataClientByResources(path);
  if (text.empty()) return {};
  if (setLoadFrom) GameManager::loadFrom = int32_t(Source::BuiltIn);
  engine::Log::Info("Load From Res");
  return {std::move(text), Source::BuiltIn};
}

std::string Kest_DataUtils::GetDataClientByResources(const std::string& nameFile) {
  return engine::Resources::Load("datagame/" + nameFile).value_or("");
}
