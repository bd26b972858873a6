#pragma once
// GameHelper: the game's shared static helpers. Each section lives in its own source file
// (game_helper_<section>.cpp).
#include <cstdint>
#include <string>
#include <string_view>

#include "device/analytics_types.h"  // Analytics

class GameHelper {
 public:
  // ---- Time and log (game_helper_time.cpp) ----------------------------------------------
  // Read the engine's clock, never a wall clock: local seconds are whole seconds since 1970
  // of the local wall clock, and a day starts at a multiple of 86400 of them.
  static int64_t SystemCurrentSecond();
  static int64_t GetTimeUtc();
  static int64_t GetTimeStartDay(int64_t currTime);
  // An informational line of the engine's log (which the app turns off in release builds).
  static void Log(std::string_view message);

  // ---- Native calls (game_helper_native.cpp) --------------------------------------------
  // Forwarded to the helper installed in NativeBridge; without one they do nothing and the
  // answers are neutral (getReboot false).
  static void rate();
  static void registObserver();
  static void getIdxShowAds();
  static bool getReboot();
  static void vibrationTime(int64_t milliseconds, int amplitude);
  static void logAFEvent(const std::string& event, const std::string& text);
  static void logFirEventWithParams(const std::string& event, const std::string& paramsJson);
  static void setFirUserProperty(const std::string& name, const std::string& value);
  static void notificationDaily(const std::string& title, const std::string& body, int hour, int minute, int id);
  static void notificationEvent(const std::string& title, const std::string& body, int64_t delaySeconds, int id);
  static void notificationRemove(int id);
  static void requestInfoIAP(const std::string& productIds);
  static void purchaseProduct(const std::string& productId);
  static void acknowledgeProduct(const std::string& orderId);

  // ---- Haptics (game_helper_haptics.cpp) -------------------------------------------------
  // One haptic pulse through the native helper, when the player's vibration setting
  // ("mScreenShake") is on. The game passes amplitude -1, the platform's default strength.
  static void Vibration(int64_t miniseconds, int amplitude = -1);

  // ---- Analytics (game_helper_analytics.cpp) ---------------------------------------------
  // Events of the analytics channel (a name and a JSON object text), the attribution channel
  // (a name and an empty text) and user properties. Nothing is sent in the video-capture
  // build; reporting never changes game state.
  static void LogFirEventWithParams(const std::string& evtName, const std::string& text);
  static void LogAFEvent(const std::string& evtName, const std::string& text);
  static void SetFirUserProperty(const std::string& prName, const std::string& prValue);
  // Appends "key":value to a JSON text being built, then `last` ("," between members, "}"
  // after the final one). Texts go between quotes unescaped; numbers go as they are.
  static void SetParams(std::string_view key, std::string_view value, std::string_view last, std::string& builder);
  static void SetParams(std::string_view key, int32_t value, std::string_view last, std::string& builder);
  static void SetParams(std::string_view key, int64_t value, std::string_view last, std::string& builder);
  static void SetParams(std::string_view key, double value, std::string_view last, std::string& builder);
  // "level_start" and its attribution pair; opens a fresh progress record for the level.
  static void LogEvtLevelStart(int32_t level, const std::string& playType);
  // Rewrites the progress record of the open level; sends nothing.
  static void AddProcessPlay(int32_t level, float totalTime, float remainTime, int32_t useFreeze, int32_t useMagic,
                             int32_t useHammer, const std::string& actSeq);
  // "level_end" of the open level and its attribution pair; false (nothing sent) when no
  // level of the last start is open.
  static bool LogEvtLevelEnd(const std::string& result);
  // "earn_resource" / "spend_resource" of every entry; the entries are emptied.
  static void LogEvtEarnResource(ResourceLogs& resourceLogs);
  static void LogEvtSpendResource(ResourceLogs& resourceLogs);
  static void LogEvtIAPClick(const std::string& placement, const std::string& showType, const std::string& packName);
  // "iap_purchase" with the product's US-dollar price; nothing for a product the lookup does
  // not know or one without a dollar price.
  static void LogEvtIAPPurchase(const std::string& placement, const std::string& showType,
                                const std::string& packName, int32_t countPay);
  // The product list's prices, installed by the owner of the product list (empty: no list).
  static void SetProductPriceLookup(ProductPriceUsd lookup);
};
