/*
 * Each call fetches the helper from NativeBridge under the method's own name and uses the pointer
 * only within that call, so nothing here holds on to a helper.
 */
#include "online/ads_helper.h"

#include "device/native_helper.h"

void AdsHelper::initAds(int bottomInset, bool isRqChl, int tierAds) {
  // The name is a hand-written string which the compiler does not check against the method, so a
  // rename has to change both.
  if (NativeHelper* h = NativeBridge::HelperFor("initAds")) h->initAds(bottomInset, isRqChl, tierAds);
}

void AdsHelper::requestBanner() {
  if (NativeHelper* h = NativeBridge::HelperFor("requestBanner")) h->requestBanner();
}

void AdsHelper::requestOpenAd() {
  if (NativeHelper* h = NativeBridge::HelperFor("requestOpenAd")) h->requestOpenAd();
}

void AdsHelper::showOpenAd() {
  if (NativeHelper* h = NativeBridge::HelperFor("showOpenAd")) h->showOpenAd();
}

void AdsHelper::showBanner() {
  if (NativeHelper* h = NativeBridge::HelperFor("showBanner")) h->showBanner();
}

void AdsHelper::hideBanner() {
  if (NativeHelper* h = NativeBridge::HelperFor("hideBanner")) h->hideBanner();
}

bool AdsHelper::isShowingBanner() {
  NativeHelper* h = NativeBridge::HelperFor("isShowingBanner");
  return h ? h->isShowingBanner() : false;
}

int AdsHelper::getHeightBanner() {
  NativeHelper* h = NativeBridge::HelperFor("getHeightBanner");
  // AdsManager takes a height of 5 or less as not known yet, so this 0 is not kept as final and it
  // asks again later.
  return h ? h->getHeightBanner() : 0;
}

void AdsHelper::requestAdsFull(int placement) {
  if (NativeHelper* h = NativeBridge::HelperFor("requestAdsFull")) h->requestAdsFull(placement);
}

void AdsHelper::requestAdsGift(int placement) {
  if (NativeHelper* h = NativeBridge::HelperFor("requestAdsGift")) h->requestAdsGift(placement);
}

bool AdsHelper::showFullWithType(int placement, const std::string& position) {
  NativeHelper* h = NativeBridge::HelperFor("showFullWithType");
  // On false AdsManager::ShowInters drops the callback it stored just before this call, as no
  // result will follow.
  return h ? h->showFullWithType(placement, position) : false;
}

bool AdsHelper::isGiftReady(int placement) {
  NativeHelper* h = NativeBridge::HelperFor("isGiftReady");
  return h ? h->isGiftReady(placement) : false;
}

bool AdsHelper::showGiftWithType(int placement, const std::string& position) {
  NativeHelper* h = NativeBridge::HelperFor("showGiftWithType");
  // ShowReward relies on false in the same way to clear its pending callback.
  return h ? h->showGiftWithType(placement, position) : false;
}
