// The remote config reader: any fetched bytes (and any A/B text the native helper pushed,
// after a NUL in the input) either are refused as not a JSON object, leaving the config state
// as it was, or end the config step (state 3) without a download and with the version keys
// untouched. No input reaches the network: the installed level data is marked as the newest
// there can be, so the download step always finds nothing to fetch.
#include <climits>

#include "engine/engine.h"
#include "engine/prefs.h"
#include "engine/web.h"
#include "fuzz_support.h"
#include "device/config.h"
#include "online/my_app.h"

namespace {
engine::Engine* headless = nullptr;
MyApp* app = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietPrivateFolder();
  headless = new engine::Engine;
  // The reachability check of the fetch never runs here; forced off all the same, so that
  // anything that asks sees no network.
  engine::Web::SetReachabilityOverride(engine::NetworkReachability::NotReachable);
  app = new MyApp;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input = fuzz::Text(data, size);
  const size_t nul = input.find('\0');
  engine::Prefs& prefs = engine::Prefs::Get();
  prefs.SetInt(Config::KEY_VER_FILE, INT_MAX);
  prefs.SetInt(Config::KEY_MAX_LEVEL, 7);
  prefs.SetString(Config::KEY_ABT, nul == std::string::npos ? "" : input.substr(nul + 1));
  app->mSttConfig = 0;

  app->ParseConfig(input.substr(0, nul));

  FUZZ_CHECK(app->mSttConfig == 0 || app->mSttConfig == 3, std::to_string(app->mSttConfig));
  FUZZ_CHECK(engine::Web::Shared().Pending() == 0, "a config started a fetch");
  FUZZ_CHECK(prefs.GetInt(Config::KEY_VER_FILE) == INT_MAX, "the config changed the installed version");
  FUZZ_CHECK(prefs.GetInt(Config::KEY_MAX_LEVEL) == 7, "the config changed the level count");
  return 0;
}
