// GameApp: the services of a run start in one list in the start-up order and stop in the
// reverse order; a headless run and a window differ only in the backend.
#include "app/game_app.h"

#include <gtest/gtest.h>

#include "framework/player_notices.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "device/loom.h"
#include "framework/panel_registry.h"
#include "device/config.h"
#include "device/native_helper.h"
#include "platform/sdl/headless_backend.h"
#include "support/harness.h"

namespace {

TEST(GameApp, StartsItsServicesInTheStartUpOrderAndStopsThemInReverse) {
  testing_support::TempDir data;
  AppOptions o;
  o.headless = true;
  o.now = 1732579200;
  o.configUrl = "http://127.0.0.1:9/TindleSort/ConfigGameAnd.dat";
  bool firstSceneSawTheServices = false;
  {
    GameApp app(o, data.Path(), platform::CreateHeadlessBackend());
    app.Start([&](engine::Engine& e, engine::Scene& persistent) {
      // By the first scene the data folder, the settings, the clock, the dispatcher and the
      // native helper are all there.
      firstSceneSawTheServices = engine::Platform::DataFolder() == data.Path() && e.LocalSeconds() == 1732579200 &&
                                 NativeBridge::Helper() != nullptr &&
                                 Config::Settings().API_DATA_ABT == "http://127.0.0.1:9/TindleSort/DataMap/";
      e.Scenes().Register("Empty", [](engine::Scene&) {});
      e.Scenes().LoadScene("Empty");
    });
    EXPECT_TRUE(firstSceneSawTheServices);
    EXPECT_EQ(app.Services(), (std::vector<std::string>{"data folder", "online settings", "clock", "preferences", "sound",
                                                        "web", "dispatcher and native helper", "run-long managers",
                                                        "advert overlay", "first scene"}));
    EXPECT_EQ(app.Run({}), 0) << "an unattended run without a script lives a second";
    engine::Prefs::Get().SetInt("written_at_the_end", 1);
    EXPECT_FALSE(PanelRegistry::Paths().empty());
    player_notices::Post({"test-notice", {}});
    app.Stop();
    EXPECT_TRUE(app.Services().empty());
    // The process is left as a fresh launch finds it, for whatever runs next in it.
    EXPECT_EQ(NativeBridge::Helper(), nullptr);
    EXPECT_TRUE(Config::Settings().API_DATA_AR.empty());
    EXPECT_TRUE(PanelRegistry::Paths().empty());
    EXPECT_TRUE(player_notices::Waiting().empty());
    app.Stop();  // twice is harmless
  }
  // The preferences closed after the scenes went, so what they wrote last is on disk.
  engine::Prefs reopened(data.Path() / "prefs.json");
  EXPECT_EQ(reopened.GetInt("written_at_the_end"), 1);
  EXPECT_TRUE(std::filesystem::exists(data.Path() / "userdata.dat")) << "the save store ran its first start";
}

}  // namespace
