/*
 * Passes each native call on to the installed helper, with the arguments unchanged. Every method
 * asks NativeBridge::HelperFor for the helper and does nothing more when it gets null. The name
 * given to HelperFor serves the warning about a missing helper, so it should match the method.
 */
#include "device/game_helper.h"
#include "device/native_helper.h"

void GameHelper::rate() {
  // The pointer is fetched once, so the null test and the call see the same helper even if another
  // is installed in between.
  if (NativeHelper* h = NativeBridge::HelperFor("rate")) h->rate();
}

void GameHelper::registObserver() {
  if (NativeHelper* h = NativeBridge::HelperFor("registObserver")) h->registObserver();
}

void GameHelper::getIdxShowAds() {
  if (NativeHelper* h = NativeBridge::HelperFor("getIdxShowAds")) h->getIdxShowAds();
}

bool GameHelper::getReboot() {
  NativeHelper* h = NativeBridge::HelperFor("getReboot");
  // The one call here with an answer, so it needs a value for the case without a helper.
  return h ? h->getReboot() : false;
}

// Does not look at the player's setting; Vibration does that before calling this.
void GameHelper::vibrationTime(int64_t milliseconds, int amplitude) {
  if (NativeHelper* h = NativeBridge::HelperFor("vibrationTime")) h->vibrationTime(milliseconds, amplitude);
}

void GameHelper::logAFEvent(const std::string& event, const std::string& text) {
  if (NativeHelper* h = NativeBridge::HelperFor("logAFEvent")) h->logAFEvent(event, text);
}

// Sends without the capture-build check, which LogFirEventWithParams makes first.
void GameHelper::logFirEventWithParams(const std::string& event, const std::string& paramsJson) {
  if (NativeHelper* h = NativeBridge::HelperFor("logFirEventWithParams")) h->logFirEventWithParams(event, paramsJson);
}

void GameHelper::setFirUserProperty(const std::string& name, const std::string& value) {
  if (NativeHelper* h = NativeBridge::HelperFor("setFirUserProperty")) h->setFirUserProperty(name, value);
}

void GameHelper::notificationDaily(const std::string& title, const std::string& body, int hour, int minute, int id) {
  if (NativeHelper* h = NativeBridge::HelperFor("notificationDaily"))
    h->notificationDaily(title, body, hour, minute, id);
}

void GameHelper::notificationEvent(const std::string& title, const std::string& body, int64_t delaySeconds, int id) {
  if (NativeHelper* h = NativeBridge::HelperFor("notificationEvent"))
    h->notificationEvent(title, body, delaySeconds, id);
}

void GameHelper::notificationRemove(int id) {
  if (NativeHelper* h = NativeBridge::HelperFor("notificationRemove")) h->notificationRemove(id);
}

void GameHelper::requestInfoIAP(const std::string& productIds) {
  if (NativeHelper* h = NativeBridge::HelperFor("requestInfoIAP")) h->requestInfoIAP(productIds);
}

void GameHelper::purchaseProduct(const std::string& productId) {
  if (NativeHelper* h = NativeBridge::HelperFor("purchaseProduct")) h->purchaseProduct(productId);
}

void GameHelper::acknowledgeProduct(const std::string& orderId) {
  if (NativeHelper* h = NativeBridge::HelperFor("acknowledgeProduct")) h->acknowledgeProduct(orderId);
}
