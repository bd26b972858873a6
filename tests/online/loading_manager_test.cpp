// LoadingManager: every scene change takes its fixed steps behind the cover, the adverts of
// the new scene are asked for afterwards, and the first scene depends on the player's level.
// The start-up order of the save store and the language manager keeps the language choice.
#include "online/start_up_fixture.h"

#include <fstream>
#include <functional>

#include "data/kest_user_data.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/files.h"
#include "framework/localization_manager.h"
#include "screens/loading_scene.h"

namespace online_test {
namespace {

// Fixture for the scene-change tests. The managers and the loading screen are up before a test
// body runs, and a test then asks for a change and steps the engine to chosen moments. Times are
// unscaled seconds counted from the request.
class LoadingManagerTest : public StartUpFixture {
 protected:
  // The calls recorded while the managers start are cleared last, because the tests compare
  // CallNames() as a whole list and would otherwise see start-up calls in it.
  LoadingManagerTest() {
    StartManagers();
    StartLoading();
    helper.ClearCalls();
  }
  // Runs until `t` seconds after the change was asked.
  void RunUntil(double t) {
    while (harness.Engine().TimeNow().unscaledTime - asked_ < t - 1e-9) harness.Frames(1);
  }
  // Stamps asked_ before the request, so that RunUntil(t) counts from the latest change. A second
  // Load() therefore restarts the count.
  void Load(const std::string& scene, bool isFirst) {
    asked_ = harness.Engine().TimeNow().unscaledTime;
    loading->LoadScene(scene, isFirst, false);
  }
  // Unscaled time of the latest request. A test that calls the loader directly, as the FirstLoad()
  // one does, has to set it itself.
  double asked_ = 0;
};

TEST_F(LoadingManagerTest, ASceneChangeTakesItsFixedStepsBehindTheCoverThenAsksForTheAdverts) {
  Load("GamePlay", false);
  EXPECT_TRUE(loading->cvr->ActiveSelf());
  EXPECT_EQ(loading->cvr->alpha, 0);
  EXPECT_EQ(loading->fill->fillAmount, 0);
  // Out-quad gives 1 - (1 - 0.5)^2 = 0.75 halfway through the one-second fade; the tolerance of
  // 0.1 absorbs the frame steps.
  RunUntil(0.5);
  EXPECT_NEAR(loading->cvr->alpha, 0.75, 0.1) << "fading in (out-quad) over the first second";
  // 0.95 and 1.1 lie on either side of the one-second mark, so the two checks pin the moment of
  // the scene switch without depending on an exact frame.
  RunUntil(0.95);
  EXPECT_EQ(ActiveScene(), "S") << "the new scene is held back for a second";
  RunUntil(1.1);
  EXPECT_FLOAT_EQ(loading->cvr->alpha, 1);
  EXPECT_FLOAT_EQ(loading->fill->fillAmount, 1);
  EXPECT_EQ(ActiveScene(), "GamePlay") << "it comes up behind the whole cover";
  RunUntil(2.0);
  EXPECT_FLOAT_EQ(loading->cvr->alpha, 1) << "and stays covered for a second";
  EXPECT_TRUE(loading->IsLoading());
  EXPECT_TRUE(helper.Calls().empty()) << "no advert is asked for behind the cover";
  // 2.9 and 3.1 bracket the end of the fade-out in the same way: the cover is nearly clear but
  // still active, then switched off.
  RunUntil(2.9);
  EXPECT_TRUE(loading->cvr->ActiveSelf());
  EXPECT_LT(loading->cvr->alpha, 0.2);
  RunUntil(3.1);
  EXPECT_FALSE(loading->cvr->ActiveSelf());
  EXPECT_FALSE(loading->IsLoading());
  // The whole list is compared, so order counts too: the banner first, then full and gift adverts
  // for placement 0, then the same for placement 1.
  EXPECT_EQ(CallNames(), (std::vector<std::string>{"requestBanner", "showBanner", "requestAdsFull 0", "requestAdsGift 0",
                                                   "requestAdsFull 1", "requestAdsGift 1"}));
}

TEST_F(LoadingManagerTest, TheFirstHomeWaitsForItsControllerThenShowsTheOpenAppAdvert) {
  // Home now comes up without its controller node, which the test adds by hand below.
  homeReady = false;
  Load("Home", true);
  // An ordinary change is over by 3.1 s, so still loading at 5 s shows that it is the missing
  // controller that holds it.
  RunUntil(5);
  EXPECT_TRUE(loading->IsLoading()) << "the main menu controller is not up yet";
  EXPECT_EQ(helper.CountOf("showOpenAd"), 0);
  // A plain node with this name is enough to end the wait; no controller component is needed.
  harness.Engine().Scenes().ActiveScene()->AddRoot<engine::Node>("MainMenuController");
  harness.Frames(2);
  EXPECT_FALSE(loading->IsLoading());
  EXPECT_EQ(CallNames(), (std::vector<std::string>{"showOpenAd", "showBanner", "requestBanner", "showBanner",
                                                   "requestAdsFull 0", "requestAdsGift 0"}));
  // Cleared so that the next list holds only the requests that follow about a second after the
  // loading ended.
  helper.ClearCalls();
  harness.RunFor(1.05);
  EXPECT_EQ(CallNames(), (std::vector<std::string>{"requestAdsFull 0", "requestAdsGift 0"})) << "the first visit";

  helper.ClearCalls();
  Load("Home", false);
  RunUntil(3.2);
  EXPECT_EQ(helper.CountOf("showOpenAd"), 0) << "only the first Home of a run";
}

// Levels 9 and 10 are the two sides of the boundary and 0 is the lowest index. Level 0 comes after
// the Home case, so the choice has to be made from the stored level at each call and not
// remembered.
TEST_F(LoadingManagerTest, TheFirstSceneIsPlayUpToLevelIndexNineAndHomeFromTen) {
  engine::Scene& persistent = *harness.Engine().Scenes().PersistentScene();
  Kest_UserData* store = InstallSaveStore(persistent);
  harness.Frames(1);
  struct Case {
    int level;
    const char* scene;
    bool levelStart;
  };
  for (const Case c : {Case{9, "GamePlay", true}, Case{10, "Home", false}, Case{0, "GamePlay", true}}) {
    store->dataUser.mLevel = c.level;
    helper.ClearCalls();
    // FirstLoad() does not go through Load(), so the start time is stamped here for RunUntil().
    asked_ = harness.Engine().TimeNow().unscaledTime;
    loading->FirstLoad();
    RunUntil(3.2);
    EXPECT_EQ(ActiveScene(), c.scene) << "level index " << c.level;
    bool started = false;
    // The first argument is the event name. The flag gathers over all logged events, so other
    // events around level_start do not matter.
    for (const auto& call : helper.CallsTo("logFirEventWithParams")) started |= call.args.at(0) == "level_start";
    EXPECT_EQ(started, c.levelStart) << "level index " << c.level;
    // The conversion to std::string makes this a comparison of text; two const char pointers would
    // be compared by address.
    EXPECT_EQ(helper.CountOf("showOpenAd"), c.scene == std::string("Home") ? 1 : 0);
  }
}

TEST_F(LoadingManagerTest, AChangeAskedDuringAnotherReplacesIt) {
  Load("Home", false);
  RunUntil(0.5);
  Load("GamePlay", false);
  // Counted from the second request, so about 3.7 s after the first. Had the first change run on
  // as well, it would have had time to finish and add its own advert requests.
  RunUntil(3.2);
  EXPECT_EQ(ActiveScene(), "GamePlay");
  EXPECT_FALSE(loading->cvr->ActiveSelf());
  EXPECT_EQ(helper.CountOf("requestAdsFull"), 2) << "one change's requests: placements 0 and 1";
}

// ---- The start-up order and the first-start clearing -------------------------------------------

TEST(StartUpOrder, TheFirstStartKeepsTheLanguageItChoseAndForgetsWhatAnEarlierInstallLeft) {
  // Declared outside the starts, so that both of them work on the same files.
  testing_support::TempDir data;
  engine::Platform::SetDeviceLanguageOverride(engine::SystemLanguage::Japanese);
  engine::LogCapture log;
  // One start of the game in `data`, in the app's order: the store first, then the texts.
  auto start = [&](const std::function<void(engine::Prefs&)>& check) {
    testing_support::Harness h;
    // The harness has a data folder of its own, so the shared one is set after the harness is made
    // and before the store reads anything.
    engine::Platform::SetDataFolder(data.Path());
    engine::Scene& persistent = *h.Engine().Scenes().PersistentScene();
    // The store drops old settings when it finds no save file. The language manager comes after
    // it, so the gamelang it writes is not lost in that clearing.
    InstallSaveStore(persistent);
    persistent.AddRoot<LocalizationManager>();
    h.Frames(1);
    check(engine::Prefs::Get());
  };
  {
    // An earlier install left its settings, but no save file.
    engine::Platform::SetDataFolder(data.Path());
    engine::Prefs::Get().SetInt("mStatusSfx", 0);
    engine::Prefs::Get().SetString("key_policy_x", "1");
    // Closes the shared settings, so that the start below opens them anew from the folder, as a
    // new process would.
    engine::Prefs::CloseShared();
  }
  start([&](engine::Prefs& prefs) {
    EXPECT_TRUE(log.Contains("No File Data"));
    EXPECT_EQ(prefs.GetString("gamelang"), "ja");
    EXPECT_EQ(prefs.GetInt("initlang"), 1);
    EXPECT_FALSE(prefs.HasKey("mStatusSfx")) << "what the earlier install left goes";
    EXPECT_FALSE(prefs.HasKey("key_policy_x"));
    EXPECT_EQ(LocalizationManager::FontSlotOf(prefs.GetString("gamelang", "en")), 1)
        << "fonts follow the chosen language for the whole first run";
  });
  // Without this the lines of the first start would still be in the capture and could satisfy or
  // break the checks below.
  log.Clear();
  start([&](engine::Prefs& prefs) {
    EXPECT_TRUE(log.Contains("Load File Data..."));
    EXPECT_FALSE(log.Contains("init lang")) << "the second start finds the choice";
    EXPECT_EQ(prefs.GetString("gamelang"), "ja");
  });
  // The override is static and outlives this test, so it is taken back for the tests that follow.
  engine::Platform::SetDeviceLanguageOverride(std::nullopt);
}

TEST(StartUpOrder, ANewPlayerIsAskedForThePolicyEvenIfAnEarlierInstallAcceptedIt) {
  for (bool saveExists : {false, true}) {
    testing_support::Harness h;
    engine::Prefs::Get().SetInt(Config::KEY_POLICY, 1);  // accepted by whoever played here before
    // An empty object is enough, as the presence of the file decides. It has to be there before
    // the store is installed.
    if (saveExists) engine::WriteFileAtomic(h.DataDir() / "userdata.dat", "{}", nullptr);
    engine::Scene& persistent = *h.Engine().Scenes().PersistentScene();
    Kest_UserData* store = InstallSaveStore(persistent);
    InstallStartUp(persistent, h.Engine().Scenes());
    // mForceWait is set only for the run without a save file, although the accepted policy key was
    // stored in both.
    EXPECT_EQ(store->mForceWait, !saveExists) << (saveExists ? "a returning player" : "a new player");
  }
}

}  // namespace
}  // namespace online_test
