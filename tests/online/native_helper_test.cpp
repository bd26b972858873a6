// The native helper seam: the bridge that carries replies to the frame loop, the static
// wrappers the game calls, and the desktop stand-in's files and answers.
#include "device/native_helper.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "online/ads_helper.h"
#include "device/game_helper.h"
#include "online/recording_native_helper.h"
#include "platform/desktop/desktop_native_helper.h"
#include "support/harness.h"

using namespace engine;
using nlohmann::json;

namespace {

// One frame at 60 per second. A single such step after the origin does not reach the next whole
// second, so recorded times still read kOrigin.
constexpr double kStep = 1.0 / 60;
// Start of the virtual clock in whole seconds. Expected times are built on it, for instance
// 1700000000 + 1200 for a notice due in 1200 s.
constexpr int64_t kOrigin = 1700000000;

// One delivered message: the route as "receiver.method", its text, and the thread the handler ran
// on.
struct Received {
  std::string route, text;
  std::thread::id thread;
  // The thread is left out of the comparison, so expected lists can give it as {}. The test that
  // cares about threads checks the field separately.
  bool operator==(const Received& o) const { return route == o.route && text == o.text; }
};

// An engine on the virtual clock with a scene loaded, and a clean bridge.
class BridgeFixture : public ::testing::Test {
 protected:
  // The bridge is static, so handlers of an earlier test are cleared before anything else. The
  // frame at the end lets the scene load before the test body begins.
  BridgeFixture() {
    NativeBridge::Reset();
    e.SetClockOrigin(kOrigin, 0);
    e.Scenes().Register("S", [](Scene&) {});
    e.Scenes().LoadScene("S");
    e.Frame(kStep);
  }
  // Handlers registered by Listen() capture this fixture. The reset runs before the members are
  // destroyed, so no handler is left pointing at a dead object.
  ~BridgeFixture() override { NativeBridge::Reset(); }

  // Records what arrives for each route, with the thread it arrived on.
  void Listen(const char* receiver, const std::string& method) {
    // The route is built once and held by value in the handler, so it does not depend on the
    // caller's strings staying alive.
    NativeBridge::Register(receiver, method,
                           [this, route = std::string(receiver) + "." + method](const std::string& t) {
                             received.push_back({route, t, std::this_thread::get_id()});
                           });
  }

