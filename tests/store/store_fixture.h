#pragma once
// The store as a player meets it: the run-long managers in the persistent scene (save store,
// hub, texts, application object, adverts, toasts), the desktop native helper with its test
// store on a data folder that outlives restarts, and the developer scene showing the shop.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/kest_user_data.h"
#include "engine/files.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "framework/dialog_toast.h"
#include "framework/driver_registry.h"
#include "framework/gm_global_event.h"
#include "framework/gm_menu.h"
#include "framework/localization_manager.h"
#include "device/loom.h"
#include "framework/panel_registry.h"
#include "hub/world_messenger.h"
#include "online/ads_manager.h"
#include "device/config.h"
#include "online/my_app.h"
#include "device/native_helper.h"
#include "platform/desktop/desktop_native_helper.h"
#include "platform/desktop/desktop_test_store.h"
#include "store/screen_shop.h"
#include "store/shop_dev_scene.h"
#include "store/store_panels.h"
#include "support/harness.h"

namespace store_testing {

constexpr int64_t kNow = 1732579200;  // a day's start, local seconds

class StoreFixture : public ::testing::Test {
 protected:
  void TearDown() override { Shutdown(); }

  // A run of the game on the fixture's data folder: `settings` tunes the test store before
  // anything asks it.
  void Boot(std::optional<DesktopTestStoreSettings> settings = std::nullopt, bool showShop = true) {
    harness = std::make_unique<testing_support::Harness>(kNow + runs * 100000);
    ++runs;
    engine::Platform::SetDataFolder(dir.Path());
    Loom::Instance();
    desktop = std::make_unique<DesktopNativeHelper>(dir.Path());
    if (settings) desktop->TestStore().SetSettings(*settings);
    NativeBridge::SetHelper(desktop.get());
    engine::Scene& persistent = *E().Scenes().PersistentScene();
    InstallSaveStore(persistent);
    InstallWorldMessenger(persistent);
    persistent.AddRoot<LocalizationManager>();
    InstallMyApp(persistent);
    InstallAdsManager(persistent);
    InstallToastLayer(*persistent.AddRoot<engine::Node>("Toasts"));
    RegisterStorePanels();
    RegisterShopDevScene(E().Scenes());
    E().Scenes().Register("Empty", [](engine::Scene& s) { s.AddRoot<GM_Menu>(); });
    harness->LoadScene(showShop ? "ShopDev" : "Empty");
    Settle();
  }

  void Shutdown() {
    if (!harness) return;
    desktop->Flush();
    harness.reset();
    desktop.reset();
  }

  // Every answer of the calls so far delivered, and a little time for what follows them.
  void Settle(double seconds = 0.2) {
    for (int i = 0; i < 3; ++i) {
      desktop->Flush();
      harness->Frames(2);
    }
    harness->RunFor(seconds);
  }

  engine::Engine& E() { return harness->Engine(); }
  DataUser& User() { return Kest_UserData::Instance()->dataUser; }
  MyApp& App() { return *MyApp::Instance(); }
  ScreenShop* Shop() { return GM_Menu::Instance()->GetScreenByName<ScreenShop>(); }
  DesktopTestStore& TestStore() { return desktop->TestStore(); }
  nlohmann::json Dump(const std::string& section) { return DriverRegistry::DumpSections().value(section, nlohmann::json()); }

  // The texts of the toasts on screen now.
  std::vector<std::string> Toasts() {
    std::vector<std::string> out;
    if (DialogToast* d = DialogToast::Ins())
      for (Toast* t : d->Toasts)
        if (t->IsShowing()) {
          std::string text = t->txt->text;  // wrapped to the toast: one line again
          std::replace(text.begin(), text.end(), '\n', ' ');
          out.push_back(text);
        }
    return out;
  }
  bool Tap(const std::string& button) {
    bool ok = harness->TapButton(button);
    EXPECT_TRUE(ok) << "no shown button " << button;
    return ok;
  }
  // Analytics events of that name sent so far, as the desktop helper wrote them.
  std::vector<nlohmann::json> Events(const std::string& name) {
    desktop->Flush();
    std::vector<nlohmann::json> out;
    std::ifstream in(dir.Path() / DesktopNativeHelper::kAnalyticsFile);
    for (std::string line; std::getline(in, line);) {
      auto j = nlohmann::json::parse(line, nullptr, false);
      if (!j.is_discarded() && j.value("name", "") == name && j.value("channel", "") == "firebase") out.push_back(j);
    }
    return out;
  }

  testing_support::TempDir dir;
  std::unique_ptr<testing_support::Harness> harness;
  std::unique_ptr<DesktopNativeHelper> desktop;
  int runs = 0;
};

}  // namespace store_testing
