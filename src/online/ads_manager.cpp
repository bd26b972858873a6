/*
 * Requests pass the gates (video build, application state, advert removal) before they reach
 * AdsHelper. A show call stores its callback and tag first; the native result later arrives
 * through the routes set up in Awake, is parsed, and is queued on Loom, where the stored callback
 * is run and, on a closing state, cleared. The banner goes its own way: ShowBanner and HideBanner
 * record whether it is wanted, and BannerRoom turns that and the cached height into room for the
 * layouts.
 */
#include "online/ads_manager.h"

#include <climits>

#include "engine/engine.h"
#include "engine/prefs.h"
#include "engine/time.h"
#include "device/loom.h"
#include "framework/safe_area_ui.h"
#include "online/ads_helper.h"
#include "device/config.h"
#include "device/game_helper.h"
#include "online/my_app.h"
#include "device/native_helper.h"

AdsManager::AdsManager(std::string name) : SingletonX<AdsManager>(std::move(name)) {}

void AdsManager::Awake() {
  // A duplicate leaves here, before it could register its own routes over those of the first
  // instance.
  if (!ClaimInstance()) return;
  auto route = [this](const char* method, void (AdsManager::*handler)(const std::string&)) {
    // The last argument is the key by which OnDestroy unregisters these routes together.
    NativeBridge::Register(kReceiverAdsManager, method, engine::OwnedCallback<void(const std::string&)>(this, handler),
                           this);
  };
  route("nativeOnShowFull", &AdsManager::nativeOnShowFull);
  route("nativeOnShowGift", &AdsManager::nativeOnShowGift);
  route("nativeOnVisibleOpenAd", &AdsManager::nativeOnVisibleOpenAd);
  route("nativeOnVisibleBanner", &AdsManager::nativeOnVisibleBanner);
  // Layouts leave room for the banner from now on.
  SafeAreaUI::SetBannerSource([]() -> std::optional<int> {
    // The instance is looked up at each call instead of capturing this, so the source never holds
    // a dangling pointer.
    AdsManager* ads = AdsManager::Instance();
    if (!ads) return std::nullopt;
    return ads->BannerRoom();
  });
}

void AdsManager::OnDestroy() {
  // A duplicate being destroyed must not tear down the routes and the banner source of the real
  // instance.
  if (!IsInstance()) return;
  NativeBridge::Unregister(this);
  SafeAreaUI::SetBannerSource(nullptr);
}

bool AdsManager::Blocked() const {
  if (Config::BUILD_VIDEO_ON) return true;
  MyApp* app = MyApp::Instance();
  // A missing MyApp counts as blocked, while Removed below answers false for it.
  return !app || app->mOpenAtt != 0;
}

bool AdsManager::Removed() const {
  MyApp* app = MyApp::Instance();
  return app && app->mIsRemoveAds;
}

void AdsManager::initAdsManager() {
  engine::Prefs& prefs = engine::Prefs::Get();
  // -1 marks a tier not set yet; one set before this call wins over the saved value.
  if (mTierAds == -1) mTierAds = prefs.GetInt(Config::KEY_TIER_ADS, 0);
  mDelTimeAds = prefs.GetInt(Config::KEY_TIME_SHOW_FULL, 60);
  if (!Config::BUILD_VIDEO_ON) {
    mIsRqChl = false;
    prefs.SetInt(Config::KEY_SAVE_RQ_CHL, 1);
    const engine::ScreenInfo& screen = engine::Engine::Get().Screen();
    // The helper is initialised before the two requests below reach it.
    AdsHelper::initAds(screen.safeBottom, mIsRqChl, mTierAds);
  }
  requestBanner();
  requestOpenAd();
}

void AdsManager::requestBanner() {
  if (Config::BUILD_VIDEO_ON || Removed()) return;
  AdsHelper::requestBanner();
}

void AdsManager::ShowBanner() {
  if (Config::BUILD_VIDEO_ON || Removed()) return;
  // Set only past the gate, so that BannerRoom reserves no space for a banner that was refused.
  mRqShowBanner = true;
  AdsHelper::showBanner();
}

void AdsManager::HideBanner() {
  // Advert removal is not tested here, so a banner already up when the player buys it can still be
  // taken down.
  if (Config::BUILD_VIDEO_ON) return;
  mRqShowBanner = false;
  AdsHelper::hideBanner();
}

bool AdsManager::IsShowingBanner() const { return !Config::BUILD_VIDEO_ON && AdsHelper::isShowingBanner(); }

void AdsManager::requestOpenAd() {
  if (Blocked() || Removed()) return;
  AdsHelper::requestOpenAd();
}

void AdsManager::showOpenAd() {
  if (Blocked() || Removed()) return;
  AdsHelper::showOpenAd();
}

void AdsManager::requestAdsFull(int placement) {
  if (Blocked() || Removed()) return;
  AdsHelper::requestAdsFull(placement);
}

void AdsManager::requestAdsGift(int placement) {
  if (Blocked()) return;  // rewarded adverts stay after advert removal
  AdsHelper::requestAdsGift(placement);
}

int AdsManager::GetHeightBanner() {
  // A height above 5 is cached and returned from then on; a smaller one counts as unknown and is
  // asked for again.
  if (mHeiBanner > 5) return mHeiBanner;
  if (Removed()) return 0;
  mHeiBanner = Config::BUILD_VIDEO_ON ? 50 : AdsHelper::getHeightBanner();
  return mHeiBanner;
}

int AdsManager::BannerRoom() {
  if (!mRqShowBanner) return 0;
  if (mHeiBanner > 5) return mHeiBanner;
  const double now = engine::Time::unscaledTime();
  // Unscaled time keeps this running while the time scale is 0. The start value of -1e9 lets the
  // first call ask at once.
  if (now - lastBannerAsk_ < 1.0) return mHeiBanner;
  lastBannerAsk_ = now;
  return GetHeightBanner();
}

