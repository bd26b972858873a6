#pragma once
// The run-long managers of a player's run on the virtual clock, with a recording native
// helper: MyApp (which starts the advert system on its first frame), AdsManager and, when
// asked, LoadingManager with stand-in "Home" and "GamePlay" scenes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/prefs.h"
#include "engine/time.h"
#include "online/ads_manager.h"
#include "device/config.h"
#include "online/loading_manager.h"
#include "online/my_app.h"
#include "device/native_helper.h"
#include "online/recording_native_helper.h"
#include "support/harness.h"

namespace online_test {

class StartUpFixture : public ::testing::Test {
 protected:
  StartUpFixture() {
    NativeBridge::SetHelper(&helper);
    auto& scenes = harness.Engine().Scenes();
    scenes.Register("S", [](engine::Scene&) {});
    scenes.Register("GamePlay", [](engine::Scene& s) { s.AddRoot<engine::Node>("GameManager"); });
    // The main scene's controller comes up a little after the scene, as a real one may.
    scenes.Register("Home", [this](engine::Scene& s) {
      if (homeReady) s.AddRoot<engine::Node>("MainMenuController");
    });
    harness.LoadScene("S");
  }
  ~StartUpFixture() override {
    engine::Time::setTimeScale(1);
    harness.Engine().Shutdown();
  }

  // MyApp and AdsManager, and the advert system started (its start is queued on the first
  // frame and runs on the next).
  void StartManagers() {
    engine::Scene& persistent = *harness.Engine().Scenes().PersistentScene();
    app = InstallMyApp(persistent);
    ads = InstallAdsManager(persistent);
    harness.Frames(2);
  }
  LoadingManager* StartLoading() {
    loading = InstallLoadingManager(*harness.Engine().Scenes().PersistentScene());
    harness.Frames(1);
    return loading;
  }

  std::string ActiveScene() {
    engine::Scene* s = harness.Engine().Scenes().ActiveScene();
    return s ? s->Name() : "";
  }
  // Names of the recorded calls, in order, from the `from`-th call on.
  std::vector<std::string> CallNames(size_t from = 0) const {
    std::vector<std::string> out;
    auto calls = helper.Calls();
    for (size_t i = from; i < calls.size(); ++i) {
      std::string n = calls[i].name;
      for (auto& a : calls[i].args) n += " " + a;
      out.push_back(n);
    }
    return out;
  }

  RecordingNativeHelper helper;  // outlives the run
  testing_support::Harness harness;
  MyApp* app = nullptr;
  AdsManager* ads = nullptr;
  LoadingManager* loading = nullptr;
  bool homeReady = true;
};

}  // namespace online_test
