#include "tools/generator/level_gens_folder.h"

#include <chrono>
#include <random>
#include <system_error>

#include "engine/files.h"
#include "engine/platform.h"

std::filesystem::path LevelGensFolder() { return engine::Platform::DataFolder() / "Resources" / "LevelGens"; }

std::filesystem::path LevelGensPath(int32_t levelNumber) {
  return LevelGensFolder() / ("Level_" + std::to_string(levelNumber) + ".json");
}

bool WriteLevelFile(const std::filesystem::path& path, const LevelData& level, std::string* error) {
  std::error_code ec;
  // A bare file name lies in the current folder, which is there already.
  if (!path.parent_path().empty()) std::filesystem::create_directories(path.parent_path(), ec);
  if (ec) {
    if (error) *error = "cannot create " + path.parent_path().string() + ": " + ec.message();
    return false;
  }
  return engine::WriteFileAtomic(path, SerializeLevelData(level), error);
}

uint32_t ClockSeed() {
  const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  // Two runs in the same clock tick (a script calling the tool twice) still differ.
  std::random_device device;
  return uint32_t(ticks) ^ uint32_t(uint64_t(ticks) >> 32) ^ device();
}
