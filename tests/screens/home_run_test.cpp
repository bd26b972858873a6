// The main scene in the game program itself, driven by a script as a player would: accept
// the policy, reach the map, refill the lives from the lives counter — and find it all again
// after a restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/files.h"
#include "home_fixture.h"
#include "support/harness.h"
#include "support/run_program.h"

namespace {

const std::filesystem::path kGame = std::filesystem::path(TINDLE_BINARY_DIR) / "tindle";

// Runs the game headless on `data` with `script`; returns the dumps it printed.
std::vector<nlohmann::json> RunGame(const std::filesystem::path& data, int64_t now, const std::string& script) {
  const auto file = data.parent_path() / "script.txt";
  EXPECT_TRUE(engine::WriteFileAtomic(file, script, nullptr));
  const testing_support::ProgramRun run =
      testing_support::RunProgram(data.parent_path(), {kGame.string(), "--headless", "--data-dir", data.string(),
                                                       "--now", std::to_string(now), "--script", file.string()});
  EXPECT_EQ(run.code, 0) << run.err;
  const std::string& out = run.out;
  std::vector<nlohmann::json> dumps;
  size_t start = 0;
  for (size_t end; (end = out.find('\n', start)) != std::string::npos; start = end + 1)
    dumps.push_back(nlohmann::json::parse(out.substr(start, end - start), nullptr, false));
  return dumps;
}

TEST(HomeRun, AScriptReachesTheMapRefillsTheLivesAndARestartKeepsIt) {
  if (!std::filesystem::exists(kGame)) GTEST_SKIP() << kGame << " is not built";
  testing_support::TempDir dir;
  const auto data = dir.Path() / "data";
  std::filesystem::create_directory(data);
  using home_testing::kDayStart;
  // No house advert covers the map in this run: it is about the map, not the adverts.
  ASSERT_TRUE(engine::WriteFileAtomic(data / "desktop_adverts.json", R"({"available": false})", nullptr));
  ASSERT_TRUE(engine::WriteFileAtomic(
      data / "userdata.dat",
      home_testing::SaveText({.level = 11, .gold = 1000, .lives = 2, .nextLife = kDayStart + 700}), nullptr));

  auto dumps = RunGame(data, kDayStart + 100,
                       "wait 1\nbutton btnAccept\nwait 5\ndump\nbutton btnLives\nwait 0.5\ndump\n"
                       "button btnBuyGold\nwait 1.5\ndump\n");
  ASSERT_EQ(dumps.size(), 3u);
  EXPECT_EQ(dumps[0].at("scene"), "Home");
  EXPECT_EQ(dumps[0].at("home").at("screenMain").at("textLv"), "LEVEL 12");
  EXPECT_EQ(dumps[0].at("home").at("mainLayer").at("lives").at("count"), "3");
  EXPECT_TRUE(dumps[1].at("moreLives").at("shown"));
  EXPECT_EQ(dumps[1].at("moreLives").at("lives"), "3");
  EXPECT_FALSE(dumps[2].at("moreLives").at("shown"));
  EXPECT_EQ(dumps[2].at("home").at("mainLayer").at("lives").at("state"), "Full");
  EXPECT_EQ(dumps[2].at("home").at("mainLayer").at("gold"), "550");
  EXPECT_EQ(dumps[2].at("user").at("mLives"), 0);

  // The next start goes straight to the map with everything as it was left.
  dumps = RunGame(data, kDayStart + 400, "wait 5\ndump\n");
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ(dumps[0].at("scene"), "Home");
  EXPECT_EQ(dumps[0].at("user").at("mGold"), 550);
  EXPECT_EQ(dumps[0].at("user").at("mLives"), 0);
  EXPECT_EQ(dumps[0].at("home").at("mainLayer").at("gold"), "550");
}

}  // namespace