  Engine e;
  // In order of delivery, which the tests compare as well as the contents.
  std::vector<Received> received;
};

// ---- Bridge and wrappers -------------------------------------------------------------------

class NativeHelperTest : public BridgeFixture {
 protected:
  // The base constructor has already reset the bridge by now, so the reset cannot remove this
  // helper.
  NativeHelperTest() { NativeBridge::SetHelper(&helper); }
  // Detached before the helper member is destroyed, since the bridge holds only a pointer to it.
  ~NativeHelperTest() override { NativeBridge::SetHelper(nullptr); }
  RecordingNativeHelper helper;
};

TEST_F(NativeHelperTest, ReplyFromAnotherThreadReachesItsHandlerOnlyOnTheFrameLoop) {
  Listen(kReceiverMyApp, "nativeOnCfData");
  Listen(kReceiverAdsManager, "nativeOnShowFull");
  // Nothing is sent to this route; it is listened to so that a message delivered to the wrong
  // handler would show up in the list.
  Listen(kReceiverAdsManager, "nativeOnShowGift");
  helper.Reply(kReceiverAdsManager, "nativeOnShowFull", "7-0");
  helper.Reply(kReceiverMyApp, "nativeOnCfData", R"({"ad_inter":5})");
  // Once this returns the replies have been sent, so an empty list means they are held for the
  // frame and are not merely late.
  helper.WaitForReplies();
  EXPECT_TRUE(received.empty()) << "nothing is delivered between frames";

  e.Frame(kStep);
  // The handlers ran in the order of sending, not in the order of registration, which was the
  // other way round.
  EXPECT_EQ(received, (std::vector<Received>{{"AdsManager.nativeOnShowFull", "7-0", {}},
                                             {"MyApp.nativeOnCfData", R"({"ad_inter":5})", {}}}));
  for (const Received& r : received) EXPECT_EQ(r.thread, std::this_thread::get_id());
  // A second frame shows that a delivered message is taken off the queue and not repeated.
  e.Frame(kStep);
  EXPECT_EQ(received.size(), 2u);
}

// What a headless run keeps real time for: work that will answer, then the answer until its
// handler has run. A message nobody receives stops counting once it is dropped.
TEST_F(NativeHelperTest, AnswersCountAsAwaitedFromTheHelpersWorkUntilTheirHandlerRan) {
  Listen(kReceiverMyApp, "nativeOnResultProduct");
  EXPECT_FALSE(NativeBridge::AnswersAwaited());
  // The returned pointer is a token: as long as a copy of it lives, an answer counts as awaited
  // even though nothing has been sent.
  std::shared_ptr<void> work = NativeBridge::AwaitAnswer();
  EXPECT_TRUE(NativeBridge::AnswersAwaited());
  // The token moves into the thread, so the test keeps no copy. The lambda is mutable so that it
  // can release the token itself.
  std::thread([&, token = std::move(work)]() mutable {
    NativeBridge::Send(kReceiverMyApp, "nativeOnResultProduct", "1=;=a=;=b=;=c");
    NativeBridge::Send(kReceiverMyApp, "nobodyListens", "");
    // Released only after both sends. The count thus passes from the token to the queued messages
    // with no gap in which a headless run could think itself finished.
    token.reset();
  }).join();
  // The token is gone after the join, so only the two queued messages can keep this true.
  EXPECT_TRUE(NativeBridge::AnswersAwaited()) << "sent, not yet delivered";
  LogCapture log;
  e.Frame(kStep);
  EXPECT_EQ(received.size(), 1u);
  // Both messages have to stop counting here, the one that reached its handler and the one for
  // nobodyListens that was dropped.
  EXPECT_FALSE(NativeBridge::AnswersAwaited());
}

TEST_F(NativeHelperTest, MessagesNobodyReceivesAreLoggedAndDropped) {
  LogCapture log;
  Listen(kReceiverMyApp, "nativeOnDataAB");
  // Any distinct address serves as the owner key; the log's is simply at hand.
  const void* owner = &log;
  NativeBridge::Register(
      kReceiverAdsManager, "nativeOnShowGift", [](const std::string&) { FAIL(); }, owner);
  // Removes the handler registered under this owner. The one from Listen() was registered without
  // an owner and stays.
  NativeBridge::Unregister(owner);

  // Three ways to miss: an unknown receiver, an unknown method of a known receiver, and a handler
  // since removed. The good message goes last, to show that dropped ones do not hold up the queue.
  helper.Reply("Nobody", "nativeOnDataAB", "1,2,3");
  helper.Reply(kReceiverMyApp, "nativeOnSomethingNew", "x");
  helper.Reply(kReceiverAdsManager, "nativeOnShowGift", "5-0");
  helper.Reply(kReceiverMyApp, "nativeOnDataAB", "9,100,400");
  helper.WaitForReplies();
  e.Frame(kStep);

  EXPECT_EQ(received, (std::vector<Received>{{"MyApp.nativeOnDataAB", "9,100,400", {}}}));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Nobody.nativeOnDataAB")) << log.Text();
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "MyApp.nativeOnSomethingNew")) << log.Text();
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "AdsManager.nativeOnShowGift")) << "unregistered handlers are gone";
}

TEST_F(NativeHelperTest, WrappersForwardArgumentsAndResults) {
  // Results are preset by method name. showFullWithType gets none, and the recording helper then
  // answers false.
  helper.SetBoolResult("showGiftWithType", true);
  helper.SetBoolResult("getReboot", true);
  helper.SetIntResult("getHeightBanner", 168);

  AdsHelper::initAds(34, false, 2);
  EXPECT_FALSE(AdsHelper::showFullWithType(0, "Win_Continue"));
  EXPECT_TRUE(AdsHelper::showGiftWithType(1, "AddItemKey"));
  EXPECT_EQ(AdsHelper::getHeightBanner(), 168);
  EXPECT_TRUE(GameHelper::getReboot());
  GameHelper::vibrationTime(40, -1);
  GameHelper::notificationEvent("Tindle Sort!", "Full of lives", 1200, 1);

  using Call = RecordingNativeHelper::Call;
  // Arguments are recorded as text, so the number 34 becomes "34" and the flag "false". Comparing
  // the whole list also shows that no wrapper makes an extra call.
  EXPECT_EQ(helper.Calls(), (std::vector<Call>{
                                {"initAds", {"34", "false", "2"}},
                                {"showFullWithType", {"0", "Win_Continue"}},
                                {"showGiftWithType", {"1", "AddItemKey"}},
                                {"getHeightBanner", {}},
                                {"getReboot", {}},
                                {"vibrationTime", {"40", "-1"}},
                                {"notificationEvent", {"Tindle Sort!", "Full of lives", "1200", "1"}},
                            }));
}

