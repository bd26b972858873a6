#pragma once
// AdsHelper: the game's calls into the advert half of the native helper. Each forwards to
// the helper installed in NativeBridge; without one the call does nothing and the answer is
// the neutral one (no banner, height 0, the advert did not start).
#include <string>

class AdsHelper {
 public:
  static void initAds(int bottomInset, bool isRqChl, int tierAds);
  static void requestBanner();
  static void requestOpenAd();
  static void showOpenAd();
  static void showBanner();
  static void hideBanner();
  static bool isShowingBanner();
  static int getHeightBanner();
  static void requestAdsFull(int placement);
  static void requestAdsGift(int placement);
  static bool showFullWithType(int placement, const std::string& position);
  static bool showGiftWithType(int placement, const std::string& position);
  static bool isGiftReady(int placement);
};
