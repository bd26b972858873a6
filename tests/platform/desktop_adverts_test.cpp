// The desktop stand-in for the advert network, driven through AdsManager as the game does:
// the house card overlay with its countdown and close button, the answers a device gives for
// each way of closing, the banner strip, the open-app advert, and the settings that make
// adverts unavailable, closed early or never dismissed.
#include "platform/desktop/desktop_adverts.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/behaviour.h"
#include "engine/engine.h"
#include "engine/event_system.h"
#include "engine/input.h"
#include "engine/time.h"
#include "framework/driver_registry.h"
#include "framework/safe_area_ui.h"
#include "online/ads_manager.h"
#include "online/my_app.h"
#include "device/native_helper.h"
#include "platform/desktop/desktop_native_helper.h"
#include "support/harness.h"

namespace {

using Kind = DesktopAdverts::Kind;
using Dismiss = DesktopAdvertSettings::Dismiss;

class DesktopAdvertsTest : public ::testing::Test {
 protected:
  // The bridge gets its helper before `Start` installs the advert system, which talks to the
  // device through it.
  DesktopAdvertsTest() {
    h.Engine().Scenes().Register("S", [](engine::Scene&) {});
    h.LoadScene("S");
    helper = std::make_unique<DesktopNativeHelper>(h.DataDir());
    NativeBridge::SetHelper(helper.get());
  }
  // The time scale is static and an open-app advert sets it to 0, so it is restored for the next
  // test. The helper holds a plain pointer to the overlay and lets go of it before the engine
  // shuts down, and the bridge is reset before the helper it points to is destroyed.
  ~DesktopAdvertsTest() override {
    engine::Time::setTimeScale(1);
    if (helper) helper->AttachAdverts(nullptr);
    h.Engine().Shutdown();
    NativeBridge::Reset();
    helper.reset();
  }

  // The overlay is installed and attached to the helper first, so it is in place when the advert
  // system starts during the two frames at the end. A test calls this once, and changes settings
  // later through `SetSettings` on the live overlay.
  void Start(DesktopAdvertSettings settings = {}) {
    engine::Scene& persistent = *h.Engine().Scenes().PersistentScene();
    overlay = InstallDesktopAdverts(persistent, settings);
    helper->AttachAdverts(overlay);
    InstallMyApp(persistent);
    ads = InstallAdsManager(persistent);
    h.Frames(2);  // the advert system starts on MyApp's first frame
  }
  // Keeps the states in the order they arrive and drops the second argument. In these tests 2
  // comes when the advert is shown, then 4 for a rewarded one closed early, 5 for one watched to
  // its end, or 7 for a closed interstitial.
  AdsManager::Callback Record() {
    return AdsManager::Callback::Free([this](int state, int) { results.push_back(state); });
  }
  // The helper's answers reach the manager on the next frame and its callbacks the one after.
  void Settle() {
    // The flush has to come before the frames, so that the helper's answers are waiting when the
    // first of them runs.
    helper->Flush();
    h.Frames(2);
  }
  // The search covers shown nodes, so a close button that exists but is hidden counts as absent.
  bool CloseShown() { return engine::EventSystem::FindShownUiNode("btnCloseAd") != nullptr; }

