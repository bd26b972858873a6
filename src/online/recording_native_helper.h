#pragma once
// RecordingNativeHelper: a native helper for tests. It records every call in memory, answers
// bool and int calls with scripted results, and sends scripted replies from a thread of its
// own through NativeBridge, the way a device answers.
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "device/native_helper.h"
#include "online/serial_worker.h"

class RecordingNativeHelper : public NativeHelper {
 public:
  struct Call {
    std::string name;
    std::vector<std::string> args;  // ints in decimal, bools as "true"/"false", texts as given
    bool operator==(const Call&) const = default;
  };

  RecordingNativeHelper() = default;
  // Sends the replies still queued before it goes.
  ~RecordingNativeHelper() override = default;

  std::vector<Call> Calls() const;
  std::vector<Call> CallsTo(std::string_view name) const;
  int CountOf(std::string_view name) const;
  void ClearCalls();

  // Answers of the calls that return something (otherwise the neutral false / 0).
  void SetBoolResult(const std::string& call, bool value);
  void SetIntResult(const std::string& call, int value);
  // Runs on the caller's thread right after a call of that name was recorded; a test uses it
  // to answer a call as a device would, e.g. with Reply.
  void OnCall(const std::string& name, std::function<void(const Call&)> hook);

  // Send a message from the helper's own thread. WaitForReplies returns once every reply
  // asked for so far is in the Loom's queue (it is delivered on the next frame).
  void Reply(std::string receiver, std::string method, std::string text);
  void WaitForReplies();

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
  // As showGiftWithType's result would be (not recorded: it is asked whenever an offer shows).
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
  void Record(std::string name, std::vector<std::string> args);
  bool BoolResult(const std::string& call) const;
  int IntResult(const std::string& call) const;

  mutable std::mutex lock_;
  std::vector<Call> calls_;
  std::map<std::string, int> results_;
  std::map<std::string, std::function<void(const Call&)>> hooks_;
  SerialWorker replies_;  // last: its thread stops before the state above goes
};
