// The video-mode switches as settings of an installation: what the settings file may say,
// what a bad file does, and what the filming mode changes.
#include <gtest/gtest.h>

#include "engine/files.h"
#include "engine/log.h"
#include "online/ads_manager.h"
#include "online/build_switches.h"
#include "device/config.h"
#include "device/game_helper.h"
#include "device/native_helper.h"
#include "online/recording_native_helper.h"
#include "support/harness.h"

namespace {

// The switches are static and outlive a test, so they are cleared on both sides: before, against
// what earlier tests left, and after, so that filming mode does not silence adverts and reports in
// later ones.
class BuildSwitchesTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    Config::BUILD_VIDEO_ON = Config::BUILD_VIDEO_EDT_ON = Config::DEVELOPMENT_BUILD_ON = false;
  }
  testing_support::TempDir dir;
};

TEST_F(BuildSwitchesTest, TheFileNamesEachSwitchAsABoolean) {
  const struct {
    const char* text;
    bool ok;
    // An empty optional means the file does not mention the switch, which is different from naming
    // it false.
    std::optional<bool> video, editor, development;
  } cases[] = {
      {"{}", true, std::nullopt, std::nullopt, std::nullopt},
      {R"({"BUILD_VIDEO": true})", true, true, std::nullopt, std::nullopt},
      {R"({"BUILD_VIDEO_EDT": true, "BUILD_VIDEO": false, "DEVELOPMENT_BUILD": true})", true, false, true, true},
      {R"({"BUILD_VIDEO": 1})", false, {}, {}, {}},
      {R"({"BUILD_VIDEO_EDT": "yes"})", false, {}, {}, {}},
      {R"([true])", false, {}, {}, {}},
      {R"({"BUILD_VIDEO": tru)", false, {}, {}, {}},
  };
  for (auto& c : cases) {
    std::string why;
    auto values = Config::ParseBuildSwitches(c.text, &why);
    // Stops before values is dereferenced. Values of another type, such as 1 or "yes", are refused
    // rather than converted, and so are a top level that is no object and broken JSON.
    ASSERT_EQ(values.has_value(), c.ok) << c.text;
    if (!c.ok) {
      EXPECT_FALSE(why.empty()) << c.text;
      continue;
    }
    EXPECT_EQ(values->video, c.video) << c.text;
    EXPECT_EQ(values->videoEditor, c.editor) << c.text;
    EXPECT_EQ(values->development, c.development) << c.text;
  }
}

TEST_F(BuildSwitchesTest, LoadingAppliesTheFileAndABadFileChangesNothing) {
  EXPECT_TRUE(Config::LoadBuildSwitches(dir.Path())) << "no file: nothing to do";
  EXPECT_FALSE(Config::BUILD_VIDEO_ON);

  const auto file = dir.Path() / Config::kBuildSwitchesFile;
  ASSERT_TRUE(engine::WriteFileAtomic(file, R"({"BUILD_VIDEO_EDT": true})", nullptr));
  EXPECT_TRUE(Config::LoadBuildSwitches(dir.Path()));
  EXPECT_TRUE(Config::BUILD_VIDEO_EDT_ON);
  // A switch the file leaves out keeps its value.
  EXPECT_FALSE(Config::BUILD_VIDEO_ON);

  engine::LogCapture log;
  // The second entry is valid on its own and would turn the editor switch off. It stays on, so one
  // bad entry rejects the whole file.
  ASSERT_TRUE(engine::WriteFileAtomic(file, R"({"BUILD_VIDEO": "on", "BUILD_VIDEO_EDT": false})", nullptr));
  EXPECT_FALSE(Config::LoadBuildSwitches(dir.Path()));
  EXPECT_TRUE(Config::BUILD_VIDEO_EDT_ON) << "a file that cannot be used changes nothing";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "build_switches.json is ignored"));
}

TEST_F(BuildSwitchesTest, TheFilmingModeShowsNoAdvertsSendsNoReportsAndDoesNotVibrate) {
  // Declared before the harness so that it is destroyed after it.
  RecordingNativeHelper native;
  testing_support::Harness h;
  NativeBridge::SetHelper(&native);
  // The manager is installed by the scene, so Instance() is used only after the scene has loaded.
  h.Engine().Scenes().Register("Ads", [](engine::Scene& s) { InstallAdsManager(s); });
  h.LoadScene("Ads");
  Config::BUILD_VIDEO_ON = true;

  int state = -1;
  AdsManager::Instance()->ShowReward(AdsManager::Callback::Free([&](int s, int) { state = s; }), -1, 0, "AddItemKey");
  // No frame has run since the call, so the callback was answered inside ShowReward itself.
  EXPECT_EQ(state, AdsManager::ADS_S_COM_C) << "the reward without a video";
  GameHelper::Vibration(40, -1);
  GameHelper::LogFirEventWithParams("level_start", "{}");
  EXPECT_EQ(native.CountOf("showGiftWithType"), 0);
  EXPECT_EQ(native.CountOf("vibrationTime"), 0);
  EXPECT_EQ(native.CountOf("logFirEventWithParams"), 0);

  // The same two calls now reach the helper, once each. This shows that the zeros above came from
  // the switch, and that the suppressed calls were dropped rather than held back.
  Config::BUILD_VIDEO_ON = false;
  GameHelper::Vibration(40, -1);
  GameHelper::LogFirEventWithParams("level_start", "{}");
  EXPECT_EQ(native.CountOf("vibrationTime"), 1);
  EXPECT_EQ(native.CountOf("logFirEventWithParams"), 1);
}

}  // namespace
