/*
 * Starts the run's services and stores the settings that arrive from the native side. Awake claims
 * the instance and registers the message handlers before Start counts the day, sets up purchases
 * and adverts and asks for the configuration. The configuration message puts its text into Prefs,
 * from which the getters read through ReadSetting and the file-level caches. Calls queued through
 * Loom look their target up again when they run, since it may be gone by then.
 */
#include "online/my_app.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/economy/economy_table.h"
#include "data/notify_index.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "device/loom.h"
#include "online/ads_manager.h"
#include "device/config.h"
#include "device/game_helper.h"
#include "device/native_helper.h"

namespace {

// Run-wide caches of the config getters; -1 = not read yet.
int32_t cfAdGold = -1, cfAdType = -1, cfPlayStack = -1, cfAdNumBooster = -1, cfAdInter = -1, cfDailyGold = -1;

// A whole number of the pacing text; nothing when the part is not one.
std::optional<int64_t> ParseWhole(const std::string& s) {
  if (s.empty()) return std::nullopt;
  size_t used = 0;
  try {
    long long v = std::stoll(s, &used);
    // stoll stops at the first character that does not fit, so "30s" gives used = 2 of 3 and is
    // refused; text without a number and overflow throw and end in the catch.
    if (used != s.size()) return std::nullopt;
    return v;
  } catch (...) {
    return std::nullopt;
  }
}

// Empty parts are kept so that positions hold: "5--7" gives "5", "" and "7", and text without the
// separator gives one part.
std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t at = text.find(sep, start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return parts;
}

int32_t Clamp32(int64_t v) {
  return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

MyApp::MyApp(std::string name) : SingletonX<MyApp>(std::move(name)) {}

// Answers from the cache, then from the stored JSON. A fallback is not cached, so a setting asked
// for before the configuration arrives is looked up again next time; a value once read stays until
// ResetConfigCache.
int32_t MyApp::ReadSetting(int32_t& cache, const char* key, int32_t fallback) {
  if (cache >= 0) return cache;
  const std::string text = engine::Prefs::Get().GetString(Config::KEY_CF_DATA);
  if (text.size() <= 4) return fallback;
  // With exceptions off, malformed text gives a discarded value, which fails the is_object test.
  auto json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object()) return fallback;
  auto it = json.find(key);
  if (it == json.end() || !it->is_number()) return fallback;
  double v = it->get<double>();
  // A negative or huge value would never count as cached; treat it as the default.
  if (!(v >= 0 && v <= double(INT32_MAX))) return fallback;
  // The fraction is dropped, so 2.9 is cached as 2.
  cache = int32_t(v);
  return cache;
}

int32_t MyApp::GetConfigViewAds() {
  return ReadSetting(cfAdGold, economy::kGoldAdvertsPerDay.key, economy::kGoldAdvertsPerDay.fallback);
}
int32_t MyApp::GetConfigAdsMechanic() { return ReadSetting(cfAdType, "ad_type", 1); }
int32_t MyApp::GetConfigMultipleLevels() { return ReadSetting(cfPlayStack, "play_stack", 0); }
int32_t MyApp::GetConfigNumBooster() {
  return ReadSetting(cfAdNumBooster, economy::kBoostersPerAdvert.key, economy::kBoostersPerAdvert.fallback);
}
int32_t MyApp::GetConfigDailyGold() {
  return ReadSetting(cfDailyGold, economy::kDailyRewardGold.key, economy::kDailyRewardGold.fallback);
}
int32_t MyApp::GetConfigLevelShowInter() { return ReadSetting(cfAdInter, "ad_inter", 9); }

void MyApp::ResetConfigCache() { cfAdGold = cfAdType = cfPlayStack = cfAdNumBooster = cfAdInter = cfDailyGold = -1; }

void MyApp::Awake() {
  if (!ClaimInstance()) return;
  // The backends pace frames at 60 per second and keep the screen awake while the game runs.
  mOpenAtt = -1;
  mIsRemoveAds = engine::Prefs::Get().GetInt(Config::KEY_REMOVE_ADS, 0) == 1;
  RegisterNativeMessages();
  InstallPurchaseHooks();
}

// The handlers capture this, so they must go before the object does. A duplicate must not remove
// the purchase hooks, which the claimed instance installed.
void MyApp::OnDestroy() {
  NativeBridge::Unregister(this);
  if (IsInstance()) RemovePurchaseHooks();
}

void MyApp::Route(const char* method, void (MyApp::*handler)(const std::string&)) {
  NativeBridge::Register(kReceiverMyApp, method, [this, handler](const std::string& t) { (this->*handler)(t); }, this);
}

void MyApp::RegisterNativeMessages() {
  Route("nativeOnDataAB", &MyApp::nativeOnDataAB);
  Route("nativeOnCfData", &MyApp::nativeOnCfData);
  Route("nativeOnGetStatusATT", &MyApp::nativeOnGetStatusATT);
  Route("nativeOnGrandNotify", &MyApp::nativeOnGrandNotify);
  Route("nativeOnGetFull", &MyApp::nativeOnGetFull);
  Route("nativeOnGetFullFail", &MyApp::nativeOnGetFullFail);
}

void MyApp::Start() {
  if (!IsInstance()) return;
  LoadConfig();
  registIAP();
  GameHelper::getIdxShowAds();
  OpenTrackATT(1);
  StartConfigFetch();
  engine::Prefs& prefs = engine::Prefs::Get();
  if (prefs.GetInt(Config::KEY_RUN_FIRST, 0) == 0) prefs.SetInt(Config::KEY_RUN_FIRST, 1);
}

// Counts the days on which the game was started: the counter begins at -1, so the first run makes
// it 0, and a start on another day adds one however long the gap. Opened on Monday and next on
// Thursday, it goes from 0 to 1.
void MyApp::LoadConfig() {
  engine::Prefs& prefs = engine::Prefs::Get();
  const int64_t now = GameHelper::SystemCurrentSecond();
  const int64_t today = GameHelper::GetTimeStartDay(now);
  const int64_t stored = ParseWhole(prefs.GetString(Config::KEY_TIME_START_DAY, "0")).value_or(0);
  mDayReturn = prefs.GetInt(Config::KEY_DAY_RETURN, -1);
  // The test is for a different day, not a later one, so a clock set back to an earlier day counts
  // as well.
  if (today != stored) {
    mDayReturn += 1;
    prefs.SetString(Config::KEY_TIME_START_DAY, std::to_string(today));
    prefs.SetInt(Config::KEY_DAY_RETURN, mDayReturn);
    prefs.Save();
    GameHelper::SetFirUserProperty("active_day", std::to_string(mDayReturn));
    if (mDayReturn <= 0) {
      static const std::pair<const char*, const char*> kStart[] = {
          {"current_level", "0"},        {"win_streak", "0"},           {"lose_streak", "0"},
          {"balance_heart", "5"},        {"balance_gold", "0"},         {"balance_booster_back", "0"},
          {"balance_booster_hidden", "0"}, {"balance_booster_key", "0"}};
      for (auto& [name, value] : kStart) GameHelper::SetFirUserProperty(name, value);
    }
  }
  if (prefs.GetInt(Config::KEY_VER_FILE, 0) < Config::VER_FILE)
    GameHelper::SetFirUserProperty("ver_data", std::to_string(Config::VER_FILE));
}

void MyApp::RequestDeviceNotify() {
  if (mIsRqNotify) return;
  mIsRqNotify = true;
  CreateDailyNotify();
}

void MyApp::CreateDailyNotify() {
  engine::Prefs& prefs = engine::Prefs::Get();
  // Scheduling is remembered across runs and repeated only when getReboot() returns true.
  if (!GameHelper::getReboot() && prefs.GetInt(Config::KEY_DAILY_NOTIFY, 0) == 1) return;
  prefs.SetInt(Config::KEY_DAILY_NOTIFY, 1);
  prefs.Save();
  GameHelper::notificationDaily("Tindle Sort!", "Please sort them! 🟩🟥🟪🟨", 12, 0, int(NotifyIndex::Daily1));
  GameHelper::notificationDaily("Tindle Sort!", "🌌🌙 The night hums softly… sort your blocks and follow the stars ✨", 21,
                                30, int(NotifyIndex::Daily2));
}

void MyApp::RequestATT() { OpenTrackATT(0); }

void MyApp::ActionATT() {
  // An unset key reads as 1, so only a stored 0 stops the request.
  if (engine::Prefs::Get().GetInt(Config::KEY_POLICY, 1) == 0) return;
  Loom::Queue([] {
    if (MyApp* app = MyApp::Instance()) app->RequestATT();
  });
}

// The argument is unused: Start, RequestATT and the native status message all end here, so
// initAdsManager can be queued more than once in a run.
void MyApp::OpenTrackATT(int32_t) {
  mOpenAtt = 0;
  Loom::Queue([] {
    if (AdsManager* ads = AdsManager::Instance()) ads->initAdsManager();
  });
}

void MyApp::nativeOnDataAB(const std::string& text) { engine::Prefs::Get().SetString(Config::KEY_ABT, text); }
// The caches are left alone, so a setting already read keeps its old value until ResetConfigCache
// runs.
void MyApp::nativeOnCfData(const std::string& text) { engine::Prefs::Get().SetString(Config::KEY_CF_DATA, text); }
void MyApp::nativeOnGetStatusATT(const std::string&) { OpenTrackATT(0); }
void MyApp::nativeOnGrandNotify(const std::string&) { CreateDailyNotify(); }
void MyApp::nativeOnGetFullFail(const std::string&) {}

// Reads five parts split by '-': "12-45-2-1-3" gives version 12, 45 seconds, tier 2, and 1 and 3
// for the two KEY_FIR_OPENAD keys. Fewer parts drop the whole message; further ones are ignored.
void MyApp::nativeOnGetFull(const std::string& text) {
  const std::vector<std::string> parts = Split(text, '-');
  if (parts.size() < 5) return;
  engine::Prefs& prefs = engine::Prefs::Get();
  const int32_t maxVersion = Clamp32(ParseWhole(parts[0]).value_or(0));
  const int32_t seconds = Clamp32(ParseWhole(parts[1]).value_or(30));
  const int32_t tier = Clamp32(ParseWhole(parts[2]).value_or(0));
  // An unreadable part leaves the stored value as it was, whereas the three above fall back to
  // defaults.
  if (auto v = ParseWhole(parts[3])) prefs.SetInt(Config::KEY_FIR_OPENAD, Clamp32(*v));
  if (auto v = ParseWhole(parts[4])) prefs.SetInt(Config::KEY_FIR_OPENAD_DAY, Clamp32(*v));
  if (maxVersion > prefs.GetInt(Config::KEY_MAX_VER_FB, 0)) prefs.SetInt(Config::KEY_MAX_VER_FB, maxVersion);
  if (AdsManager* ads = AdsManager::Instance()) ads->mDelTimeAds = seconds;
  prefs.SetInt(Config::KEY_TIME_SHOW_FULL, seconds);
  prefs.SetInt(Config::KEY_TIER_ADS, tier);  // read by the advert system at the next start
  prefs.Save();
}

MyApp* InstallMyApp(engine::Scene& scene) { return scene.AddRoot<MyApp>(); }
