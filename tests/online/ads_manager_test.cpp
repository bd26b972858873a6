// AdsManager: the pacing of interstitials, advert removal, one pending callback per kind and
// the results handed to the frame loop; MyApp's pacing settings from the native helper.
#include "engine/behaviour.h"
#include "online/start_up_fixture.h"

namespace online_test {
namespace {

class AdsManagerTest : public StartUpFixture {
 protected:
  AdsManagerTest() {
    StartManagers();
    helper.SetBoolResult("showFullWithType", true);
    helper.SetBoolResult("showGiftWithType", true);
  }
  AdsManager::Callback Record() {
    return AdsManager::Callback::Free([this](int state, int tag) { results.emplace_back(state, tag); });
  }
  // A helper message, delivered as the bridge does: on the next frame; the callbacks it
  // queues run on the frame after.
  void Native(const char* method, const std::string& text) {
    helper.Reply(kReceiverAdsManager, method, text);
    helper.WaitForReplies();
    harness.Frames(2);
  }
  std::vector<std::pair<int, int>> results;
};

TEST_F(AdsManagerTest, TheAdvertSystemStartsOnMyAppsFirstFrameWithTheStoredTierAndGap) {
  EXPECT_EQ(app->mOpenAtt, 0);
  std::vector<std::string> calls;
  for (const std::string& c : CallNames())
    if (c.rfind("setFirUserProperty", 0) != 0) calls.push_back(c);
  EXPECT_EQ(calls, (std::vector<std::string>{"registObserver", "getIdxShowAds", "initAds 0 false 0",
                                                   "requestBanner", "requestOpenAd"}));
  EXPECT_EQ(ads->mDelTimeAds, 60);
  EXPECT_EQ(engine::Prefs::Get().GetInt(Config::KEY_SAVE_RQ_CHL), 1);
}

TEST_F(AdsManagerTest, AnInterstitialDismissedAtTBlocksTheNextUntilTPlusTheGap) {
  ASSERT_TRUE(ads->ShowInters(Record(), 0, 0, "Win_Continue", true));
  Native("nativeOnShowFull", "2-0");
  EXPECT_EQ(results, (std::vector<std::pair<int, int>>{{2, 0}}));
  // State 2 reaches the callback but does not use it up; state 7 does, and the gap is counted from
  // that moment.
  EXPECT_TRUE(ads->mCbAdsInters) << "pending through the intermediate states";
  Native("nativeOnShowFull", "7-0");
  EXPECT_FALSE(ads->mCbAdsInters);
  const int64_t dismissed = ads->mPreShowAds;
  EXPECT_EQ(dismissed, harness.Engine().LocalSeconds());

  harness.RunFor(59);
  // Guards the boundary: the refusal below has to happen at exactly 59 of the 60 seconds, and the
  // one second after it makes the advert allowed.
  ASSERT_EQ(harness.Engine().LocalSeconds(), dismissed + 59);
  helper.ClearCalls();
  EXPECT_FALSE(ads->ShowInters(Record(), 0, 0, "Win_Continue", true));
  EXPECT_EQ(helper.CountOf("showFullWithType"), 0) << "refused before asking the helper";
  EXPECT_FALSE(ads->mCbAdsInters);
  harness.RunFor(1);
  EXPECT_TRUE(ads->ShowInters(Record(), 0, 0, "Win_Continue", true));
  EXPECT_EQ(helper.CountOf("showFullWithType"), 1);
}

TEST_F(AdsManagerTest, AfterAdvertRemovalOnlyRewardedAdvertsRemain) {
  app->mIsRemoveAds = true;
  helper.ClearCalls();
  // The helper would report 150, so the 0 expected below can come only from the advert removal and
  // not from a missing banner.
  helper.SetIntResult("getHeightBanner", 150);
  ads->requestBanner();
  ads->ShowBanner();
  ads->requestOpenAd();
  ads->showOpenAd();
  ads->requestAdsFull(0);
  EXPECT_FALSE(ads->ShowInters(Record(), 0, 0, "Win_Continue", true));
  EXPECT_EQ(ads->GetHeightBanner(), 0);
  EXPECT_TRUE(CallNames().empty()) << ::testing::PrintToString(CallNames());
  ads->requestAdsGift(0);
  EXPECT_TRUE(ads->ShowReward(Record(), -1, 0, "Win_GetGold"));
  EXPECT_EQ(CallNames(), (std::vector<std::string>{"requestAdsGift 0", "showGiftWithType 0 Win_GetGold"}));
}

TEST_F(AdsManagerTest, ARewardedResultEndsItsCallbackAtFiveOrFour) {
  ASSERT_TRUE(ads->ShowReward(Record(), -1, 0, "Win_GetGold"));
  Native("nativeOnShowGift", "5-0");
  // The tag is the -1 given to ShowReward, not the 0 after the dash in the helper's text.
  EXPECT_EQ(results, (std::vector<std::pair<int, int>>{{5, -1}}));
  EXPECT_FALSE(ads->mCbAdsReward);
  Native("nativeOnShowGift", "4-0");
  EXPECT_EQ(results.size(), 1u) << "no callback is pending any more";

  // A text that does not parse counts as not completed, and ends the callback too.
  ASSERT_TRUE(ads->ShowReward(Record(), -1, 1, "AddItemKey"));
  Native("nativeOnShowGift", "garbage");
  EXPECT_EQ(results.back(), (std::pair<int, int>{4, -1}));
  EXPECT_FALSE(ads->mCbAdsReward);
}

// A panel of the scene that asked for an advert, as the victory popup and the game screen
// are: its result handler reads and writes its own fields.
class AskingPanel : public engine::Behaviour {
 public:
  AskingPanel() : Behaviour("AskingPanel") {}
  void OnResult(int state, int tag) { results.emplace_back(state, tag); }
  std::vector<std::pair<int, int>> results;
};

// The answer comes after the scene that asked has been replaced: nothing may reach the
// panel, and the manager lets go of the callback as it would after a delivered answer.
TEST_F(AdsManagerTest, AResultForAPanelGoneWithItsSceneIsSkipped) {
  struct Case {
    const char* method;
    const char* text;
    bool rewarded;
  } cases[] = {{"nativeOnShowGift", "5-0", true}, {"nativeOnShowGift", "4-0", true}, {"nativeOnShowFull", "7-0", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + c.text);
    auto* panel = harness.Engine().Scenes().ActiveScene()->AddRoot<AskingPanel>();
    harness.Frames(1);
    const bool shown = c.rewarded ? ads->ShowReward({panel, &AskingPanel::OnResult}, -1, 0, "Win_GetGold")
                                  : ads->ShowInters({panel, &AskingPanel::OnResult}, 0, 0, "Win_Continue", true);
    ASSERT_TRUE(shown);
    harness.LoadScene("S");  // the panel goes with the scene
    Native(c.method, c.text);
    EXPECT_FALSE(c.rewarded ? ads->mCbAdsReward : ads->mCbAdsInters);
    harness.RunFor(61);  // past the interstitials' pacing
  }

  // A panel that is still there hears its answer.
  auto* panel = harness.Engine().Scenes().ActiveScene()->AddRoot<AskingPanel>();
  harness.Frames(1);
  ASSERT_TRUE(ads->ShowReward({panel, &AskingPanel::OnResult}, -1, 0, "Win_GetGold"));
  Native("nativeOnShowGift", "5-0");
  EXPECT_EQ(panel->results, (std::vector<std::pair<int, int>>{{5, -1}}));
}

TEST_F(AdsManagerTest, AHelperWithNothingToShowLeavesNoCallbackPending) {
  helper.SetBoolResult("showFullWithType", false);
  helper.SetBoolResult("showGiftWithType", false);
  EXPECT_FALSE(ads->ShowInters(Record(), 0, 0, "Giveup_Retry", false));
  EXPECT_FALSE(ads->ShowReward(Record(), -1, 0, "PopMoreLive"));
  EXPECT_FALSE(ads->mCbAdsInters);
  EXPECT_FALSE(ads->mCbAdsReward);
  EXPECT_EQ(ads->mTypeInGameInters, -1);
  // A late dismissal finds no callback, so nothing is recorded.
  Native("nativeOnShowFull", "7-0");
  EXPECT_TRUE(results.empty());
}

TEST_F(AdsManagerTest, BeforeTheAdvertSystemStartsNothingIsShown) {
  // Puts back a value other than the 0 that mOpenAtt has once the advert system has started.
  app->mOpenAtt = 1;
  EXPECT_FALSE(ads->ShowInters(Record(), 0, 0, "Win_Continue", true));
  EXPECT_FALSE(ads->ShowReward(Record(), -1, 0, "Win_GetGold"));
  // Cleared after the two refused shows, so the final check covers the two requests alone.
  helper.ClearCalls();
  ads->requestAdsGift(0);
  ads->requestAdsFull(0);
  EXPECT_TRUE(CallNames().empty());
}

TEST_F(AdsManagerTest, TheOpenAppAdvertStopsScaledTimeUntilItGoes) {
  Native("nativeOnVisibleOpenAd", "1");
  EXPECT_EQ(engine::Time::timeScale(), 0);
  Native("nativeOnVisibleOpenAd", "");
  // Sent while time is stopped, so treating an empty text as "0" would show up here as a scale of
  // 1.
  EXPECT_EQ(engine::Time::timeScale(), 0) << "an empty report changes nothing";
  Native("nativeOnVisibleOpenAd", "0");
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(AdsManagerTest, PacingPushedByTheHelperSetsTheGapAtOnceAndTheTierFromTheNextStart) {
  // The parts are, in order, the max version, the gap in seconds, the tier, and the two
  // open-advert settings. All five are stored, and the last check below requires them to be saved
  // already, not just held in memory.
  app->nativeOnGetFull("3-45-2-1-2");
  EXPECT_EQ(ads->mDelTimeAds, 45);
  engine::Prefs& prefs = engine::Prefs::Get();
  EXPECT_EQ(prefs.GetInt(Config::KEY_TIME_SHOW_FULL), 45);
  EXPECT_EQ(prefs.GetInt(Config::KEY_TIER_ADS), 2);
  EXPECT_EQ(prefs.GetInt(Config::KEY_MAX_VER_FB), 3);
  EXPECT_EQ(prefs.GetInt(Config::KEY_FIR_OPENAD), 1);
  EXPECT_EQ(prefs.GetInt(Config::KEY_FIR_OPENAD_DAY), 2);
  EXPECT_EQ(ads->mTierAds, 0) << "this run keeps the tier it started with";
  EXPECT_FALSE(prefs.HasUnsavedChanges());

  // Parts that do not parse take their defaults; a lower max version is not stored; fewer
  // than five parts change nothing.
  app->nativeOnGetFull("1-x-y-z-w");
  // The unreadable gap falls back to 30 rather than keeping 45, while the version stays 3 because
  // 1 is lower.
  EXPECT_EQ(ads->mDelTimeAds, 30);
  EXPECT_EQ(prefs.GetInt(Config::KEY_MAX_VER_FB), 3);
  EXPECT_EQ(prefs.GetInt(Config::KEY_FIR_OPENAD), 1);
  app->nativeOnGetFull("9-10-1-1");
  // With four parts even the readable gap of 10 is ignored.
  EXPECT_EQ(ads->mDelTimeAds, 30);
}

}  // namespace
}  // namespace online_test
