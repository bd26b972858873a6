// MyApp: the config getters and their caching, the daily reminders, the native messages it
// keeps, and the settings that say where the game fetches from.
#include "online/start_up_fixture.h"

#include <fstream>

#include "engine/log.h"
#include "engine/platform.h"
#include "engine/web.h"
#include "online/online_settings.h"

namespace online_test {
namespace {

// The MyApp tests call the methods through which native messages arrive and then look at the
// static getters, the preferences and the calls of a recording helper. The getters share a cache
// that outlasts a push, so the order of pushes and reads within a test matters. The settings tests
// need no running game: they load a file from a temporary folder, with or without command-line
// addresses, and check the endpoints returned, and the last one sorts loopback addresses from
// others.
class MyAppTest : public StartUpFixture {
 protected:
  MyAppTest() { StartManagers(); }
  void Push(const std::string& cfData) { app->nativeOnCfData(cfData); }
};

TEST_F(MyAppTest, GettersGiveTheirDefaultsUntilANumberIsPushedAndThenKeepItForTheRun) {
  Push("{}");  // 2 characters: not read at all
  EXPECT_EQ(MyApp::GetConfigViewAds(), 2);
  EXPECT_EQ(MyApp::GetConfigAdsMechanic(), 1);
  EXPECT_EQ(MyApp::GetConfigMultipleLevels(), 0);
  EXPECT_EQ(MyApp::GetConfigNumBooster(), 3);
  EXPECT_EQ(MyApp::GetConfigLevelShowInter(), 9);

  // Both keys are present but neither holds a number, which must count the same as a missing key.
  Push(R"({"ad_inter":"five","ad_booster":null})");
  EXPECT_EQ(MyApp::GetConfigLevelShowInter(), 9) << "not a number: the default, not cached";
  EXPECT_EQ(MyApp::GetConfigNumBooster(), 3);
  // The defaults given so far were not cached: GetConfigViewAds answered 2 before this push and
  // answers 4 after it.
  Push(R"({"ad_inter":5,"ad_gold":4})");
  EXPECT_EQ(MyApp::GetConfigLevelShowInter(), 5);
  EXPECT_EQ(MyApp::GetConfigViewAds(), 4);
  Push(R"({"ad_inter":12,"ad_gold":1})");
  EXPECT_EQ(MyApp::GetConfigLevelShowInter(), 5) << "a value once read stays for the run";
  EXPECT_EQ(MyApp::GetConfigViewAds(), 4);
  // The stored text is the newest one although the getters still answer with the older 5 and 4.
  EXPECT_EQ(engine::Prefs::Get().GetString(Config::KEY_CF_DATA), R"({"ad_inter":12,"ad_gold":1})");
  Push("not json at all");
  EXPECT_EQ(MyApp::GetConfigAdsMechanic(), 1);

  MyApp::ResetConfigCache();  // the next run reads the stored text again
  // The cached 4 would come back without the reset.
  EXPECT_EQ(MyApp::GetConfigViewAds(), 2) << "the last text pushed does not parse";
}

TEST_F(MyAppTest, DailyRemindersAreScheduledOncePerInstallUnlessTheDeviceRebooted) {
  app->RequestDeviceNotify();
  app->RequestDeviceNotify();  // once per run
  auto daily = helper.CallsTo("notificationDaily");
  // Two requests give two reminders, not four.
  ASSERT_EQ(daily.size(), 2u);
  // The arguments are title, text, hour, minute and id: noon with id 2 here, 21:30 with id 3
  // below.
  EXPECT_EQ(daily[0].args, (std::vector<std::string>{"Tindle Sort!", "Please sort them! 🟩🟥🟪🟨", "12", "0", "2"}));
  EXPECT_EQ(daily[1].args.at(2), "21");
  EXPECT_EQ(daily[1].args.at(3), "30");
  EXPECT_EQ(daily[1].args.at(4), "3");
  EXPECT_EQ(engine::Prefs::Get().GetInt(Config::KEY_DAILY_NOTIFY), 1);

  app->nativeOnGrandNotify("");
  EXPECT_EQ(helper.CountOf("notificationDaily"), 2) << "already scheduled";
  // After a reboot the stored mark no longer holds the reminders back: both are scheduled again, 2
  // + 2 = 4.
  helper.SetBoolResult("getReboot", true);
  app->nativeOnGrandNotify("");
  EXPECT_EQ(helper.CountOf("notificationDaily"), 4);
}

TEST_F(MyAppTest, TheABTextAndTheTrackingAnswerAreKept) {
  app->nativeOnDataAB("9,100,400");
  EXPECT_EQ(engine::Prefs::Get().GetString(Config::KEY_ABT), "9,100,400");
  // Set by hand, so the 0 below can only come from the reply.
  app->mOpenAtt = 1;
  app->nativeOnGetStatusATT("3");
  EXPECT_EQ(app->mOpenAtt, 0);
  // Cleared after the reply, so a direct call from within it would be wiped and the count would be
  // 0; the 1 comes from the next frame.
  helper.ClearCalls();
  harness.Frames(1);
  EXPECT_EQ(helper.CountOf("initAds"), 1) << "the advert system's start is queued on the dispatcher";
}

TEST_F(MyAppTest, ASecondApplicationObjectRemovesItself) {
  // The weak reference turns empty when the object is destroyed, where a plain pointer would be
  // left dangling.
  engine::Weak<MyApp> second(InstallMyApp(*harness.Engine().Scenes().PersistentScene()));
  harness.Frames(1);
  EXPECT_EQ(MyApp::Instance(), app);
  EXPECT_FALSE(second) << "the second copy is gone";
  // The one registration is the first object's; the second went without making its own.
  EXPECT_EQ(helper.CountOf("registObserver"), 1);
}

// ---- Where the game fetches from --------------------------------------------------------------

TEST(OnlineSettings, TheFileGivesTheAddressesAndTheCommandLineWins) {
  testing_support::TempDir dir;
  {
    // The stream is a temporary, so the file is written and closed when this statement ends,
    // before it is loaded.
    std::ofstream(dir.Path() / kOnlineSettingsFile)
        << R"({"configUrl":"https://files.example/TindleSort/ConfigGameAnd.dat",
               "policyUrl":"https://files.example/policy.html","termsUrl":"ftp://files.example/terms"})";
  }
  engine::LogCapture log;
  Config::Endpoints s = LoadOnlineSettings(dir.Path(), {});
  EXPECT_EQ(s.API_DATA_AR, "https://files.example/TindleSort/ConfigGameAnd.dat");
  // The file name is cut from the config address and DataMap/ put in its place.
  EXPECT_EQ(s.API_DATA_ABT, "https://files.example/TindleSort/DataMap/") << "beside the config by default";
  EXPECT_EQ(s.LINK_POLICY, "https://files.example/policy.html");
  // An address that is not http or https is dropped with a warning, while the other entries of the
  // file still count.
  EXPECT_EQ(s.LINK_TERMS, "");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "termsUrl"));

  // Each flag replaces its own entry only, so the policy address still comes from the file. The
  // second flag has no final slash and gets one.
  s = LoadOnlineSettings(dir.Path(), {"http://127.0.0.1:8080/TindleSort/ConfigGameAnd.dat", "http://127.0.0.1:8080/maps"});
  EXPECT_EQ(s.API_DATA_AR, "http://127.0.0.1:8080/TindleSort/ConfigGameAnd.dat");
  EXPECT_EQ(s.API_DATA_ABT, "http://127.0.0.1:8080/maps/");
  EXPECT_EQ(s.LINK_POLICY, "https://files.example/policy.html");

  // A refused flag falls back to the file's address and does not leave the entry unset.
  s = LoadOnlineSettings(dir.Path(), {"file:///etc/passwd", ""});
  EXPECT_EQ(s.API_DATA_AR, "https://files.example/TindleSort/ConfigGameAnd.dat") << "only web addresses";
  EXPECT_TRUE(log.Contains("--config-url"));
}

