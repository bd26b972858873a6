#pragma once
// The main scene as a player's run has it: the run-long managers in the persistent scene
// (save store, hub, application object, advert and loading managers, toasts, texts), the
// "Home" scene and its panels, a stand-in "GamePlay" scene to watch level starts, on the
// virtual clock with a recording native helper.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/kest_user_data.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "framework/dialog_toast.h"
#include "framework/driver_registry.h"
#include "framework/gm_global_event.h"
#include "framework/gm_menu.h"
#include "framework/localization_manager.h"
#include "framework/panel_registry.h"
#include "framework/toast.h"
#include "hub/world_messenger.h"
#include "online/ads_manager.h"
#include "online/build_switches.h"
#include "device/config.h"
#include "online/loading_manager.h"
#include "online/my_app.h"
#include "device/native_helper.h"
#include "online/recording_native_helper.h"
#include "screens/main/home_scene.h"
#include "screens/main/screen_main.h"
#include "support/harness.h"

namespace home_testing {

// 2024-11-26 00:00:00 local: the start of a day.
constexpr int64_t kDayStart = 1732579200;

struct SaveValues {
  int32_t level = 11;
  int32_t gold = 1000;
  int32_t lives = 0;  // missing
  int64_t nextLife = 0;
  int64_t infinity = 0;
  int64_t timeLogin = kDayStart;
};

inline std::string SaveText(const SaveValues& v) {
  return "{\n\"DataUser\":{\"mGold\":" + std::to_string(v.gold) + ",\"mLives\":" + std::to_string(v.lives) +
         ",\"mLivesInfinity\":" + std::to_string(v.infinity) + ",\"mNextTimeAddLive\":" + std::to_string(v.nextLife) +
         ",\"mLevel\":" + std::to_string(v.level) + ",\"mTimeLogin\":" + std::to_string(v.timeLogin) +
         "},\n\"DataTutorial\":{}}";
}

class HomeFixture : public ::testing::Test {
 protected:
  void SetUp() override { Boot(SaveValues{}); }
  void TearDown() override { Shutdown(); }

  // A fresh run of the game on `save`, `now` seconds into the day, stopped before any scene.
  void Boot(const SaveValues& save, int64_t now = kDayStart + 100) {
    Shutdown();
    Config::BUILD_VIDEO_ON = Config::BUILD_VIDEO_EDT_ON = false;
    harness = std::make_unique<testing_support::Harness>(now);
    native.ClearCalls();
    NativeBridge::SetHelper(&native);
    ASSERT_TRUE(engine::WriteFileAtomic(harness->DataDir() / "userdata.dat", SaveText(save), nullptr));
    engine::Scene& persistent = *harness->Engine().Scenes().PersistentScene();
    InstallSaveStore(persistent);
    hub = InstallWorldMessenger(persistent);
    InstallMyApp(persistent);
    InstallAdsManager(persistent);
    InstallLoadingManager(persistent);
    InstallToastLayer(*persistent.AddRoot<engine::Node>("Toasts"));
    persistent.AddRoot<LocalizationManager>();
    RegisterHomeScene(harness->Engine().Scenes());
    RegisterHomePanels();
    harness->Engine().Scenes().Register("GamePlay", [](engine::Scene& s) { s.AddRoot<engine::Node>("Board"); });
    harness->Engine().Scenes().Register("Empty", [](engine::Scene&) {});
    harness->LoadScene("Empty");
    harness->Frames(1);
    store = Kest_UserData::Instance();
  }

  void Shutdown() {
    if (!harness) return;
    store = nullptr;
    hub = nullptr;
    harness.reset();
    Config::BUILD_VIDEO_ON = Config::BUILD_VIDEO_EDT_ON = false;
  }

  // Opens the main scene and lets its start-up run (the strip settles after 0.15 s).
  void OpenHome(double settle = 0.5) {
    harness->LoadScene("Home");
    harness->RunFor(settle);
  }

  // The advert system as a device with an advert ready would run it: rewarded adverts end
  // with `state` (5 watched, 4 closed early).
  void AdvertsAnswer(int state) {
    MyApp::Instance()->mOpenAtt = 0;
    native.SetBoolResult("showGiftWithType", true);
    native.OnCall("showGiftWithType", [this, state](const RecordingNativeHelper::Call& c) {
      native.Reply(kReceiverAdsManager, "nativeOnShowGift", std::to_string(state) + "-" + c.args.at(0));
    });
  }
  // Lets the helper's replies reach the frame loop.
  void DeliverReplies() {
    native.WaitForReplies();
    harness->Frames(2);
  }

  bool Press(const std::string& name) {
    bool pressed = harness->TapButton(name);
    harness->Frames(1);
    return pressed;
  }

  template <class T>
  T* Popup() {
    GM_Menu* menu = GM_Menu::Instance();
    return menu ? menu->GetPopupByName<T>() : nullptr;
  }
  template <class T>
  bool Shown() {
    T* p = Popup<T>();
    return p && p->IsShown();
  }

  std::string ActiveScene() { return harness->Engine().Scenes().ActiveScene()->Name(); }
  nlohmann::json Dump(const std::string& section) { return DriverRegistry::DumpSections().value(section, nlohmann::json()); }
  DataUser& User() { return store->dataUser; }
  std::string SavedText() { return engine::ReadFile(harness->DataDir() / "userdata.dat").value_or(""); }
  int LastPlay() { return engine::Prefs::Get().GetInt(DataUser::KEY_LAST_PLAY, -1); }
  void SetLastPlay(int v) { engine::Prefs::Get().SetInt(DataUser::KEY_LAST_PLAY, v); }
  // The texts of the toasts on screen, as one line each.
  std::vector<std::string> ToastTexts() {
    std::vector<std::string> out;
    if (DialogToast* d = DialogToast::Ins())
      for (Toast* t : d->Toasts)
        if (t->IsShowing()) {
          std::string text = t->txt->text;
          for (char& ch : text)
            if (ch == '\n') ch = ' ';
          out.push_back(text);
        }
    return out;
  }
  // Moves the local clock to `now`.
  void SetNow(int64_t now) {
    auto& e = harness->Engine();
    e.SetClockOrigin(now - int64_t(e.TimeNow().unscaledTime), 0);
  }

  RecordingNativeHelper native;
  std::unique_ptr<testing_support::Harness> harness;
  Kest_UserData* store = nullptr;
  WorldMessenger* hub = nullptr;
};

}  // namespace home_testing