TEST_F(NativeHelperTest, ACallCanBeAnsweredAsADeviceWould) {
  Listen(kReceiverMyApp, "nativeOnResultProduct");
  // Runs when the game makes the call and sends the reply through the bridge, with the product id
  // from the call as the second field.
  helper.OnCall("purchaseProduct", [this](const RecordingNativeHelper::Call& c) {
    helper.Reply(kReceiverMyApp, "nativeOnResultProduct", "1=;=" + c.args[0] + "=;=tok=;=order");
  });
  GameHelper::purchaseProduct("com.tindleblocks.goldpack1");
  helper.WaitForReplies();
  // As with other replies, the answer reaches its handler only in a frame, so the purchase call
  // returns before the result is known.
  e.Frame(kStep);
  EXPECT_EQ(
      received,
      (std::vector<Received>{{"MyApp.nativeOnResultProduct", "1=;=com.tindleblocks.goldpack1=;=tok=;=order", {}}}));
}

// Sets no helper, so after the base's reset the wrappers have nothing to forward to.
class NativeHelperMissingTest : public BridgeFixture {};

TEST_F(NativeHelperMissingTest, CallsAreSkippedWithNeutralAnswersAndOneLogLine) {
  LogCapture log;
  AdsHelper::requestBanner();
  EXPECT_FALSE(AdsHelper::showFullWithType(0, "Win_Continue"));
  EXPECT_FALSE(AdsHelper::showGiftWithType(0, "Win_GetGold"));
  EXPECT_FALSE(AdsHelper::isShowingBanner());
  EXPECT_EQ(AdsHelper::getHeightBanner(), 0);
  EXPECT_FALSE(GameHelper::getReboot());
  GameHelper::logFirEventWithParams("level_start", "{}");
  // Seven calls are skipped but only the first is logged, so a build without a helper does not
  // fill its log.
  EXPECT_EQ(log.Count("no native helper"), 1) << log.Text();
  EXPECT_TRUE(log.Contains("'requestBanner'")) << "the line names the first skipped call";
}

// ---- Desktop stand-in ----------------------------------------------------------------------

std::vector<json> ReadJsonLines(const std::filesystem::path& file) {
  std::vector<json> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    // With exceptions turned off, a bad line gives a discarded value instead of throwing, and the
    // check below can show the line itself.
    json j = json::parse(line, nullptr, false);
    EXPECT_FALSE(j.is_discarded()) << "not JSON: " << line;
    // Kept even when it failed to parse, so that size and indexes still match the lines of the
    // file.
    out.push_back(std::move(j));
  }
  return out;
}

class DesktopNativeHelperTest : public BridgeFixture {
 protected:
  // Detached before it is destroyed, so the bridge never points at a dead helper.
  ~DesktopNativeHelperTest() override {
    NativeBridge::SetHelper(nullptr);
    desktop.reset();  // its last writes land before the folder goes
  }
  // Installs a stand-in; it must go before the fixture's engine does.
  DesktopNativeHelper& Open(DesktopNativeSettings settings = {}) {
    NativeBridge::SetHelper(nullptr);
    desktop.reset();
    desktop = std::make_unique<DesktopNativeHelper>(Folder(), std::move(settings));
    NativeBridge::SetHelper(desktop.get());
    return *desktop;
  }
  // Every reply of the calls so far, delivered.
  void Settle() {
    desktop->Flush();
    e.Frame(kStep);
  }
  // A folder the stand-in has to create itself, as on a first run.
  std::filesystem::path Folder() const { return temp.Path() / "data"; }
  testing_support::TempDir temp;
  std::unique_ptr<DesktopNativeHelper> desktop;
};

TEST_F(DesktopNativeHelperTest, AVibrationIsRecordedAsTheSameJsonLineAsAnyOtherCall) {
  Open();
  GameHelper::vibrationTime(40, -1);
  // 1 << 40 is 1099511627776, which does not fit in 32 bits; the duration has to stay 64 bits wide
  // all the way to the file.
  GameHelper::vibrationTime(int64_t(1) << 40, 255);
  desktop->Flush();
  std::ifstream in(Folder() / DesktopNativeHelper::kCallsFile);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 2u);
  // The text of the line is compared, not the parsed values. The json type sorts its keys, so the
  // expected line starts with "args", then "call", then "t".
  json first{{"t", 1700000000}, {"call", "vibrationTime"}, {"args", {40, -1}}};
  json second{{"t", 1700000000}, {"call", "vibrationTime"}, {"args", {int64_t(1) << 40, 255}}};
  EXPECT_EQ(lines[0], first.dump());
  EXPECT_EQ(lines[1], second.dump());
}

