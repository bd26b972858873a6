// The game program against a file host of this test on the loopback, start after start on
// one data folder, as a player's copy meets a host that serves a bad config, then a bad
// archive, then a sound one: the first level plays its built-in board until the sound one
// is installed, and only that one records its version.
#include <nlohmann/json.hpp>

#include "engine/resources.h"
#include "online/level_data_unpack.h"
#include "online/online_fixture.h"
#include "support/run_program.h"

namespace online_test {
namespace {

const fs::path kGame = fs::path(TINDLE_BINARY_DIR) / "tindle";

class LevelDownloadProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(kGame)) GTEST_SKIP() << kGame << " is not built";
    fs::create_directory(data);
    ASSERT_TRUE(engine::WriteFileAtomic(data / "desktop_adverts.json", R"({"available": false})", nullptr));
    // Past the policy popup of the first start, then long enough on the virtual clock for
    // the loopback fetch.
    ASSERT_TRUE(engine::WriteFileAtomic(dir.Path() / "first.txt", "wait 2\nbutton btnAccept\nwait 60\ndump\n", nullptr));
    ASSERT_TRUE(engine::WriteFileAtomic(dir.Path() / "play.txt", "wait 62\ndump\n", nullptr));
    host.Server().Get(kConfigPath, [this](const httplib::Request&, httplib::Response& res) {
      std::lock_guard lock(mutex);
      res.set_content(config, "application/json");
    });
    host.Server().Get("/TindleSort/DataMap/8.zip", [this](const httplib::Request&, httplib::Response& res) {
      std::lock_guard lock(mutex);
      res.set_content(archive, "application/zip");
    });
    host.Start();
  }
  void Serve(const std::string& verdata, std::string bytes) {
    std::lock_guard lock(mutex);
    config = R"({"minver":100,"minverdata":100,"numlevel":350,"verdata":)" + verdata + R"(,"link":")" +
             host.Url("/TindleSort/DataMap/8.zip") + "\"}";
    archive = std::move(bytes);
  }
  // One start of the game; the board of the level it plays.
  nlohmann::json Play(testing_support::ProgramRun* run) {
    *run = testing_support::RunProgram(dir.Path(), {kGame.string(), "--headless", "--now", "1732579200", "--data-dir",
                                                    data.string(), "--config-url", host.Url(kConfigPath), "--script",
                                                    (dir.Path() / (started_ ? "play.txt" : "first.txt")).string()});
    started_ = true;
    EXPECT_EQ(run->code, 0) << run->err;
    auto dump = nlohmann::json::parse(run->out, nullptr, false);
    return dump.is_object() ? dump["board"] : nlohmann::json();
  }
  static std::vector<int> Capacities(const nlohmann::json& board) {
    std::vector<int> out;
    if (board.is_object())
      for (const auto& t : board["tubes"]) out.push_back(t["capacity"].get<int>());
    return out;
  }
  int StoredVersion() const {
    auto prefs = nlohmann::json::parse(engine::ReadFile(data / "prefs.json").value_or("{}"), nullptr, false);
    return prefs.is_object() ? prefs.value("key_ver_data_x", 0) : -1;
  }

  testing_support::TempDir dir;
  fs::path data = dir.Path() / "data";
  LoopbackHost host;
  std::mutex mutex;
  std::string config, archive;

 private:
  bool started_ = false;
};

// The built-in first level with every stack one block taller.
std::string TallerFirstLevel(int capacity) {
  auto level = nlohmann::json::parse(engine::Resources::Load("datagame/Levels/Level_1").value_or("{}"));
  for (auto& t : level["tubes"]) t["maxBallCapacity"] = capacity;
  return level.dump();
}

TEST_F(LevelDownloadProgram, AHugeVersionAndABadArchiveAreRefusedAndASoundPackOfVersionEightThenInstalls) {
  const std::vector<int> builtIn = {4, 4, 4};
  testing_support::ProgramRun run;

  Serve("9223372036854775808", ZipBytes({{"datagame/Levels/Level_1.json", TallerFirstLevel(5)}}));
  EXPECT_EQ(Capacities(Play(&run)), builtIn);
  EXPECT_NE(run.err.find("\"verdata\" is 9223372036854775808, not a whole number"), std::string::npos) << run.err;
  EXPECT_EQ(host.Count("/TindleSort/DataMap/8.zip"), 0);
  EXPECT_EQ(StoredVersion(), 0);

  Serve("8", ZipBytes({{"datagame/Levels/Level_2.json", TallerFirstLevel(5)},
                       {"datagame/Levels/Level_1.json", TallerFirstLevel(99)}}));
  EXPECT_EQ(Capacities(Play(&run)), builtIn);
  EXPECT_NE(run.err.find("refused the archive: entry \"datagame/Levels/Level_1.json\""), std::string::npos) << run.err;
  EXPECT_EQ(StoredVersion(), 0);
  EXPECT_FALSE(fs::exists(data / kLevelFolderName));

  // No folder entries, as most tools write an archive.
  Serve("8", ZipBytes({{"datagame/Levels/Level_1.json", TallerFirstLevel(5)}}));
  Play(&run);
  EXPECT_NE(run.err.find("level data 8 installed"), std::string::npos) << run.err;
  EXPECT_EQ(StoredVersion(), 8);
  EXPECT_EQ(Capacities(Play(&run)), (std::vector<int>{5, 5, 5})) << "the next start plays the downloaded level";
  EXPECT_EQ(host.Count("/TindleSort/DataMap/8.zip"), 2) << "8 is not fetched again once installed";
}

}  // namespace
}  // namespace online_test