  testing_support::Harness h;
  std::unique_ptr<DesktopNativeHelper> helper;
  // Neither this pointer nor `ads` owns anything; both are null until `Start` has run.
  DesktopAdverts* overlay = nullptr;
  AdsManager* ads = nullptr;
  std::vector<int> results;
};

TEST_F(DesktopAdvertsTest, ARewardedAdvertClosedEarlyGivesFourAndWatchedToTheEndFive) {
  Start();
  ASSERT_TRUE(ads->ShowReward(Record(), -1, 0, "Win_GetGold"));
  Settle();
  EXPECT_EQ(overlay->Showing(), Kind::Rewarded);
  EXPECT_NE(engine::EventSystem::FindShownUiNode("AdCard"), nullptr);
  EXPECT_EQ(results, std::vector<int>{2});
  EXPECT_FALSE(CloseShown()) << "not closable for its first seconds";
  EXPECT_FALSE(h.TapButton("btnCloseAd"));
  // After 5.1 s the close button is there, but the rewarded countdown of 15 s is far from over, so
  // closing now gives 4. The second advert below runs for 15.1 s, past the countdown, and the same
  // tap gives 5.
  h.RunFor(5.1);
  ASSERT_TRUE(CloseShown());
  ASSERT_TRUE(h.TapButton("btnCloseAd"));
  Settle();
  EXPECT_EQ(results, (std::vector<int>{2, 4}));
  EXPECT_EQ(overlay->Showing(), Kind::None);
  EXPECT_EQ(engine::EventSystem::FindShownUiNode("AdCard"), nullptr);

  results.clear();
  ASSERT_TRUE(ads->ShowReward(Record(), -1, 1, "AddItemBack"));
  h.RunFor(15.1);
  ASSERT_TRUE(h.TapButton("btnCloseAd"));
  Settle();
  EXPECT_EQ(results, (std::vector<int>{2, 5}));
}

// A behaviour of the game under the advert, recording the keys it is given.
class KeyWitness : public engine::Behaviour {
 public:
  KeyWitness() : Behaviour("KeyWitness") {}
  void Update() override {
    for (int k : engine::Engine::Get().Input().KeysDown()) seen.push_back(k);
  }
  std::vector<int> seen;
};

TEST_F(DesktopAdvertsTest, TheAdvertTakesTheKeysAndTheCloseKeysCloseItOnceItMayBeClosed) {
  Start();
  // The witness sits in the active scene and reads the frame's keys in its own update, as game
  // code would, so an empty list shows the advert kept them.
  auto* game = h.Engine().Scenes().ActiveScene()->AddRoot<KeyWitness>();
  ASSERT_TRUE(ads->ShowReward(Record(), -1, 0, "AddItemBack"));
  Settle();
  h.PressKey(engine::KeyEscape);
  h.PressKey('1');
  EXPECT_EQ(overlay->Showing(), Kind::Rewarded) << "not closable for its first seconds";
  EXPECT_TRUE(game->seen.empty()) << "no key reaches the game under the advert";
  h.RunFor(5.1);
  h.PressKey(engine::KeyReturn);
  Settle();
  EXPECT_EQ(overlay->Showing(), Kind::None);
  EXPECT_EQ(results, (std::vector<int>{2, 4}));
  // The Return press that closed the advert must not leak through either, or one key would both
  // close the advert and act in the game.
  EXPECT_TRUE(game->seen.empty());
  h.PressKey('1');
  EXPECT_EQ(game->seen, std::vector<int>{'1'}) << "with the advert gone the game has its keys again";
}

TEST_F(DesktopAdvertsTest, AnInterstitialClosesAfterItsCountdownWithSevenAndThePacingHoldsTheNext) {
  Start();
  ASSERT_TRUE(ads->ShowInters(Record(), 0, 0, "Win_Continue", true));
  EXPECT_FALSE(ads->ShowReward(Record(), -1, 0, "Win_GetGold")) << "one advert on screen at a time";
  // The two waits straddle the 5 s countdown: at 4.5 s there is no button, at 5.1 s there is.
  h.RunFor(4.5);
  EXPECT_FALSE(CloseShown());
  h.RunFor(0.6);
  ASSERT_TRUE(h.TapButton("btnCloseAd"));
  Settle();
  EXPECT_EQ(results, (std::vector<int>{2, 7}));
  EXPECT_FALSE(ads->mCbAdsInters);
  // This request comes straight after the dismissal and is refused. The 60 s run that follows,
  // added to the frames already spent, carries the clock past the gap.
  EXPECT_FALSE(ads->ShowInters(Record(), 0, 0, "Win_Continue", true)) << "60 s between interstitials";
  h.RunFor(60);
  EXPECT_TRUE(ads->ShowInters(Record(), 0, 0, "Win_Continue", true));
}

TEST_F(DesktopAdvertsTest, SettingsMakeAdvertsUnavailableClosedEarlyOrNeverDismissed) {
  DesktopAdvertSettings off;
  off.available = false;
  Start(off);
  EXPECT_FALSE(ads->ShowInters(Record(), 0, 0, "Win_Continue", true));
  EXPECT_FALSE(ads->ShowReward(Record(), -1, 0, "Win_GetGold"));
  ads->ShowBanner();
  EXPECT_FALSE(ads->IsShowingBanner());
  // A refused request must not leave its callback behind, since no advert will come to answer it.
  EXPECT_FALSE(ads->mCbAdsReward);

  DesktopAdvertSettings early;
  early.dismiss = Dismiss::Early;
  overlay->SetSettings(early);
  ASSERT_TRUE(ads->ShowReward(Record(), -1, 0, "AddItemKey"));
  // No tap is made here: with early dismissal the overlay closes the advert by itself once its
  // first 5 s are over, and the answer is 4 as for a player closing it.
  h.RunFor(5.1);
  Settle();
  EXPECT_EQ(results, (std::vector<int>{2, 4})) << "closed as soon as it could be";

  DesktopAdvertSettings never;
  never.dismiss = Dismiss::Never;
  overlay->SetSettings(never);
  results.clear();
  ASSERT_TRUE(ads->ShowReward(Record(), -1, 0, "AddItemKey"));
  // The wait is eight times the 15 s countdown, so the advert stays up because of the setting and
  // not for lack of time.
  h.RunFor(120);
  Settle();
  EXPECT_EQ(results, std::vector<int>{2});
  EXPECT_EQ(overlay->Showing(), Kind::Rewarded);
  EXPECT_FALSE(CloseShown());
  EXPECT_TRUE(ads->mCbAdsReward) << "still waiting for its end";

  DesktopAdvertSettings end;
  end.dismiss = Dismiss::End;
  // The setting changes under an advert already on screen. Its countdown ran out long ago, so a
  // tenth of a second is enough for it to end with 5.
  overlay->SetSettings(end);
  h.RunFor(0.1);
  Settle();
  EXPECT_EQ(results, (std::vector<int>{2, 5})) << "past its countdown, it ends with the reward";
}

TEST_F(DesktopAdvertsTest, TheBannerIsAStripAtTheBottomThatTheSafeAreaMakesRoomFor) {
  Start();
  EXPECT_EQ(SafeAreaUI::BannerHeight(), 0);
  ads->ShowBanner();
  h.Frames(1);
  EXPECT_TRUE(ads->IsShowingBanner());
  const int height = ads->GetHeightBanner();
  EXPECT_EQ(height, 75) << "150 canvas units at half scale";
  EXPECT_EQ(SafeAreaUI::BannerHeight(), 75);
  engine::Node* strip = engine::EventSystem::FindShownUiNode("AdBanner");
  ASSERT_NE(strip, nullptr);
  // The two 75s differ in kind. The banner height above is in pixels, 150 units at half scale;
  // here 75 is half of the strip's 150 units, which puts its middle that far above the canvas
  // bottom at -960.
  EXPECT_FLOAT_EQ(strip->LocalPosition().y, -960 + 75);
  ads->HideBanner();
  h.Frames(1);
  EXPECT_EQ(engine::EventSystem::FindShownUiNode("AdBanner"), nullptr);
  EXPECT_EQ(SafeAreaUI::BannerHeight(), 0);
}

TEST_F(DesktopAdvertsTest, TheOpenAppAdvertStopsTheGameUntilItIsClosed) {
  Start();
  ads->showOpenAd();
  Settle();
  EXPECT_EQ(overlay->Showing(), Kind::OpenApp);
  EXPECT_EQ(engine::Time::timeScale(), 0);
  // The tap comes without a wait, so this advert is closable at once, and its button has to work
  // while the time scale is 0.
  ASSERT_TRUE(h.TapButton("btnCloseAd"));
  Settle();
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_EQ(overlay->Showing(), Kind::None);
}

TEST_F(DesktopAdvertsTest, TheDumpHasAnAdsSection) {
  Start();
  ASSERT_TRUE(ads->ShowReward(Record(), -1, 1, "AddItemHidden"));
  h.RunFor(1);
  // From here `ads` is the dumped JSON and hides the fixture's manager of the same name. One
  // second into a 15 s countdown leaves 14.
  nlohmann::json ads = DriverRegistry::DumpSections()["ads"];
  EXPECT_EQ(ads["showing"], "rewarded");
  EXPECT_EQ(ads["position"], "AddItemHidden");
  EXPECT_EQ(ads["placement"], 1);
  EXPECT_EQ(ads["closable"], false);
  EXPECT_NEAR(ads["secondsLeft"].get<double>(), 14, 0.1);
  EXPECT_EQ(ads["shown"], 1);
}

TEST_F(DesktopAdvertsTest, HalfAnHourOfLevelEndsShowsInterstitialsNoMoreOftenThanThePacingAllows) {
  DesktopAdvertSettings s;
  s.dismiss = Dismiss::End;  // each one watched to its end, 5 s
  Start(s);
  std::vector<int64_t> shownAt, dismissedAt;
  // A level ends every 20 s and asks for an interstitial.
  for (int t = 0; t < 30 * 60; t += 20) {
    // The callback holds the local vectors by reference, so the dismissals have to be delivered
    // within this test. Other states are ignored, and the clock is read in whole seconds.
    if (ads->ShowInters(AdsManager::Callback::Free([&](int state, int) {
                          if (state == AdsManager::ADS_S_DID_DIS_C) dismissedAt.push_back(h.Engine().LocalSeconds());
                        }),
                        0, 0, "Win_Continue", true))
      shownAt.push_back(h.Engine().LocalSeconds());
    // The helper answers from its thread; on the virtual clock that must not take game time.
    for (int f = 0; f < 20 * 60; ++f) {
      helper->Flush();
      h.Frames(1);
    }
  }
  Settle();
  ASSERT_GE(shownAt.size(), 20u);
  // Half an hour has 90 level ends. With one advert every 80 s they fall at 0, 80 and so on up to
  // 1760, which makes 23.
  EXPECT_LE(shownAt.size(), 23u);  // one per 5 s advert + 60 s gap, rounded up to the 20 s level ends: 80 s
  // Equal lengths make the pairing below valid: show i is compared with the dismissal of show i -
  // 1.
  ASSERT_EQ(dismissedAt.size(), shownAt.size());
  for (size_t i = 1; i < shownAt.size(); ++i) EXPECT_GE(shownAt[i] - dismissedAt[i - 1], 60) << i;
}

TEST(DesktopAdvertSettingsFile, ReadsItsKnobsAndSaysWhatItCannotUse) {
  testing_support::TempDir dir;
  EXPECT_TRUE(LoadDesktopAdvertSettings(dir.Path()).available) << "without a file: house adverts";
  // The stream is a temporary, destroyed at the end of this statement, so the file is written and
  // closed before it is loaded.
  std::ofstream(dir.Path() / kDesktopAdvertsFile)
      << R"({"available":false,"dismiss":"early","rewardedSeconds":3,"interstitialSeconds":-2,"banner":false})";
  DesktopAdvertSettings s = LoadDesktopAdvertSettings(dir.Path());
  EXPECT_FALSE(s.available);
  EXPECT_EQ(s.dismiss, Dismiss::Early);
  EXPECT_EQ(s.rewardedSeconds, 3);
  EXPECT_EQ(s.interstitialSeconds, 5) << "a negative time keeps the default";
  EXPECT_FALSE(s.banner);
}

}  // namespace
