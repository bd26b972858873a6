#pragma once
// Where this installation fetches from: the remote config file, the folder of level
// archives, and the policy pages. They come from "online.json" in the data folder, e.g.
//   {"configUrl": "https://host/TindleSort/ConfigGameAnd.dat",
//    "archiveUrl": "https://host/TindleSort/DataMap/",
//    "policyUrl": "https://host/policy.html", "termsUrl": "https://host/terms.html"}
// and from the command line, which wins. Only http and https addresses are taken; anything
// else is refused with a log line, and the run goes on without it.
#include <filesystem>
#include <string>

#include "device/config.h"

inline constexpr const char* kOnlineSettingsFile = "online.json";

struct OnlineSettingsOverrides {
  std::string configUrl;   // --config-url
  std::string archiveUrl;  // --archive-url
};

// Reads the settings file of `dataFolder` (missing is fine), applies the overrides and
// returns the result. Without an archive folder, the config's own folder + "DataMap/" is used.
Config::Endpoints LoadOnlineSettings(const std::filesystem::path& dataFolder, const OnlineSettingsOverrides& overrides);

// Fills Config::Settings() from LoadOnlineSettings.
void InstallOnlineSettings(const std::filesystem::path& dataFolder, const OnlineSettingsOverrides& overrides);

// True for an http:// or https:// address with a host.
bool IsWebAddress(const std::string& url);
