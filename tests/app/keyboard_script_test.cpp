// A keyboard-only player through the real program: a script of `key` and `wait` lines alone
// takes a saved player from the main screen into level 16, wins it, switches the music off
// and buys the Mini Bundle; what the run saved says each step happened.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/files.h"
#include "support/harness.h"
#include "support/run_program.h"

namespace fs = std::filesystem;

namespace {

const fs::path kGame = fs::path(TINDLE_BINARY_DIR) / "tindle";
const fs::path kScript = fs::path(TINDLE_FIXTURES) / "scripts" / "keyboard_only.txt";

TEST(KeyboardScript, KeyLinesAloneWinALevelChangeASettingAndBuyABundle) {
  const std::string script = engine::ReadFile(kScript).value_or("");
  ASSERT_FALSE(script.empty());
  for (const char* pointer : {"\ntap ", "\ntapxy ", "\nbutton ", "\nmove "})
    ASSERT_EQ(script.find(pointer), std::string::npos) << "the script only presses keys: " << pointer;

  testing_support::TempDir dir;
  const fs::path data = dir.Path() / "data";
  fs::create_directories(data);
  std::ofstream(data / "desktop_adverts.json") << R"({"available": false})";
  std::ofstream(data / "prefs.json") << R"({"key_policy_x": 1, "key_run_first_x": 1, "gamelang": "en", "initlang": 1})";
  std::ofstream(data / "userdata.dat")
      << R"({"DataUser":{"mGold":900,"mLives":5,"mLevel":15,"mNumBoosterBack":3,"mNumBoosterKey":2,)"
         R"("mNumBoosterHidden":2,"mTimeLogin":1732611600},)"
         R"("DataTutorial":{"mTutorialProgress":"0=1=1=1=1=1=1=1=1=1=1"}})";
  const std::string now = std::to_string(1732579200 + 9 * 3600);
  const auto run = testing_support::RunProgram(
      dir.Path(), {kGame.string(), "--headless", "--data-dir", data.string(), "--now", now, "--script", kScript.string()});
  ASSERT_EQ(run.code, 0) << run.err;

  const auto user = nlohmann::json::parse(engine::ReadFile(data / "userdata.dat").value_or("{}"), nullptr, false);
  ASSERT_TRUE(user.is_object());
  const auto& u = user["DataUser"];
  EXPECT_EQ(u["mLevel"], 16) << "level 16 was won";
  EXPECT_EQ(u["mNumBoosterBack"], 3 + 6) << "the Mini Bundle was bought";
  EXPECT_EQ(u["mNumBoosterKey"], 2 + 6);
  EXPECT_EQ(u["mNumBoosterHidden"], 2 + 6);
  const auto prefs = nlohmann::json::parse(engine::ReadFile(data / "prefs.json").value_or("{}"), nullptr, false);
  EXPECT_EQ(prefs.value("mStatusMusic", 1), 0) << "the music was switched off";
}

}  // namespace
