/*
 * Builds the download and policy addresses in layers: the JSON file first, then the command line,
 * then an archive folder worked out from the config address if none was given. Each candidate
 * passes through Take, which leaves the slot as it was on an empty or refused value, so a bad
 * override keeps the file's address. InstallOnlineSettings puts the finished result into the
 * shared Config::Settings().
 */
#include "online/online_settings.h"

#include <cctype>
#include <system_error>

#include "engine/files.h"
#include "engine/json.h"
#include "engine/log.h"

namespace {

std::string Lower(std::string s) {
  // tolower is undefined for negative values other than EOF, which a plain char may hold, hence
  // the cast.
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Takes `value` into `slot` when it is a web address; says why not otherwise.
void Take(std::string* slot, const std::string& value, const std::string& origin) {
  if (value.empty()) return;
  if (!IsWebAddress(value)) {
    engine::Log::Warning("Online settings: " + origin + " \"" + value + "\" is not an http or https address; ignored");
    return;
  }
  *slot = value;
}

std::string FolderOf(const std::string& url) {
  size_t query = url.find_first_of("?#");
  std::string base = url.substr(0, query);
  size_t slash = base.rfind('/');
  size_t hostStart = base.find("://") + 3;
  if (slash == std::string::npos || slash < hostStart) return base + "/";
  return base.substr(0, slash + 1);
}

}  // namespace

bool IsWebAddress(const std::string& url) {
  const std::string lower = Lower(url.substr(0, 8));
  size_t hostStart = 0;
  if (lower.rfind("http://", 0) == 0) hostStart = 7;
  else if (lower.rfind("https://", 0) == 0) hostStart = 8;
  else return false;
  if (url.size() <= hostStart || url[hostStart] == '/') return false;
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;  // spaces and control characters
  return true;
}

Config::Endpoints LoadOnlineSettings(const std::filesystem::path& dataFolder, const OnlineSettingsOverrides& overrides) {
  Config::Endpoints out;
  const std::filesystem::path file = dataFolder / kOnlineSettingsFile;
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) {
    std::string why;
    auto text = engine::ReadFile(file, &why);
    engine::JsonNode root = text ? engine::JsonNode::Parse(*text, &why) : engine::JsonNode();
    if (!root.IsObject()) {
      engine::Log::Warning("Online settings: " + file.string() + " is not a JSON object (" + why + "); not used");
    } else {
      const std::string origin = std::string(kOnlineSettingsFile) + " ";
      Take(&out.API_DATA_AR, root["configUrl"].AsString(), origin + "configUrl");
      Take(&out.API_DATA_ABT, root["archiveUrl"].AsString(), origin + "archiveUrl");
      Take(&out.LINK_POLICY, root["policyUrl"].AsString(), origin + "policyUrl");
      Take(&out.LINK_TERMS, root["termsUrl"].AsString(), origin + "termsUrl");
    }
  }
  Take(&out.API_DATA_AR, overrides.configUrl, "--config-url");
  Take(&out.API_DATA_ABT, overrides.archiveUrl, "--archive-url");
  if (out.API_DATA_ABT.empty() && !out.API_DATA_AR.empty()) out.API_DATA_ABT = FolderOf(out.API_DATA_AR) + "DataMap/";
  if (!out.API_DATA_ABT.empty() && out.API_DATA_ABT.back() != '/') out.API_DATA_ABT += '/';
  return out;
}

void InstallOnlineSettings(const std::filesystem::path& dataFolder, const OnlineSettingsOverrides& overrides) {
  Config::Settings() = LoadOnlineSettings(dataFolder, overrides);
  const Config::Endpoints& s = Config::Settings();
  if (!s.API_DATA_AR.empty())
    engine::Log::Info("Remote config: " + s.API_DATA_AR + ", level archives: " + s.API_DATA_ABT);
}
