/*
 * Answers the game's native calls on a desktop: a call is usually queued as a JSON line for the
 * worker, then served from the settings, the attached advert overlay or the test store. Replies
 * pass through Answer to the same worker, so they leave after the lines queued before them and the
 * caller goes on without waiting. The settings, the vibration hook and the notification map are
 * shared under lock_, and methods copy what they need out of them before acting. A schedule change
 * goes into the map first and then, as a whole snapshot, to the file the constructor reads back.
 */
#include "platform/desktop/desktop_native_helper.h"

#include <fstream>
#include <system_error>
#include <utility>

#include "engine/engine.h"
#include "engine/files.h"
#include "engine/log.h"
#include "device/native_helper.h"
#include "platform/desktop/desktop_test_store.h"
#include "platform/desktop/desktop_adverts.h"

using nlohmann::json;

namespace {

// Gives 0 when there is no engine, so a call made before one exists or after it has gone is still
// recorded, with "t" at 0.
int64_t LocalNow() {
  engine::Engine* e = engine::Engine::TryGet();
  return e ? e->LocalSeconds() : 0;
}

// Every tap vibrates: its line is put together directly, the same text the JSON object of
// RecordCall dumps to (keys in order), without building one.
std::string VibrationLine(int64_t t, int64_t milliseconds, int amplitude) {
  // For t 100, 30 milliseconds and amplitude 5 this gives
  // {"args":[30,5],"call":"vibrationTime","t":100}. The keys stand in alphabetical order because
  // json objects are sorted maps; a key added here has to keep that order to match the other
  // lines.
  return "{\"args\":[" + std::to_string(milliseconds) + "," + std::to_string(amplitude) +
         "],\"call\":\"vibrationTime\",\"t\":" + std::to_string(t) + "}";
}

// Game texts may carry broken UTF-8; a log line must never fail because of them.
std::string Dump(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

// Parameters are kept as the JSON object they encode; anything else stays the text it was.
json ObjectOrText(const std::string& text) {
  // With exceptions switched off a bad text comes back as a discarded value. So {"a":1} is kept as
  // an object, while [1], 7 and plain words end up as JSON strings.
  json parsed = json::parse(text, nullptr, false);
  if (!parsed.is_discarded() && parsed.is_object()) return parsed;
  return text;
}

const char* KindName(ScheduledNotification::Kind k) {
  return k == ScheduledNotification::Kind::Daily ? "daily" : "event";
}

}  // namespace

DesktopNativeHelper::DesktopNativeHelper(std::filesystem::path dataFolder, DesktopNativeSettings settings)
    : folder_(std::move(dataFolder)), settings_(std::move(settings)) {
  // Runs before a job is posted, so the map can be filled without taking lock_.
  LoadNotifications();
  // The store gets the helper's own worker for its jobs, which keeps its answers in one queue with
  // the recorded lines and the other replies. worker_ is already built here, since members are
  // constructed before this body runs.
  store_ = std::make_unique<DesktopTestStore>(folder_, [this](std::function<void()> job) { worker_.Post(std::move(job)); });
}

// Queued jobs use this object's folder and write flags, so the queue is emptied while all members
// still exist.
DesktopNativeHelper::~DesktopNativeHelper() { worker_.WaitIdle(); }

void DesktopNativeHelper::SetSettings(DesktopNativeSettings settings) {
  std::lock_guard lock(lock_);
  settings_ = std::move(settings);
}

// Hands out a copy, so a caller can test several fields of one consistent set without holding
// lock_ while it answers.
DesktopNativeSettings DesktopNativeHelper::Settings() const {
  std::lock_guard lock(lock_);
  return settings_;
}

void DesktopNativeHelper::SetVibrationHook(VibrationHook hook) {
  std::lock_guard lock(lock_);
  vibrate_ = std::move(hook);
}

std::vector<ScheduledNotification> DesktopNativeHelper::Notifications() const {
  std::lock_guard lock(lock_);
  std::vector<ScheduledNotification> out;
  for (const auto& [id, n] : notifications_) out.push_back(n);
  return out;
}

void DesktopNativeHelper::Flush() { worker_.WaitIdle(); }

// The overlay's replies are routed through Answer and so join the worker's queue behind what was
// posted earlier. With null the advert calls go back to answering from the settings.
void DesktopNativeHelper::AttachAdverts(DesktopAdverts* adverts) {
  adverts_ = adverts;
  if (adverts)
    adverts->SetReply([this](const char* receiver, const char* method, std::string text) {
      Answer(receiver, method, std::move(text));
    });
}

// ---- Recording ------------------------------------------------------------------------------

void DesktopNativeHelper::RecordCall(const char* name, json args) {
  // The time is taken here, at the call, so a line that waits in the queue still carries the
  // moment the game made it.
  AppendLine(kCallsFile, json{{"t", LocalNow()}, {"call", name}, {"args", std::move(args)}});
}

void DesktopNativeHelper::RecordAnalytics(const char* channel, const std::string& name, json params) {
  AppendLine(kAnalyticsFile,
             json{{"t", LocalNow()}, {"channel", channel}, {"name", name}, {"params", std::move(params)}});
}

void DesktopNativeHelper::AppendLine(const char* fileName, const json& entry) {
  // The entry is turned into text on the calling thread, so the job owns a plain string and the
  // reference may end with this call. fileName is kept as a bare pointer and must point at a
  // constant such as kCallsFile.
  worker_.Post([this, fileName, line = Dump(entry)] { WriteLine(fileName, line); });
}

void DesktopNativeHelper::WriteLine(const char* fileName, const std::string& line) {
  // The result of creating the folder is not looked at: if it failed, opening the file below fails
  // too and is reported there.
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  std::ofstream out(folder_ / fileName, std::ios::app | std::ios::binary);
  out << line << '\n';
  out.flush();  // one line at a time, so a crash loses at most the line being written
  if (out) {
    // Success clears the mark, so a file that fails, recovers and fails again is warned about
    // twice, while a long run of failures gives one warning.
    writeFailed_[fileName] = false;
  } else if (!writeFailed_[fileName]) {
    writeFailed_[fileName] = true;
    engine::Log::Warning("DesktopNativeHelper: cannot append to " + (folder_ / fileName).string() +
                         "; its lines are lost until it can be written again");
  }
}

void DesktopNativeHelper::Answer(const char* receiver, const char* method, std::string text) {
  // Both names are captured as pointers and have to be literals or constants that outlive the job.
  // AwaitAnswer is called now, on the calling thread, and its result lives as long as the job, so
  // it covers the time spent in the queue. The lambda is mutable so that the text can be moved out
  // instead of copied.
  worker_.Post([receiver, method, text = std::move(text), awaited = NativeBridge::AwaitAnswer()]() mutable {
    NativeBridge::Send(receiver, method, std::move(text));
  });
}

// ---- Adverts --------------------------------------------------------------------------------

void DesktopNativeHelper::initAds(int bottomInset, bool isRqChl, int tierAds) {
  RecordCall("initAds", {bottomInset, isRqChl, tierAds});
  DesktopNativeSettings s = Settings();
  if (!s.cfData.empty()) Answer(kReceiverMyApp, "nativeOnCfData", s.cfData);
  if (!s.abData.empty()) Answer(kReceiverMyApp, "nativeOnDataAB", s.abData);
}

void DesktopNativeHelper::requestBanner() { RecordCall("requestBanner", json::array()); }
void DesktopNativeHelper::requestOpenAd() { RecordCall("requestOpenAd", json::array()); }

void DesktopNativeHelper::showOpenAd() {
  RecordCall("showOpenAd", json::array());
  // An attached overlay decides alone; the advert fields of the settings count only without one.
  // The other show calls follow the same order.
  if (DesktopAdverts* overlay = adverts_.get()) return overlay->ShowOpenAd();
  if (!Settings().advertAvailable) return;
  // The open-app advert covers the game while it shows, then hands it back.
  Answer(kReceiverAdsManager, "nativeOnVisibleOpenAd", "1");
  Answer(kReceiverAdsManager, "nativeOnVisibleOpenAd", "0");
}

void DesktopNativeHelper::showBanner() {
  RecordCall("showBanner", json::array());
  if (DesktopAdverts* overlay = adverts_.get()) overlay->ShowBanner();
}

void DesktopNativeHelper::hideBanner() {
  RecordCall("hideBanner", json::array());
  if (DesktopAdverts* overlay = adverts_.get()) overlay->HideBanner();
}

bool DesktopNativeHelper::isShowingBanner() {
  RecordCall("isShowingBanner", json::array());
  DesktopAdverts* overlay = adverts_.get();
  return overlay && overlay->IsShowingBanner();
}

int DesktopNativeHelper::getHeightBanner() {
  RecordCall("getHeightBanner", json::array());
  DesktopAdverts* overlay = adverts_.get();
  // The height is 0 unless an overlay is attached and its settings have both adverts and the
  // banner switched on. It does not depend on whether the banner is showing at the moment.
  return overlay && overlay->Settings().available && overlay->Settings().banner ? overlay->BannerHeightPixels() : 0;
}

// Only a failure is answered, with the placement as its text: placement 3 without adverts sends
// "3". When adverts are available the request gets no reply from here.
void DesktopNativeHelper::requestAdsFull(int placement) {
  RecordCall("requestAdsFull", {placement});
  if (DesktopAdverts* overlay = adverts_.get()) {
    if (!overlay->Settings().available) Answer(kReceiverMyApp, "nativeOnGetFullFail", std::to_string(placement));
    return;
  }
  if (!Settings().advertAvailable) Answer(kReceiverMyApp, "nativeOnGetFullFail", std::to_string(placement));
}

void DesktopNativeHelper::requestAdsGift(int placement) { RecordCall("requestAdsGift", {placement}); }

bool DesktopNativeHelper::showFullWithType(int placement, const std::string& position) {
  RecordCall("showFullWithType", {placement, position});
  if (DesktopAdverts* overlay = adverts_.get()) return overlay->ShowFull(placement, position);
  if (!Settings().advertAvailable) return false;
  // The replies join a state and the placement with "-": placement 4 sends "2-4" and then "7-4".
  // They are queued, so the return value does not wait for them.
  std::string tail = "-" + std::to_string(placement);
  Answer(kReceiverAdsManager, "nativeOnShowFull", "2" + tail);  // about to show
  Answer(kReceiverAdsManager, "nativeOnShowFull", "7" + tail);  // dismissed
  return true;
}

bool DesktopNativeHelper::isGiftReady(int) {
  // With an overlay a gift is ready while adverts are available and none is on the screen; the
  // advert being shown has to close first.
  if (DesktopAdverts* overlay = adverts_.get()) return overlay->Settings().available && overlay->Showing() == DesktopAdverts::Kind::None;
  return Settings().advertAvailable;
}

bool DesktopNativeHelper::showGiftWithType(int placement, const std::string& position) {
  RecordCall("showGiftWithType", {placement, position});
  if (DesktopAdverts* overlay = adverts_.get()) return overlay->ShowGift(placement, position);
  // One copy serves both tests below, so a change of settings in between cannot mix two sets.
  DesktopNativeSettings s = Settings();
  if (!s.advertAvailable) return false;
  std::string tail = "-" + std::to_string(placement);
  Answer(kReceiverAdsManager, "nativeOnShowGift", "2" + tail);
  // The closing state tells the two outcomes apart: for placement 4, "4-4" when the advert is
  // closed early and "5-4" when it is watched to its reward.
  Answer(kReceiverAdsManager, "nativeOnShowGift", (s.advertClosedEarly ? "4" : "5") + tail);
  return true;
}

// ---- Game -----------------------------------------------------------------------------------

void DesktopNativeHelper::rate() { RecordCall("rate", json::array()); }
void DesktopNativeHelper::registObserver() {
  RecordCall("registObserver", json::array());
  // Earlier purchases are sent from a queued job, so they reach the game after this call has
  // returned or while it is returning, not as part of it.
  store_->Restore();
}

void DesktopNativeHelper::getIdxShowAds() {
  RecordCall("getIdxShowAds", json::array());
  std::string pacing = Settings().pacing;
  if (pacing.empty())
    Answer(kReceiverMyApp, "nativeOnGetFullFail", "");
  else
    Answer(kReceiverMyApp, "nativeOnGetFull", std::move(pacing));
}

bool DesktopNativeHelper::getReboot() {
  // The schedule file outlives a restart of the program, so nothing is ever lost to one.
  RecordCall("getReboot", json::array());
  return false;
}

void DesktopNativeHelper::vibrationTime(int64_t milliseconds, int amplitude) {
  // Posts straight to WriteLine because the line is already text; AppendLine would need a JSON
  // object first.
  worker_.Post([this, line = VibrationLine(LocalNow(), milliseconds, amplitude)] { WriteLine(kCallsFile, line); });
  // The hook is copied under the lock and run after it is released. A hook that calls back into
  // the helper, for instance to set another hook, would otherwise block on lock_, which cannot be
  // taken twice by one thread.
  VibrationHook hook;
  {
    std::lock_guard lock(lock_);
    hook = vibrate_;
  }
  if (hook) hook(milliseconds, amplitude);
}

void DesktopNativeHelper::logAFEvent(const std::string& event, const std::string& text) {
  RecordCall("logAFEvent", {event, text});
  // The event is recorded twice on purpose of form: the calls file keeps the raw text argument,
  // while the analytics file gets the parsed object when the text encodes one.
  RecordAnalytics("appsflyer", event, ObjectOrText(text));
}

void DesktopNativeHelper::logFirEventWithParams(const std::string& event, const std::string& paramsJson) {
  RecordCall("logFirEventWithParams", {event, paramsJson});
  RecordAnalytics("firebase", event, ObjectOrText(paramsJson));
}

void DesktopNativeHelper::setFirUserProperty(const std::string& name, const std::string& value) {
  RecordCall("setFirUserProperty", {name, value});
  // The value stays a string even if it looks like JSON, unlike event parameters, which go through
  // ObjectOrText.
  RecordAnalytics("user_property", name, value);
}

// ---- Purchases ------------------------------------------------------------------------------

void DesktopNativeHelper::requestInfoIAP(const std::string& productIds) {
  RecordCall("requestInfoIAP", {productIds});
  store_->RequestInfo(productIds);
}

void DesktopNativeHelper::purchaseProduct(const std::string& productId) {
  RecordCall("purchaseProduct", {productId});
  store_->Purchase(productId);
}

void DesktopNativeHelper::acknowledgeProduct(const std::string& orderId) {
  RecordCall("acknowledgeProduct", {orderId});
  store_->Acknowledge(orderId);
}

// ---- Notifications --------------------------------------------------------------------------

void DesktopNativeHelper::notificationDaily(const std::string& title, const std::string& body, int hour, int minute,
                                            int id) {
  RecordCall("notificationDaily", {title, body, hour, minute, id});
  ScheduledNotification n;
  n.id = id;
  n.kind = ScheduledNotification::Kind::Daily;
  n.title = title;
  n.body = body;
  n.hour = hour;
  n.minute = minute;
  Schedule(std::move(n));
}

void DesktopNativeHelper::notificationEvent(const std::string& title, const std::string& body, int64_t delaySeconds,
                                            int id) {
  RecordCall("notificationEvent", {title, body, delaySeconds, id});
  ScheduledNotification n;
  n.id = id;
  n.kind = ScheduledNotification::Kind::Event;
  n.title = title;
  n.body = body;
  // The delay becomes a fixed second, so the due time keeps its meaning after a restart: at local
  // second 1000 a delay of 3600 is stored as 4600.
  n.due = LocalNow() + delaySeconds;
  Schedule(std::move(n));
}

void DesktopNativeHelper::notificationRemove(int id) {
  RecordCall("notificationRemove", {id});
  {
    std::lock_guard lock(lock_);
    // Erasing an unknown id changes nothing, and the schedule is simply saved again as it was.
    notifications_.erase(id);
  }
  SaveNotifications();
}

void DesktopNativeHelper::Schedule(ScheduledNotification n) {
  {
    // One notification per id, whatever its kind, as the platform keeps them.
    std::lock_guard lock(lock_);
    notifications_[n.id] = std::move(n);
  }
  // Called after the lock's block has ended, because SaveNotifications takes lock_ itself and
  // would wait for ever inside it.
  SaveNotifications();
}

// Builds the full text on the calling thread and leaves just the writing to the worker. Each save
// holds the whole schedule and the worker keeps the order of the posts, so the last change is the
// one left on the disk.
void DesktopNativeHelper::SaveNotifications() {
  json daily = json::array(), events = json::array();
  {
    std::lock_guard lock(lock_);
    for (const auto& [id, n] : notifications_) {
      if (n.kind == ScheduledNotification::Kind::Daily)
        daily.push_back({{"id", id}, {"title", n.title}, {"body", n.body}, {"hour", n.hour}, {"minute", n.minute}});
      else
        events.push_back({{"id", id}, {"title", n.title}, {"body", n.body}, {"due", n.due}});
    }
  }
  std::string text = json{{"daily", std::move(daily)}, {"events", std::move(events)}}.dump(
      2, ' ', false, json::error_handler_t::replace);
  worker_.Post([this, text = std::move(text)] {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    std::string error;
    if (!engine::WriteFileAtomic(folder_ / kNotificationsFile, text, &error))
      engine::Log::Warning("DesktopNativeHelper: the notification schedule was not saved: " + error);
  });
}

void DesktopNativeHelper::LoadNotifications() {
  std::filesystem::path path = folder_ / kNotificationsFile;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return;  // a first run has no schedule yet
  std::string error;
  std::optional<std::string> text = engine::ReadFile(path, &error);
  // A file that could not be read gives a null value here, which the test below turns away
  // together with broken JSON and with a top level that is not an object.
  json doc = text ? json::parse(*text, nullptr, false) : json();
  if (!text || doc.is_discarded() || !doc.is_object()) {
    engine::Log::Warning("DesktopNativeHelper: " + path.string() + " is unreadable or not a JSON object" +
                         (error.empty() ? "" : " (" + error + ")") + "; starting with no notifications");
    return;
  }
  auto read = [&](const char* key, ScheduledNotification::Kind kind) {
    // A missing key reads as an empty list, so a file with just one of the two lists still loads.
    // The value is a temporary kept alive by the const reference.
    const json& list = doc.value(key, json::array());
    if (!list.is_array()) return;
    for (const json& e : list) {
      // The id is the map's key, so an entry without a whole-number id cannot be stored; it is
      // skipped and the rest of the list is still read.
      if (!e.is_object() || !e.contains("id") || !e["id"].is_number_integer()) {
        engine::Log::Warning(std::string("DesktopNativeHelper: skipped a ") + KindName(kind) +
                             " notification without an id in " + path.string());
        continue;
      }
      ScheduledNotification n;
      n.id = e["id"].get<int>();
      n.kind = kind;
      // A missing or wrongly typed field falls back to an empty text or 0, so one odd field does
      // not cost the notification. Daily entries have no "due" and events no "hour" or "minute",
      // and those take the same way.
      auto text = [&](const char* k) { return e.contains(k) && e[k].is_string() ? e[k].get<std::string>() : ""; };
      auto number = [&](const char* k) { return e.contains(k) && e[k].is_number_integer() ? e[k].get<int64_t>() : 0; };
      n.title = text("title");
      n.body = text("body");
      n.hour = int(number("hour"));
      n.minute = int(number("minute"));
      n.due = number("due");
      notifications_[n.id] = std::move(n);
    }
  };
  read("daily", ScheduledNotification::Kind::Daily);
  // Events are read second, so if a file lists one id in both lists the event replaces the daily
  // one.
  read("events", ScheduledNotification::Kind::Event);
}