TEST(OnlineSettings, NoFileAndNoFlagsLeaveEverythingUnsetAndABrokenFileIsSaidSo) {
  testing_support::TempDir dir;
  Config::Endpoints s = LoadOnlineSettings(dir.Path(), {});
  EXPECT_TRUE(s.API_DATA_AR.empty());
  EXPECT_TRUE(s.API_DATA_ABT.empty());
  { std::ofstream(dir.Path() / kOnlineSettingsFile) << "{ broken"; }
  engine::LogCapture log;
  s = LoadOnlineSettings(dir.Path(), {});
  EXPECT_TRUE(s.API_DATA_AR.empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "online.json"));
}

TEST(OnlineSettings, LoopbackHostsNeedNoNetwork) {
  // The whole 127 block counts, as do the bracketed IPv6 form and a host behind a user name.
  for (const char* url : {"http://127.0.0.1:8080/a", "http://localhost/a", "http://[::1]:80/x", "https://user@127.3.4.5/"})
    EXPECT_TRUE(engine::Web::IsLoopbackUrl(url)) << url;
  for (const char* url : {"http://127.0.0.1.example.com/", "http://10.0.0.1/", "https://files.example/127.0.0.1", "127.0.0.1"})
    EXPECT_FALSE(engine::Web::IsLoopbackUrl(url)) << url;
  engine::Web::SetReachabilityOverride(engine::NetworkReachability::NotReachable);
  EXPECT_EQ(engine::Web::ReachabilityFor("http://127.0.0.1/"), engine::NetworkReachability::NotReachable)
      << "a forced state wins";
  // With the forced state gone, a loopback address counts as reachable over the local network.
  engine::Web::SetReachabilityOverride(std::nullopt);
  EXPECT_EQ(engine::Web::ReachabilityFor("http://127.0.0.1/"), engine::NetworkReachability::ReachableViaLocalAreaNetwork);
}

}  // namespace
}  // namespace online_test
