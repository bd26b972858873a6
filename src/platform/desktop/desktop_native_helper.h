#pragma once
// DesktopNativeHelper: the native helper of the desktop build. It plays the device's part
// for real where the desktop can: every call is appended to "native_calls.jsonl", analytics
// events and user properties to "analytics_events.jsonl", the notification schedule is kept
// in "notifications.json" (so it survives a restart, as a device's does), and vibration goes
// to a hook the app points at the view. Adverts answer as a device with nothing to show does,
// unless the settings say otherwise; purchases go to the test store (desktop_test_store.h).
//
// Calls come from the frame loop and never wait on the disk: files are written, and replies
// sent, by a worker thread of the helper's own, in the order of the calls.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/node.h"
#include "device/native_helper.h"
#include "online/serial_worker.h"

class DesktopTestStore;
class DesktopAdverts;

// How the stand-in behaves, for tests and headless runs.
struct DesktopNativeSettings {
  bool advertAvailable = false;        // interstitial, rewarded and open-app adverts can be shown
  bool advertClosedEarly = false;      // the player closes a rewarded advert before its reward
  // Answer to getIdxShowAds: the pacing text of "nativeOnGetFull" (five parts joined by "-");
  // empty: "nativeOnGetFullFail", as without remote settings.
  std::string pacing;
  // Pushed as "nativeOnCfData" / "nativeOnDataAB" once the advert system starts, when set.
  std::string cfData;
  std::string abData;
};

struct ScheduledNotification {
  enum class Kind { Daily, Event };
  int id = 0;
  Kind kind = Kind::Daily;
  std::string title, body;
  int hour = 0, minute = 0;  // daily ones
  int64_t due = 0;           // event ones: the local second it is due
  bool operator==(const ScheduledNotification&) const = default;
};

class DesktopNativeHelper : public NativeHelper {
 public:
  static constexpr const char* kCallsFile = "native_calls.jsonl";
  static constexpr const char* kAnalyticsFile = "analytics_events.jsonl";
  static constexpr const char* kNotificationsFile = "notifications.json";

  using VibrationHook = std::function<void(int64_t milliseconds, int amplitude)>;

  // Reads the notification schedule left in `dataFolder` by an earlier run.
  explicit DesktopNativeHelper(std::filesystem::path dataFolder, DesktopNativeSettings settings = {});
  // Writes and sends what is still queued before it goes.
  ~DesktopNativeHelper() override;

  void SetSettings(DesktopNativeSettings settings);
  DesktopNativeSettings Settings() const;
  // Runs on the frame loop when the game vibrates; default: nothing.
  void SetVibrationHook(VibrationHook hook);
  // The schedule, by id.
  std::vector<ScheduledNotification> Notifications() const;
  // Blocks until every line of the calls so far is written and every reply sent.
  void Flush();
  // The stand-in of the platform store, answering the purchase calls.
  DesktopTestStore& TestStore() { return *store_; }
  // From now on adverts and the banner are the overlay's (desktop_adverts.h), which answers
  // through this helper's thread; without one they answer at once as the settings say.
  void AttachAdverts(DesktopAdverts* adverts);

  // ---- NativeHelper ---------------------------------------------------------------------
  void initAds(int bottomInset, bool isRqChl, int tierAds) override;
  void requestBanner() override;
  void requestOpenAd() override;
  void showOpenAd() override;
  void showBanner() override;
  void hideBanner() override;
  bool isShowingBanner() override;
  int getHeightBanner() override;
  void requestAdsFull(int placement) override;
  void requestAdsGift(int placement) override;
  bool showFullWithType(int placement, const std::string& position) override;
  bool showGiftWithType(int placement, const std::string& position) override;
  bool isGiftReady(int placement) override;
  void rate() override;
  void registObserver() override;
  void getIdxShowAds() override;
  bool getReboot() override;
  void vibrationTime(int64_t milliseconds, int amplitude) override;
  void logAFEvent(const std::string& event, const std::string& text) override;
  void logFirEventWithParams(const std::string& event, const std::string& paramsJson) override;
  void setFirUserProperty(const std::string& name, const std::string& value) override;
  void notificationDaily(const std::string& title, const std::string& body, int hour, int minute, int id) override;
  void notificationEvent(const std::string& title, const std::string& body, int64_t delaySeconds, int id) override;
  void notificationRemove(int id) override;
  void requestInfoIAP(const std::string& productIds) override;
  void purchaseProduct(const std::string& productId) override;
  void acknowledgeProduct(const std::string& orderId) override;

 private:
  void RecordCall(const char* name, nlohmann::json args);
  void RecordAnalytics(const char* channel, const std::string& name, nlohmann::json params);
  void Answer(const char* receiver, const char* method, std::string text);
  void AppendLine(const char* fileName, const nlohmann::json& entry);  // queues the write
  void WriteLine(const char* fileName, const std::string& line);       // on the worker

  void Schedule(ScheduledNotification n);
  void SaveNotifications();  // a snapshot now, written on the worker
  void LoadNotifications();

  const std::filesystem::path folder_;
  mutable std::mutex lock_;
  DesktopNativeSettings settings_;
  VibrationHook vibrate_;
  std::map<int, ScheduledNotification> notifications_;
  engine::Weak<DesktopAdverts> adverts_;  // frame loop only
  int purchases_ = 0;
  std::map<std::string, bool> writeFailed_;  // worker only: one log line per file
  std::unique_ptr<DesktopTestStore> store_;  // its jobs run on the worker, which stops first
  SerialWorker worker_;                      // last: its thread stops before the state above goes
};
