#pragma once
// The video-mode switches (Config::BUILD_VIDEO_ON, Config::BUILD_VIDEO_EDT_ON) as settings of
// an installation: a designer turns them on for a filming session without a special build.
//
// The settings file is "build_switches.json" in the data folder:
//   {"BUILD_VIDEO": true, "BUILD_VIDEO_EDT": false, "DEVELOPMENT_BUILD": false}
// DEVELOPMENT_BUILD turns on the designers' test operations of the main screen (the hub's
// developmentBuild flag). DESIGNER_KEYS turns on the designers' keys in a player's level
// (Shift+T wins the board, Shift+R writes it again with its colours permuted).
// A switch the file leaves out keeps the value it had; a file that is not such an object is
// logged and changes nothing. The command line (--build-video, --build-video-edt) is applied
// after the file and can only turn a switch on.
#include <filesystem>
#include <optional>
#include <string>

#include "device/config.h"

namespace Config {

inline constexpr const char* kBuildSwitchesFile = "build_switches.json";

struct BuildSwitchValues {
  std::optional<bool> video;
  std::optional<bool> videoEditor;
  std::optional<bool> development;
  std::optional<bool> designerKeys;
};

// The designers' test operations; off for players.
inline bool DEVELOPMENT_BUILD_ON = false;
// The designers' keys in a player's level; off for players.
inline bool DESIGNER_KEYS_ON = false;

// The switches a settings text names; nullopt (and `error`) when it is not a JSON object whose
// named switches are booleans.
std::optional<BuildSwitchValues> ParseBuildSwitches(const std::string& text, std::string* error);

// Reads `folder`/build_switches.json when it exists and applies it; false when the file exists
// but could not be used (logged).
bool LoadBuildSwitches(const std::filesystem::path& folder);

// Sets the switches the values name.
void ApplyBuildSwitches(const BuildSwitchValues& values);

}  // namespace Config