TEST_F(DesktopNativeHelperTest, RecordsEveryCallAndAnalyticsEventAsJsonLines) {
  Open();
  AdsHelper::initAds(0, false, 1);
  GameHelper::logFirEventWithParams("level_end", R"({"level":3,"result":"win"})");
  GameHelper::logAFEvent("af_purchase", "not json \"quoted\"\nsecond line");
  GameHelper::setFirUserProperty("balance_gold", "120");
  // Moves the virtual clock on by one second, so the next call is stamped 1700000001 and not
  // 1700000000.
  e.Frame(1.0);
  GameHelper::notificationRemove(2);
  desktop->Flush();

  std::vector<json> calls = ReadJsonLines(Folder() / DesktopNativeHelper::kCallsFile);
  // All five calls are in this file; the three analytics ones also appear in the events file read
  // below.
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[0], json::parse(R"({"t":1700000000,"call":"initAds","args":[0,false,1]})"));
  // Here the parameters stay the text that was passed, whereas the events file holds them as an
  // object.
  EXPECT_EQ(calls[1]["args"], json::array({"level_end", R"({"level":3,"result":"win"})"}));
  // The line break and the quotes are escaped on writing, so the call still takes one line and
  // reads back unchanged.
  EXPECT_EQ(calls[2]["args"][1], "not json \"quoted\"\nsecond line");
  EXPECT_EQ(calls[4], json::parse(R"({"t":1700000001,"call":"notificationRemove","args":[2]})"));

  std::vector<json> events = ReadJsonLines(Folder() / DesktopNativeHelper::kAnalyticsFile);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0], json::parse(R"({"t":1700000000,"channel":"firebase","name":"level_end",
                                       "params":{"level":3,"result":"win"}})"));
  EXPECT_EQ(events[1]["channel"], "appsflyer");
  EXPECT_EQ(events[1]["params"], "not json \"quoted\"\nsecond line") << "a text that is no object stays text";
  // The text 120 would parse as a number, but only an object is unpacked, so it is kept as a
  // string.
  EXPECT_EQ(events[2], json::parse(R"({"t":1700000000,"channel":"user_property","name":"balance_gold",
                                       "params":"120"})"));
}

TEST_F(DesktopNativeHelperTest, AnswersAdvertsAsADeviceWithNothingToShow) {
  Open();
  // The success route is listened to as well, so a wrong success answer would appear in the list
  // and fail the test.
  for (const char* m : {"nativeOnGetFullFail", "nativeOnGetFull"}) Listen(kReceiverMyApp, m);
  for (const char* m : {"nativeOnShowFull", "nativeOnShowGift", "nativeOnVisibleOpenAd"})
    Listen(kReceiverAdsManager, m);

  AdsHelper::requestAdsFull(1);
  AdsHelper::requestAdsGift(1);
  EXPECT_FALSE(AdsHelper::showFullWithType(0, "Win_Continue"));
  EXPECT_FALSE(AdsHelper::showGiftWithType(0, "Win_GetGold"));
  AdsHelper::showOpenAd();
  EXPECT_FALSE(AdsHelper::isShowingBanner());
  EXPECT_EQ(AdsHelper::getHeightBanner(), 0);
  EXPECT_FALSE(GameHelper::getReboot());
  GameHelper::getIdxShowAds();
  Settle();

  // On these routes the failed requests answer with the placement, "1", and the pacing question
  // with an empty text. The show calls send nothing; their false result is the only answer.
  EXPECT_EQ(received, (std::vector<Received>{
                          {"MyApp.nativeOnGetFullFail", "1", {}},
                          {"MyApp.nativeOnGetFullFail", "", {}},
                      }));
}

TEST_F(DesktopNativeHelperTest, SettingsMakeAdvertsShow) {
  DesktopNativeSettings s;
  s.advertAvailable = true;
  s.advertClosedEarly = true;
  // Handed back unchanged as the answer to getIdxShowAds(), through nativeOnGetFull where the test
  // without settings gets nativeOnGetFullFail.
  s.pacing = "3-45-2-1-2";
  s.cfData = R"({"ad_inter":5})";
  Open(s);
  Listen(kReceiverMyApp, "nativeOnGetFull");
  Listen(kReceiverMyApp, "nativeOnCfData");
  for (const char* m : {"nativeOnShowFull", "nativeOnShowGift", "nativeOnVisibleOpenAd"})
    Listen(kReceiverAdsManager, m);

  // With cfData set, this call brings the config reply, which is why that one comes first in the
  // list.
  AdsHelper::initAds(0, false, 0);
  GameHelper::getIdxShowAds();
  EXPECT_TRUE(AdsHelper::showFullWithType(0, "Giveup_Retry"));
  EXPECT_TRUE(AdsHelper::showGiftWithType(1, "AddItemBack"));
  AdsHelper::showOpenAd();
  Settle();

  // Each show returns true at once and then sends two messages. In those for full and gift adverts
  // the part after the dash is the placement asked for: 0 for the full one, 1 for the gift.
  EXPECT_EQ(
      received,
      (std::vector<Received>{
          {"MyApp.nativeOnCfData", R"({"ad_inter":5})", {}},
          {"MyApp.nativeOnGetFull", "3-45-2-1-2", {}},
          {"AdsManager.nativeOnShowFull", "2-0", {}},
          {"AdsManager.nativeOnShowFull", "7-0", {}},
          {"AdsManager.nativeOnShowGift", "2-1", {}},
          {"AdsManager.nativeOnShowGift", "4-1", {}},
          {"AdsManager.nativeOnVisibleOpenAd", "1", {}},
          {"AdsManager.nativeOnVisibleOpenAd", "0", {}},
      }));
}

