// The remote config fetch of MyApp: wait for the network, fetch the config file, read it and
// hand a newer level archive to the download.
#include <cstdint>
#include <optional>
#include <sstream>

#include "data/kest_user_data.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/web.h"
#include "device/config.h"
#include "online/level_folder_swap.h"
#include "online/my_app.h"

namespace {

// A part of the A/B text as a version number (0 to 2^31-1); 0 when it is not one.
int32_t WholeOrZero(std::string part) {
  const size_t first = part.find_first_not_of(" \t");
  const size_t last = part.find_last_not_of(" \t");
  if (first == std::string::npos) return 0;
  part = part.substr(first, last - first + 1);
  try {
    size_t used = 0;
    long long v = std::stoll(part, &used);
    if (used != part.size() || v < 0 || v > INT32_MAX) {
      engine::Log::Warning("Remote config: the A/B part \"" + part + "\" is not a version number; read as 0");
      return 0;
    }
    return int32_t(v);
  } catch (...) {
    return 0;
  }
}

// All zeros mean no override: ParseConfig takes these values only when verData is above the remote
// one, which 0 cannot be for a remote version of 0 or more.
struct AbOverride {
  int32_t verData = 0, minVerData = 0, numLevel = 0;
};

// "verData,minVerData,numLevel" pushed by the native helper; (0, 0, 0) unless three parts.
AbOverride ReadAbOverride() {
  const std::string text = engine::Prefs::Get().GetString(Config::KEY_ABT);
  std::vector<std::string> parts;
  std::stringstream in(text);
  // getline yields no part after a final comma, so "9,3," has two parts and counts as no override,
  // while "9,3,120" has three.
  for (std::string part; std::getline(in, part, ',');) parts.push_back(part);
  if (parts.size() < 3) return {};
  return {WholeOrZero(parts[0]), WholeOrZero(parts[1]), WholeOrZero(parts[2])};
}

// A version number of the config: a whole number from 0 to 2^31-1. Missing counts as 0
// (`fallback` for the level count); anything else is nothing, with a log line, so that a
// version the game cannot hold is never rounded or clamped into one it would record.
std::optional<int32_t> VersionKey(const engine::JsonNode& root, const char* key, int32_t fallback = 0) {
  const engine::JsonNode node = root[key];
  if (!node.Exists() || node.IsNull()) return fallback;
  const auto* raw = node.Raw();
  std::optional<int64_t> whole;
  if (raw->is_number_integer()) {
    if (raw->is_number_unsigned()) {
      if (raw->get<uint64_t>() <= uint64_t(INT32_MAX)) whole = int64_t(raw->get<uint64_t>());
    } else {
      whole = raw->get<int64_t>();
    }
  } else if (raw->is_number_float()) {
    const double d = raw->get<double>();
    if (d >= 0 && d <= double(INT32_MAX) && d == double(int64_t(d))) whole = int64_t(d);
  }
  if (whole && *whole >= 0 && *whole <= INT32_MAX) return int32_t(*whole);
  engine::Log::Warning(std::string("Remote config: \"") + key + "\" is " + node.ToString() +
                       ", not a whole number from 0 to 2147483647; the installed level data stays as it is");
  return std::nullopt;
}

}  // namespace

void MyApp::StartConfigFetch() {
  // A run that died while it installed level data leaves the folder to be put in order
  // before any level is read from it.
  RecoverLevelFolder(engine::Platform::DataFolder());
  const std::string url = Config::Settings().API_DATA_AR;
  if (url.empty()) {
    // No remote config location is known to this installation: the run plays its stored levels.
    engine::Log::Info("No remote config is set: playing the levels already installed.");
    mSttConfig = 3;
    return;
  }
  StartCoroutine(ConfigFetch(url));
}

// The address is taken by value because the coroutine outlives the local string in
// StartConfigFetch; a reference would dangle after the first wait.
engine::Routine MyApp::ConfigFetch(std::string url) {
  co_await engine::WaitRealtime(kConfigWaitSeconds);
  bool told = false;
  // There is no limit on the checks: an offline run keeps polling, but logs it once.
  while (engine::Web::ReachabilityFor(url) == engine::NetworkReachability::NotReachable) {
    if (!told) engine::Log::Info("Remote config: no network; checking again every 2 s");
    told = true;
    co_await engine::WaitRealtime(kConfigWaitSeconds);
  }
  mSttConfig = 1;
  LoadData(
      url, nullptr,
      [this] {
        engine::Log::Info("Remote config: the fetch failed; playing the levels already installed");
        mSttConfig = 3;
      },
      [this](const std::string& body) { ParseConfig(body); });
}

void MyApp::LoadData(const std::string& url, std::function<void()> stCB, std::function<void()> failCB,
                     std::function<void(const std::string&)> succCB) {
  if (stCB) stCB();
  engine::Weak<MyApp> self(this);
  engine::Web::Shared().Get(url, {{"Content-Type", "application/json"}}, fetchTimeoutSeconds,
                            [self, failCB = std::move(failCB), succCB = std::move(succCB)](engine::WebResult r) {
                              if (!self) return;
                              if (r.ok && !r.body.empty()) {
                                if (succCB) succCB(r.body);
                              } else if (failCB) {
                                failCB();
                              }
                            });
}

void MyApp::ParseConfig(const std::string& bytes) {
  std::string why;
  engine::JsonNode root = engine::JsonNode::Parse(bytes, &why);
  if (!root.IsObject()) {
    // Nothing more happens this run; the stored level data stays in use.
    engine::Log::Warning("Remote config: the file is not a JSON object" + (why.empty() ? "" : " (" + why + ")"));
    return;
  }
  const std::optional<int32_t> minVer = VersionKey(root, "minver");
  const std::optional<int32_t> verDataKey = VersionKey(root, "verdata");
  const std::optional<int32_t> minVerDataKey = VersionKey(root, "minverdata");
  const std::optional<int32_t> numLevelKey =
      root["numlevel"].IsNumber() ? VersionKey(root, "numlevel") : std::optional<int32_t>(Kest_UserData::MAX_LEVEL);
  if (!minVer || !verDataKey || !minVerDataKey || !numLevelKey) {
    mSttConfig = 3;
    return;
  }
  if (Config::VS_CURR < *minVer) {
    engine::Log::Info("Remote config: needs game version " + std::to_string(*minVer) + ", this is " +
                      std::to_string(Config::VS_CURR));
    mSttConfig = 3;
    return;
  }
  int32_t verData = *verDataKey;
  int32_t minVerData = *minVerDataKey;
  std::string link = root["link"].AsString();
  int32_t numLevel = *numLevelKey;

  const AbOverride ab = ReadAbOverride();
  if (verData < ab.verData) {
    verData = ab.verData;
    minVerData = ab.minVerData;
    numLevel = ab.numLevel;
    link = Config::Settings().API_DATA_ABT + std::to_string(ab.verData) + ".zip";
  }
  ProcessNewData(verData, minVerData, link, numLevel);
}