bool AdsManager::ShowInters(Callback callback, int typeInGame, int placement, const std::string& logPosition, bool) {
  if (Config::BUILD_VIDEO_ON) {
    mCbAdsInters = std::move(callback);
    mTypeInGameInters = typeInGame;
    // The video build plays no advert but takes the normal result path: "7-0" parses to state 7,
    // and the callback runs from the Loom queue, not inside this call.
    nativeOnShowFull(std::to_string(ADS_S_DID_DIS_C) + "-0");
    return true;
  }
  const int64_t now = GameHelper::SystemCurrentSecond();
  // With a gap of 60 and the last dismissal at second 1000, a call at 1059 is refused and one at
  // 1060 passes this test.
  if (Removed() || now - mPreShowAds < mDelTimeAds || Blocked()) {
    mCbAdsInters = nullptr;
    mTypeInGameInters = -1;
    return false;
  }
  // Stored before the helper is called, so that a result finds its callback however early it
  // comes.
  mCbAdsInters = std::move(callback);
  mTypeInGameInters = typeInGame;
  if (AdsHelper::showFullWithType(placement, logPosition)) return true;
  mCbAdsInters = nullptr;
  mTypeInGameInters = -1;
  return false;
}

bool AdsManager::RewardReady(int placement) const {
  if (Config::BUILD_VIDEO_ON) return true;
  return !Blocked() && AdsHelper::isGiftReady(placement);
}

bool AdsManager::ShowReward(Callback callback, int typeInGame, int placement, const std::string& logPosition) {
  if (Config::BUILD_VIDEO_ON) {
    // Here the reward is given inside the call, and the false below tells the caller that no
    // advert started.
    if (callback) callback(ADS_S_COM_C, typeInGame);
    return false;
  }
  if (Blocked()) {
    mCbAdsReward = nullptr;
    mTypeInGameReward = -1;
    return false;
  }
  mCbAdsReward = std::move(callback);
  mTypeInGameReward = typeInGame;
  if (AdsHelper::showGiftWithType(placement, logPosition)) return true;
  mCbAdsReward = nullptr;
  mTypeInGameReward = -1;
  return false;
}

// Reads the number before the first dash: "7-0" gives 7. Text without a dash, "7x-0" (not wholly a
// number) and "-7-0" (nothing before the dash, so stol throws) give the fallback.
int AdsManager::ParseState(const std::string& text, int fallback) {
  const size_t dash = text.find('-');
  if (text.empty() || dash == std::string::npos) return fallback;
  const std::string first = text.substr(0, dash);
  try {
    size_t used = 0;
    long v = std::stol(first, &used);
    // long can be wider than int, so the range is tested before the cast.
    if (used != first.size() || v < INT_MIN || v > INT_MAX) return fallback;
    return int(v);
  } catch (...) {
    return fallback;
  }
}

void AdsManager::nativeOnShowFull(const std::string& text) {
  // Unreadable text counts as a dismissal, so the pending callback is still finished.
  const int state = ParseState(text, ADS_S_DID_DIS_C);
  // Only the state is captured; the manager may be gone by the time the queue runs.
  Loom::Queue([state] {
    AdsManager* ads = AdsManager::Instance();
    if (!ads) return;
    if (state == ADS_S_DID_DIS_C) ads->mPreShowAds = GameHelper::SystemCurrentSecond();
    // Copied out and cleared before the call, so a callback that starts another interstitial does
    // not have its new registration wiped. States other than 7 leave it stored for the closing
    // one.
    Callback cb = ads->mCbAdsInters;
    const int tag = ads->mTypeInGameInters;
    if (state == ADS_S_DID_DIS_C) {
      ads->mCbAdsInters = nullptr;
      ads->mTypeInGameInters = -1;
    }
    cb(state, tag);
  });
}

void AdsManager::nativeOnShowGift(const std::string& text) {
  // Unreadable text falls back to the state without a reward, so it cannot grant one.
  const int state = ParseState(text, ADS_S_NOT_COM_C);
  Loom::Queue([state] {
    AdsManager* ads = AdsManager::Instance();
    if (!ads) return;
    Callback cb = ads->mCbAdsReward;
    const int tag = ads->mTypeInGameReward;
    // Both 4 and 5 end a rewarded advert; other states are passed on and keep the callback.
    if (state == ADS_S_COM_C || state == ADS_S_NOT_COM_C) {
      ads->mCbAdsReward = nullptr;
      ads->mTypeInGameReward = -1;
    }
    cb(state, tag);
  });
}

void AdsManager::nativeOnVisibleOpenAd(const std::string& text) {
  if (text.empty()) return;
  // "1" stops game time while the open-app advert is visible; other non-empty text sets the scale
  // to 1.
  engine::Time::setTimeScale(text == "1" ? 0 : 1);
}

void AdsManager::nativeOnVisibleBanner(const std::string&) {}

void AdsManager::RequestAfterSceneChange(bool playScene) {
  requestBanner();
  ShowBanner();
  requestAdsFull(0);
  requestAdsGift(0);
  if (playScene) {
    requestAdsFull(1);
    requestAdsGift(1);
  }
}

void AdsManager::StartFirstVisit() {
  showOpenAd();
  StartCoroutine(FirstVisit());
}

engine::Routine AdsManager::FirstVisit() {
  ShowBanner();
  co_await engine::Wait(1.0);
  // The gates are tested after the wait: advert removal bought within that second stops this
  // request but not the rewarded one.
  requestAdsFull(0);
  requestAdsGift(0);
}

AdsManager* InstallAdsManager(engine::Scene& scene) { return scene.AddRoot<AdsManager>(); }