TEST_F(DesktopNativeHelperTest, KeepsTheNotificationScheduleAcrossReopen) {
  Open();
  GameHelper::notificationDaily("Tindle Sort!", "Please sort them! 🟩🟥🟪🟨", 12, 0, 2);
  GameHelper::notificationDaily("Tindle Sort!", "night", 21, 30, 3);
  GameHelper::notificationEvent("Tindle Sort!", "A life is back", 1200, 0);
  GameHelper::notificationEvent("Tindle Sort!", "replaced", 60, 1);
  // Uses id 1 again, so it replaces the entry from the line before; only the notice due at
  // 1700006000 remains.
  GameHelper::notificationEvent("Tindle Sort!", "Lives are full", 6000, 1);
  GameHelper::notificationRemove(3);
  GameHelper::notificationRemove(7);  // never scheduled: nothing happens

  using Kind = ScheduledNotification::Kind;
  // Listed by id, not in the order of the calls. Events hold an absolute due time and no hour or
  // minute; daily ones hold hour and minute and a due of 0.
  const std::vector<ScheduledNotification> expected = {
      {0, Kind::Event, "Tindle Sort!", "A life is back", 0, 0, kOrigin + 1200},
      {1, Kind::Event, "Tindle Sort!", "Lives are full", 0, 0, kOrigin + 6000},
      {2, Kind::Daily, "Tindle Sort!", "Please sort them! 🟩🟥🟪🟨", 12, 0, 0},
  };
  Open();  // the first stand-in writes everything before it goes
  EXPECT_EQ(desktop->Notifications(), expected);

  auto file = Folder() / DesktopNativeHelper::kNotificationsFile;
  json doc = json::parse(std::ifstream(file));
  EXPECT_EQ(doc["daily"].size(), 1u);
  // The file keeps the due moment and not the delay, so reopening the game does not push a notice
  // back.
  EXPECT_EQ(doc["events"][1],
            json::parse(R"({"id":1,"title":"Tindle Sort!","body":"Lives are full","due":1700006000})"));
}

TEST_F(DesktopNativeHelperTest, ABrokenScheduleFileStartsEmptyWithALogLine) {
  std::filesystem::create_directories(Folder());
  // The stream is a temporary and closes at the end of the statement, so the cut-off text is in
  // the file before Open() reads it.
  std::ofstream(Folder() / DesktopNativeHelper::kNotificationsFile) << "{\"daily\": [ {\"id\": ";
  LogCapture log;
  Open();
  EXPECT_TRUE(desktop->Notifications().empty());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "notifications.json")) << log.Text();

  GameHelper::notificationDaily("Tindle Sort!", "noon", 12, 0, 2);
  // Reopening reads the file again, so the one notice found has come from disk and not from
  // memory.
  Open();
  ASSERT_EQ(desktop->Notifications().size(), 1u) << "the next schedule replaces the broken file";
}

TEST_F(DesktopNativeHelperTest, VibrationGoesToTheHook) {
  Open();
  // Made before a hook exists, and not replayed when one is set: the list below holds only the two
  // later calls.
  GameHelper::vibrationTime(30, -1);  // no hook yet: nothing happens
  std::vector<std::pair<int64_t, int>> shakes;
  desktop->SetVibrationHook([&](int64_t ms, int amplitude) { shakes.emplace_back(ms, amplitude); });
  GameHelper::vibrationTime(50, -1);
  GameHelper::vibrationTime(200, 120);
  // Checked with no flush or frame in between, so the hook has to run within the call itself and
  // not wait in the bridge's queue.
  EXPECT_EQ(shakes, (std::vector<std::pair<int64_t, int>>{{50, -1}, {200, 120}}));
}

}  // namespace
