// The game program played from the keyboard alone, as a player without a mouse would: from
// the main screen into a level, the level won with the stacks' keys, a setting changed and a
// bundle of boosters bought in the shop through the store's confirmation. The script holds
// key lines only (and the waits and dumps that watch it).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/files.h"
#include "support/harness.h"
#include "support/run_program.h"

namespace {

namespace fs = std::filesystem;
const fs::path kGame = fs::path(TINDLE_BINARY_DIR) / "tindle";
constexpr int64_t kNow = 1798000000;

// Tab N times.
std::string Tabs(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += "key tab\n";
  return out;
}

// Level 16's shortest win, as stack keys (stack 0 is the key 1).
std::string WinLevel16() {
  std::string out;
  for (const char* move : {"0>3", "1>0", "2>3", "1>2", "3>1", "0>3", "2>0", "3>2"})
    out += "key " + std::to_string(move[0] - '0' + 1) + "\nwait 0.3\nkey " + std::to_string(move[2] - '0' + 1) + "\nwait 0.8\n";
  return out;
}

nlohmann::json ReadJson(const fs::path& file) {
  const std::optional<std::string> text = engine::ReadFile(file);
  EXPECT_TRUE(text) << file;
  return nlohmann::json::parse(text.value_or(""), nullptr, false);
}

TEST(KeyboardOnlyRun, MainScreenToAWonLevelASettingAndAShopPurchaseWithoutTheMouse) {
  if (!fs::exists(kGame)) GTEST_SKIP() << kGame << " is not built";
  testing_support::TempDir dir;
  const fs::path data = dir.Path() / "data";
  fs::create_directory(data);
  ASSERT_TRUE(engine::WriteFileAtomic(data / "desktop_adverts.json", R"({"available": false})", nullptr));
  ASSERT_TRUE(engine::WriteFileAtomic(
      data / "prefs.json", R"({"key_policy_x": 1, "key_run_first_x": 1, "gamelang": "en", "initlang": 1})", nullptr));
  ASSERT_TRUE(engine::WriteFileAtomic(data / "userdata.dat",
                                      R"({"DataUser":{"mGold":900,"mLives":5,"mLevel":15,"mTimeLogin":1798000000},)"
                                      R"("DataTutorial":{"mTutorialProgress":"0=1=1=1=1=1=1=1=1=1=1"}})",
                                      nullptr));
  const std::string script =
      // The main screen: the counters, the settings and the streak come before Play.
      "wait 5\n" + Tabs(5) + "dump\nkey return\nwait 5\n" + WinLevel16() +
      // The victory: its first button is the advert's, Continue is the one below.
      "wait 4\nkey tab\nkey down\ndump\nkey return\nwait 6\n" +
      // Settings from the main screen: music off, then closed.
      Tabs(3) + "key return\nwait 1\n" + Tabs(2) + "dump\nkey return\nwait 0.5\nkey escape\nwait 1\n" +
      // The shop tab, the Mini Bundle (its boosters), and the store's Buy. The packs' buttons
      // wait for the store's prices.
      Tabs(6) + "dump\nkey return\nwait 8\n" + Tabs(9) + "dump\nkey return\nwait 1\nkey tab\ndump\nkey return\nwait 1\n";
  const fs::path file = dir.Path() / "keys.txt";
  ASSERT_TRUE(engine::WriteFileAtomic(file, script, nullptr));
  const testing_support::ProgramRun run = testing_support::RunProgram(
      dir.Path(), {kGame.string(), "--headless", "--data-dir", data.string(), "--now", std::to_string(kNow), "--width",
                   "540", "--height", "960", "--script", file.string()});
  ASSERT_EQ(run.code, 0) << run.err;
  std::vector<nlohmann::json> dumps;
  size_t start = 0;
  for (size_t end; (end = run.out.find('\n', start)) != std::string::npos; start = end + 1)
    if (run.out[start] == '{') dumps.push_back(nlohmann::json::parse(run.out.substr(start, end - start), nullptr, false));
  ASSERT_EQ(dumps.size(), 6u) << run.out;
  const auto lit = [&](size_t i) { return dumps[i].at("keyboard").at("button"); };

  EXPECT_EQ(dumps[0].at("scene"), "Home");
  EXPECT_EQ(lit(0), "btnPlay");
  EXPECT_EQ(dumps[1].at("scene"), "GamePlay");
  const nlohmann::json& popups = dumps[1].at("panels").at("popups");
  EXPECT_TRUE(std::any_of(popups.begin(), popups.end(), [](const nlohmann::json& p) {
    return p.at("name") == "PopupVictory" && p.at("shown") == true;
  })) << "the level was won: " << popups;
  EXPECT_EQ(lit(1), "btnNext");
  EXPECT_EQ(dumps[2].at("scene"), "Home");
  EXPECT_EQ(dumps[2].at("user").at("mLevel"), 16) << "the win was kept";
  EXPECT_EQ(lit(2), "btnBgMusic");
  EXPECT_EQ(lit(3), "btnShop");
  EXPECT_EQ(lit(4), "btnBuyMini");
  EXPECT_EQ(lit(5), "btnTestStoreBuy");

  EXPECT_EQ(ReadJson(data / "prefs.json").value("mStatusMusic", -1), 0) << "the music was switched off";
  const nlohmann::json ledger = ReadJson(data / "test_store_ledger.json");
  ASSERT_TRUE(ledger.contains("purchases")) << ledger;
  ASSERT_EQ(ledger["purchases"].size(), 1u) << ledger;
  EXPECT_EQ(ledger["purchases"][0].at("sku"), "com.tindleblocks.minibundle");
}

}  // namespace
