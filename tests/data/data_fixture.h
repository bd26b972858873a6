#pragma once
// A headless engine with the save store running in a scene, a recording native helper and
// a clean preference store: what the player-data tests share.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/kest_user_data.h"
#include "engine/files.h"
#include "engine/prefs.h"
#include "framework/gm_global_event.h"
#include "device/native_helper.h"
#include "online/recording_native_helper.h"
#include "support/harness.h"

namespace data_testing {

// 2024-11-26 00:00:00 in local seconds: the start of a day.
constexpr int64_t kDayStart = 1732579200;

inline std::string FixtureText(const std::string& name) {
  auto text = engine::ReadFile(std::filesystem::path(TINDLE_FIXTURES) / "save" / name);
  EXPECT_TRUE(text) << "missing fixture " << name;
  return text.value_or("");
}

class DataFixture : public ::testing::Test {
 protected:
  void SetUp() override { Boot(kDayStart); }
  void TearDown() override { Shutdown(); }

  void Boot(int64_t now) {
    harness = std::make_unique<testing_support::Harness>(now);
    NativeBridge::SetHelper(&native);
  }
  void Shutdown() {
    store = nullptr;
    harness.reset();
  }

  std::filesystem::path SavePath() const { return harness->DataDir() / "userdata.dat"; }
  void WriteSave(const std::string& text) const { ASSERT_TRUE(engine::WriteFileAtomic(SavePath(), text, nullptr)); }
  std::string ReadSave() const { return engine::ReadFile(SavePath()).value_or("<no save file>"); }

  // Loads a scene holding the store and runs until the store has started (loaded the save
  // and run the day check).
  Kest_UserData& StartStore(SaveType type = SaveType::File) {
    harness->Engine().Scenes().Register("Store", [type](engine::Scene& s) { InstallSaveStore(s)->saveType = type; });
    harness->LoadScene("Store");
    harness->Frames(1);
    store = Kest_UserData::Instance();
    EXPECT_TRUE(store && store->HasStarted());
    return *store;
  }

  // Moves the local clock to `now` (the engine's clock runs on from there).
  void SetNow(int64_t now) {
    auto& e = harness->Engine();
    e.SetClockOrigin(now - int64_t(e.TimeNow().unscaledTime), 0);
  }

  // Values of the user property `name`, in the order they were set.
  std::vector<std::string> PropertyValues(const std::string& name) const {
    std::vector<std::string> values;
    for (auto& c : native.CallsTo("setFirUserProperty"))
      if (c.args.at(0) == name) values.push_back(c.args.at(1));
    return values;
  }

  RecordingNativeHelper native;
  std::unique_ptr<testing_support::Harness> harness;
  Kest_UserData* store = nullptr;
};

}  // namespace data_testing
