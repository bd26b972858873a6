#pragma once
// AdsManager: the game's side of the adverts. The native helper loads and shows them;
// this decides when it may: the pacing of interstitials, the purchase that removes adverts,
// one pending result callback per kind, and results handed to the frame loop.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/owned_callback.h"
#include "engine/scene.h"
#include "framework/singleton.h"

class AdsManager : public SingletonX<AdsManager> {
 public:
  // Results come after the advert closed, often after a scene change: the callback carries
  // its owner and is skipped once that is gone.
  using Callback = engine::OwnedCallback<void(int state, int typeInGame)>;

  static constexpr const char* FILE_ADS_HELPER = "com.games.helper.ads.AdsHelper";
  // Result states.
  static constexpr int ADS_ADMODE_C = 0;
  static constexpr int ADS_S_WILL_SHOW_C = 2;
  static constexpr int ADS_S_NOT_COM_C = 4;  // rewarded advert closed without its reward
  static constexpr int ADS_IRON_C = 4;
  static constexpr int ADS_S_COM_C = 5;      // rewarded advert watched to the end
  static constexpr int ADS_S_DID_DIS_C = 7;  // interstitial dismissed

  explicit AdsManager(std::string name = "AdsManager");

  int32_t mTierAds = -1;
  int32_t mDelTimeAds = 60;   // least seconds between one interstitial's end and the next
  int64_t mPreShowAds = 0;    // local seconds when the last interstitial was dismissed
  Callback mCbAdsInters;
  int32_t mTypeInGameInters = -1;
  Callback mCbAdsReward;
  int32_t mTypeInGameReward = -1;
  bool mRqShowBanner = false;
  bool mIsRqChl = false;
  int32_t mHeiBanner = 0;
  double lastBannerAsk_ = -1e9;

  void Awake() override;
  void OnDestroy() override;

  void initAdsManager();
  void requestBanner();
  void requestOpenAd();
  void showOpenAd();
  void requestAdsFull(int placement);
  void requestAdsGift(int placement);
  // True when the advert starts; its result reaches `callback` on the frame loop.
  bool ShowInters(Callback callback, int typeInGame, int placement, const std::string& logPosition, bool isWin);
  bool ShowReward(Callback callback, int typeInGame, int placement, const std::string& logPosition);
  // Whether ShowReward could show a video now (in filming mode the reward is given at once).
  bool RewardReady(int placement) const;
  void ShowBanner();
  void HideBanner();
  bool IsShowingBanner() const;
  bool GetRqBanner() const { return mRqShowBanner; }
  int GetHeightBanner();
  // The banner's height for layouts, which ask every frame: the cached height, the native
  // helper asked again at most once a second while it has none (no advert loaded yet).
  int BannerRoom();

  // Results from the native helper (any thread): parsed there, acted on at the frame loop.
  void nativeOnShowFull(const std::string& text);
  void nativeOnShowGift(const std::string& text);
  void nativeOnVisibleOpenAd(const std::string& text);
  void nativeOnVisibleBanner(const std::string& text);

  // The requests after a scene change: banner, then interstitial and rewarded adverts for
  // placement 0 (and 1 in the play scene).
  void RequestAfterSceneChange(bool playScene);
  // The first visit to the main scene: the open-app advert, the banner, then after 1 s the
  // first interstitial and rewarded requests.
  void StartFirstVisit();

 private:
  // The video build or the advert system not started yet.
  bool Blocked() const;
  // The player bought advert removal.
  bool Removed() const;
  static int ParseState(const std::string& text, int fallback);
  engine::Routine FirstVisit();
};

// Puts the advert manager into `scene` (the first scene); a second one removes itself.
AdsManager* InstallAdsManager(engine::Scene& scene);
