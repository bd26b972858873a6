// The game program itself: a headless run on the clock given by --now loads and writes the
// save file of its data folder, and shows the saved fields in its state dump.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "data_fixture.h"
#include "engine/files.h"
#include "support/harness.h"
#include "support/run_program.h"

using data_testing::FixtureText;
using data_testing::kDayStart;

namespace {

const std::filesystem::path kGame = std::filesystem::path(TINDLE_BINARY_DIR) / "tindle";

// Runs the game headless on `dataDir` at local second `now`, with a script that dumps the
// state once; returns the dump's "user" section.
nlohmann::json RunGame(const std::filesystem::path& dataDir, int64_t now) {
  const auto script = dataDir.parent_path() / (dataDir.filename().string() + "-dump.txt");
  EXPECT_TRUE(engine::WriteFileAtomic(script, "dump\n", nullptr));
  const testing_support::ProgramRun run =
      testing_support::RunProgram(dataDir.parent_path(), {kGame.string(), "--headless", "--data-dir", dataDir.string(),
                                                          "--now", std::to_string(now), "--script", script.string()});
  EXPECT_EQ(run.code, 0) << run.err;
  const std::string& out = run.out;
  std::filesystem::remove(script);
  auto dump = nlohmann::json::parse(out.substr(0, out.find('\n')), nullptr, false);
  EXPECT_TRUE(dump.is_object() && dump.contains("user")) << out;
  return dump.is_object() ? dump.value("user", nlohmann::json::object()) : nlohmann::json::object();
}

class GameRun : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(kGame)) GTEST_SKIP() << kGame << " is not built";
    data = dir.Path() / "data";
    std::filesystem::create_directory(data);
  }
  testing_support::TempDir dir;
  std::filesystem::path data;
};

}  // namespace

TEST_F(GameRun, FirstStartOnAnEmptyFolderWritesTheReferenceSave) {
  RunGame(data, kDayStart);
  EXPECT_EQ(engine::ReadFile(data / "userdata.dat").value_or("<none>"), FixtureText("new_player.dat"));
}

TEST_F(GameRun, LaterStartsCountDaysAndRefillLivesByTheGivenClock) {
  RunGame(data, kDayStart);
  // Leave the run with 3 lives missing, the next one due 100 s after the first start.
  ASSERT_TRUE(engine::WriteFileAtomic(
      data / "userdata.dat",
      "{\n\"DataUser\":{\"mLives\":3,\"mNextTimeAddLive\":" + std::to_string(kDayStart + 100) + ",\"mTimeLogin\":" +
          std::to_string(kDayStart) + ",\"mGold\":75},\n\"DataTutorial\":{}}",
      nullptr));

  auto user = RunGame(data, kDayStart + 100 + 1300);  // one period and 100 s late: two lives back
  EXPECT_EQ(user.at("mLives"), 1);
  EXPECT_EQ(user.at("mNextTimeAddLive"), kDayStart + 100 + 2400);
  EXPECT_EQ(user.at("mGold"), 75);
  EXPECT_EQ(user.at("mDayReturn"), 0);

  user = RunGame(data, kDayStart + 86400 + 60);  // the next day: all back, one day of return
  EXPECT_EQ(user.at("mLives"), 0);
  EXPECT_EQ(user.at("mDayReturn"), 1);
  EXPECT_EQ(user.at("mTimeLogin"), kDayStart + 86400);
  EXPECT_NE(engine::ReadFile(data / "userdata.dat").value_or("").find("\"mDayReturn\":1,"), std::string::npos);
}
