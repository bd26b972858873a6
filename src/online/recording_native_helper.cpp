/*
 * Turns native calls into a log that a test can read back, and answers them from a table the test
 * fills. An override formats its arguments as text and hands them to Record, which stores the call
 * and then runs the hook set for that name. Overrides with a scripted result read the table
 * afterwards, so a hook can still change the answer. Log, results and hooks share lock_, which is
 * released before a hook runs. Replies take another path: they queue on the worker and leave
 * through NativeBridge from its thread.
 */
#include "online/recording_native_helper.h"

#include <utility>

#include "device/native_helper.h"

namespace {
// Without this overload a bool would promote to int and be logged as "1". A string literal would
// also land here, by pointer conversion, so text arguments go to Record as they are.
std::string Text(bool b) { return b ? "true" : "false"; }
std::string Text(int v) { return std::to_string(v); }
std::string Text(int64_t v) { return std::to_string(v); }
}  // namespace

std::vector<RecordingNativeHelper::Call> RecordingNativeHelper::Calls() const {
  std::lock_guard lock(lock_);
  return calls_;
}

// Copies the matches out under the lock, so the caller can walk the result while other threads go
// on recording. Names match exactly; an unknown one gives an empty list.
std::vector<RecordingNativeHelper::Call> RecordingNativeHelper::CallsTo(std::string_view name) const {
  std::lock_guard lock(lock_);
  std::vector<Call> out;
  for (const Call& c : calls_)
    if (c.name == name) out.push_back(c);
  return out;
}

// Takes no lock itself: CallsTo locks, and lock_ is not recursive.
int RecordingNativeHelper::CountOf(std::string_view name) const { return int(CallsTo(name).size()); }

// Empties the log only; scripted results and hooks stay in force.
void RecordingNativeHelper::ClearCalls() {
  std::lock_guard lock(lock_);
  calls_.clear();
}

// Bools share the int table, so a later SetIntResult for the same name replaces this answer, and a
// nonzero int reads back as true.
void RecordingNativeHelper::SetBoolResult(const std::string& call, bool value) { SetIntResult(call, value ? 1 : 0); }

void RecordingNativeHelper::SetIntResult(const std::string& call, int value) {
  std::lock_guard lock(lock_);
  results_[call] = value;
}

void RecordingNativeHelper::OnCall(const std::string& name, std::function<void(const Call&)> hook) {
  std::lock_guard lock(lock_);
  // One hook per name: a second one replaces the first, and an empty function switches it off,
  // since Record tests the hook before running it.
  hooks_[name] = std::move(hook);
}

void RecordingNativeHelper::Reply(std::string receiver, std::string method, std::string text) {
  // The lambda is mutable so that the stored message can be moved into Send.
  replies_.Post([m = NativeMessage{std::move(receiver), std::move(method), std::move(text)}]() mutable {
    NativeBridge::Send(std::move(m));
  });
}

void RecordingNativeHelper::WaitForReplies() { replies_.WaitIdle(); }

void RecordingNativeHelper::Record(std::string name, std::vector<std::string> args) {
  Call call{std::move(name), std::move(args)};
  std::function<void(const Call&)> hook;
  {
    std::lock_guard lock(lock_);
    calls_.push_back(call);
    auto it = hooks_.find(call.name);
    // Copied, so OnCall may replace the entry while this copy runs.
    if (it != hooks_.end()) hook = it->second;
  }
  if (hook) hook(call);  // outside the lock: the hook may record, reply or change results
}

bool RecordingNativeHelper::BoolResult(const std::string& call) const { return IntResult(call) != 0; }

int RecordingNativeHelper::IntResult(const std::string& call) const {
  std::lock_guard lock(lock_);
  auto it = results_.find(call);
  return it == results_.end() ? 0 : it->second;
}

void RecordingNativeHelper::initAds(int bottomInset, bool isRqChl, int tierAds) {
  Record("initAds", {Text(bottomInset), Text(isRqChl), Text(tierAds)});
}
void RecordingNativeHelper::requestBanner() { Record("requestBanner", {}); }
void RecordingNativeHelper::requestOpenAd() { Record("requestOpenAd", {}); }
void RecordingNativeHelper::showOpenAd() { Record("showOpenAd", {}); }
void RecordingNativeHelper::showBanner() { Record("showBanner", {}); }
void RecordingNativeHelper::hideBanner() { Record("hideBanner", {}); }

bool RecordingNativeHelper::isShowingBanner() {
  // Recorded before the answer is read: a hook that calls SetBoolResult("isShowingBanner", true)
  // makes this very call return true.
  Record("isShowingBanner", {});
  return BoolResult("isShowingBanner");
}

int RecordingNativeHelper::getHeightBanner() {
  Record("getHeightBanner", {});
  return IntResult("getHeightBanner");
}

void RecordingNativeHelper::requestAdsFull(int placement) { Record("requestAdsFull", {Text(placement)}); }
void RecordingNativeHelper::requestAdsGift(int placement) { Record("requestAdsGift", {Text(placement)}); }

bool RecordingNativeHelper::showFullWithType(int placement, const std::string& position) {
  Record("showFullWithType", {Text(placement), position});
  return BoolResult("showFullWithType");
}

bool RecordingNativeHelper::isGiftReady(int) { return BoolResult("showGiftWithType"); }

bool RecordingNativeHelper::showGiftWithType(int placement, const std::string& position) {
  Record("showGiftWithType", {Text(placement), position});
  return BoolResult("showGiftWithType");
}

void RecordingNativeHelper::rate() { Record("rate", {}); }
void RecordingNativeHelper::registObserver() { Record("registObserver", {}); }
void RecordingNativeHelper::getIdxShowAds() { Record("getIdxShowAds", {}); }

bool RecordingNativeHelper::getReboot() {
  Record("getReboot", {});
  return BoolResult("getReboot");
}

void RecordingNativeHelper::vibrationTime(int64_t milliseconds, int amplitude) {
  Record("vibrationTime", {Text(milliseconds), Text(amplitude)});
}

void RecordingNativeHelper::logAFEvent(const std::string& event, const std::string& text) {
  Record("logAFEvent", {event, text});
}

void RecordingNativeHelper::logFirEventWithParams(const std::string& event, const std::string& paramsJson) {
  Record("logFirEventWithParams", {event, paramsJson});
}

void RecordingNativeHelper::setFirUserProperty(const std::string& name, const std::string& value) {
  Record("setFirUserProperty", {name, value});
}

void RecordingNativeHelper::notificationDaily(const std::string& title, const std::string& body, int hour, int minute,
                                              int id) {
  // Numbers are not padded: hour 9, minute 5 is logged as "9", "5".
  Record("notificationDaily", {title, body, Text(hour), Text(minute), Text(id)});
}

void RecordingNativeHelper::notificationEvent(const std::string& title, const std::string& body, int64_t delaySeconds,
                                              int id) {
  Record("notificationEvent", {title, body, Text(delaySeconds), Text(id)});
}

void RecordingNativeHelper::notificationRemove(int id) { Record("notificationRemove", {Text(id)}); }
void RecordingNativeHelper::requestInfoIAP(const std::string& productIds) { Record("requestInfoIAP", {productIds}); }
void RecordingNativeHelper::purchaseProduct(const std::string& productId) { Record("purchaseProduct", {productId}); }
void RecordingNativeHelper::acknowledgeProduct(const std::string& orderId) { Record("acknowledgeProduct", {orderId}); }
