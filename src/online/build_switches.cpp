/*
 * Loading works in two stages, so that a settings file is applied whole or not at all.
 * ParseBuildSwitches fills a BuildSwitchValues without touching the globals, and
 * ApplyBuildSwitches copies the values present into them. Code that reads a switch before
 * LoadBuildSwitches has run sees the earlier value.
 */
#include "online/build_switches.h"

#include <system_error>

#include "engine/files.h"
#include "engine/json.h"
#include "engine/log.h"
#include "device/config.h"

namespace Config {

namespace {

constexpr const char* kVideoKey = "BUILD_VIDEO";
constexpr const char* kEditorKey = "BUILD_VIDEO_EDT";
constexpr const char* kDevelopmentKey = "DEVELOPMENT_BUILD";
constexpr const char* kDesignerKeysKey = "DESIGNER_KEYS";

}  // namespace

std::optional<BuildSwitchValues> ParseBuildSwitches(const std::string& text, std::string* error) {
  auto parsed = engine::ParseJsonObject(text, error);
  if (!parsed) return std::nullopt;
  BuildSwitchValues values;
  // One bad entry rejects the whole text: {"BUILD_VIDEO": true, "DESIGNER_KEYS": 1} does not turn
  // the video switch on.
  if (!engine::ReadOptionalFlag(*parsed, kVideoKey, &values.video, error)) return std::nullopt;
  if (!engine::ReadOptionalFlag(*parsed, kEditorKey, &values.videoEditor, error)) return std::nullopt;
  if (!engine::ReadOptionalFlag(*parsed, kDevelopmentKey, &values.development, error)) return std::nullopt;
  if (!engine::ReadOptionalFlag(*parsed, kDesignerKeysKey, &values.designerKeys, error)) return std::nullopt;
  return values;
}

void ApplyBuildSwitches(const BuildSwitchValues& values) {
  // The test is for presence, not for the value: a false in the file turns the switch off.
  if (values.video) BUILD_VIDEO_ON = *values.video;
  if (values.videoEditor) BUILD_VIDEO_EDT_ON = *values.videoEditor;
  if (values.development) DEVELOPMENT_BUILD_ON = *values.development;
  if (values.designerKeys) DESIGNER_KEYS_ON = *values.designerKeys;
}

bool LoadBuildSwitches(const std::filesystem::path& folder) {
  const std::filesystem::path file = folder / kBuildSwitchesFile;
  std::error_code ec;
  // No file is the normal case and counts as success. With the error code exists does not throw,
  // and a failed lookup is treated as no file.
  if (!std::filesystem::exists(file, ec)) return true;
  std::string why;
  auto text = engine::ReadFile(file, &why);
  std::optional<BuildSwitchValues> values = text ? ParseBuildSwitches(*text, &why) : std::nullopt;
  if (!values) {
    engine::Log::Warning("Build switches: " + file.string() + " is ignored (" + why + ")");
    return false;
  }
  ApplyBuildSwitches(*values);
  // Logs the globals after applying, so a switch the file leaves out shows the value it kept.
  engine::Log::Info(std::string("Build switches: BUILD_VIDEO ") + (BUILD_VIDEO_ON ? "on" : "off") +
                    ", BUILD_VIDEO_EDT " + (BUILD_VIDEO_EDT_ON ? "on" : "off") +
                    ", DEVELOPMENT_BUILD " + (DEVELOPMENT_BUILD_ON ? "on" : "off"));
  return true;
}

}  // namespace Config
