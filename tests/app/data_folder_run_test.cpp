// The game program on its data folder: a second game or an import while a game holds the
// folder leaves it exactly as it was; a new player on a folder an earlier one used starts
// without the earlier stars, bests and replays, which are kept under backups/.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "data/data_folder_lock.h"
#include "engine/files.h"
#include "support/harness.h"
#include "support/run_program.h"

namespace fs = std::filesystem;

namespace {

const fs::path kGame = fs::path(TINDLE_BINARY_DIR) / "tindle";

using testing_support::ProgramRun;
using testing_support::RunProgram;

// Every file of the folder and its text.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  // Keyed by relative path, so two snapshots are equal only when the same files exist with the
  // same text. A file that cannot be read is entered as "?" and still counts as present.
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file()) files[fs::relative(e.path(), folder).string()] = engine::ReadFile(e.path()).value_or("?");
  return files;
}

// Each test gets its own scratch folder. The game's data lives in a subfolder, and scripts and
// exports are put beside it so that they never show up in a snapshot of the data.
class DataFolderRun : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(kGame)) GTEST_SKIP() << kGame << " is not built";
    data = dir.Path() / "data";
    fs::create_directory(data);
    ASSERT_TRUE(engine::WriteFileAtomic(data / "desktop_adverts.json", R"({"available": false})", nullptr));
    ASSERT_TRUE(engine::WriteFileAtomic(dir.Path() / "dump.txt", "dump\n", nullptr));
  }
  // The clock is fixed and the script holds a single dump, so a run that really starts leaves
  // something on stdout. The second-game check relies on that.
  ProgramRun Play() {
    return RunProgram(dir.Path(), {kGame.string(), "--headless", "--now", "1732579200", "--data-dir", data.string(),
                                   "--script", (dir.Path() / "dump.txt").string()});
  }
  ProgramRun Import(const fs::path& file) {
    return RunProgram(dir.Path(), {kGame.string(), "--data-dir", data.string(), "--import-save", file.string()});
  }
  testing_support::TempDir dir;
  fs::path data;
};

TEST_F(DataFolderRun, WhileAGameHoldsTheFolderNeitherASecondGameNorAnImportTouchesIt) {
  // The first run creates the save that the export below reads.
  ASSERT_EQ(Play().code, 0);
  ASSERT_TRUE(fs::exists(data / "userdata.dat"));
  const fs::path exported = dir.Path() / "export.json";
  {
    // This test stands in for the running game: it holds the folder as the game does.
    const data_folder::FolderLock game = data_folder::FolderLock::Take(data);
    // The lock lives until the closing brace of this block, and the runs after the block depend on
    // its release there.
    ASSERT_TRUE(game.Held()) << game.error();
    // Taken after the lock, so anything that locking leaves in the folder is on both sides of the
    // comparisons.
    const auto before = Snapshot(data);
    // The export supplies a sound file for the import. The same file is accepted once the lock is
    // gone, so its contents cannot be the reason for the refusal.
    const ProgramRun exportRun =
        RunProgram(dir.Path(), {kGame.string(), "--data-dir", data.string(), "--export-save", exported.string()});
    ASSERT_EQ(exportRun.code, 0) << exportRun.err << " (an export only reads: a game may play on)";
    // The lock was taken inside the test, so the process named in the message must be this one.
    const std::string holder = "(process " + std::to_string(::getpid()) + ") is using the data folder " + data.string();

    const ProgramRun import = Import(exported);
    EXPECT_EQ(import.code, 2) << import.err;
    EXPECT_NE(import.err.find("import refused: another Tindle Sort! " + holder), std::string::npos) << import.err;
    EXPECT_NE(import.err.find("nothing was changed"), std::string::npos) << import.err;
    EXPECT_EQ(Snapshot(data), before) << "no backup, no file replaced";

    const ProgramRun second = Play();
    EXPECT_EQ(second.code, 2) << second.err;
    EXPECT_NE(second.err.find(holder), std::string::npos) << second.err;
    // An empty stdout shows that the dump script was never reached.
    EXPECT_TRUE(second.out.empty()) << "it never started: " << second.out;
    EXPECT_EQ(Snapshot(data), before) << "the save was not written";
  }
  // Let go, both go ahead: it was the lock that stopped them.
  const ProgramRun import = Import(exported);
  EXPECT_EQ(import.code, 0) << import.err;
  EXPECT_EQ(Play().code, 0);
}

TEST_F(DataFolderRun, ANewPlayerDoesNotInheritTheStatsAndReplaysOfAnEarlierOne) {
  const std::string stats =
      R"({"format": "tindle-level-stats", "version": 1, "levels": {"1": {"moves": 9, "stars": 3}}})";
  const std::string days = R"({"format": "tindle-daily-results", "version": 1, "days": {}})";
  // The earlier player's files are laid down without a userdata.dat; its absence is what makes the
  // next run a new player's.
  ASSERT_TRUE(engine::WriteFileAtomic(data / "daily_results.json", days, nullptr));
  const std::string replay = "# Level_1 won in 9 moves\n0>1\n";
  ASSERT_TRUE(engine::WriteFileAtomic(data / "level_stats.json", stats, nullptr));
  fs::create_directory(data / "replays");
  ASSERT_TRUE(engine::WriteFileAtomic(data / "replays" / "Level_1.txt", replay, nullptr));

  const ProgramRun first = Play();
  ASSERT_EQ(first.code, 0) << first.err;
  EXPECT_NE(first.err.find("New player"), std::string::npos) << "logged: " << first.err;
  EXPECT_FALSE(fs::exists(data / "level_stats.json"));
  EXPECT_FALSE(fs::exists(data / "daily_results.json")) << "nor the daily streak";
  EXPECT_FALSE(fs::exists(data / "replays"));
  std::vector<fs::path> backups;
  for (const auto& e : fs::directory_iterator(data / "backups")) backups.push_back(e.path());
  // Exactly one backup folder, so the stats, the daily results and the replays must all have gone
  // into the same one.
  ASSERT_EQ(backups.size(), 1u);
  // rfind with position 0 can match only at the start, which makes this a prefix test.
  EXPECT_EQ(backups[0].filename().string().rfind("new-player-", 0), 0u) << backups[0];
  // ReadFile gives an optional, so a missing backup compares unequal and fails the check instead
  // of throwing.
  EXPECT_EQ(engine::ReadFile(backups[0] / "level_stats.json"), stats);
  EXPECT_EQ(engine::ReadFile(backups[0] / "daily_results.json"), days);
  EXPECT_EQ(engine::ReadFile(backups[0] / "replays" / "Level_1.txt"), replay);
  EXPECT_NE(first.err.find(backups[0].string()), std::string::npos) << "the log says where: " << first.err;

  // This player's own stats, with their save there, stay theirs.
  ASSERT_TRUE(fs::exists(data / "userdata.dat"));
  // The same stats file as before, but now beside a save: the second run must keep it.
  ASSERT_TRUE(engine::WriteFileAtomic(data / "level_stats.json", stats, nullptr));
  const ProgramRun again = Play();
  ASSERT_EQ(again.code, 0) << again.err;
  EXPECT_EQ(engine::ReadFile(data / "level_stats.json"), stats);
  // Still the one backup of the first run; a second would mean the player had been taken for a new
  // one again.
  EXPECT_EQ(std::distance(fs::directory_iterator(data / "backups"), fs::directory_iterator{}), 1);
}

}  // namespace
