// Save export and import: a round trip carries the save byte for byte with the settings and
// the stats, the replays before it going with the backup; every damaged or foreign file is refused with nothing changed; an import that
// fails part-way puts back what it had already replaced.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/app.h"
#include "data/level_stats.h"
#include "data/save_transfer.h"
#include "engine/files.h"
#include "support/harness.h"

namespace {

namespace fs = std::filesystem;
using save_transfer::ImportResult;

// Each test fills throwaway data folders, runs an export or an import on them, and compares what
// is on disk before and after. An export gathers the data of one folder into a single JSON file
// under `files`, and an import applies that file to `to`. Snapshots are taken once the folder is
// filled and before the import runs, because they are the yardstick for both a kept backup and an
// untouched folder. The transfer code is reached at three levels: direct calls, the Run functions
// with their exit codes, and the game's own command line.
const std::string kSave =
    "{\n\"DataUser\":{\"mGold\":140,\"mLives\":1,\"mLivesInfinity\":0,\"mNextTimeAddLive\":0,\"mNumBoosterBack\":2,"
    "\"mNumBoosterHidden\":0,\"mNumBoosterKey\":1,\"mLevel\":23,\"mTimeLogin\":1732579200,\"mDayLogin\":0,"
    "\"mDayLoginAccumulate\":0,\"mDataIap\":\"0=0=0=0=0\",\"mSttDayAccumulate\":\"0=0=0=0\",\"mSttDayLogin\":"
    "\"0=0=0=0=0=0=0\",\"mMocs\":\"8=15=22=30\",\"loseStrike\":0,\"mBoughtLive\":0,\"mDayReturn\":0,\"winStreak\":3},\n"
    "\"DataTutorial\":{\"mTutorialProgress\":\"0=1=1=1=0=0=0=0=0=0=0\"}}";

class Transfer : public ::testing::Test {
 protected:
  // A player's folder: the save, a few settings and two levels' stats.
  static void Fill(const fs::path& folder, const std::string& save, int32_t statsLevel) {
    // A fatal assertion here leaves only Fill, not the test that called it, so the test goes on
    // with a half-filled folder.
    ASSERT_TRUE(engine::WriteFileAtomic(folder / "userdata.dat", save, nullptr));
    ASSERT_TRUE(engine::WriteFileAtomic(folder / "prefs.json", R"({"mStatusSfx": 0, "lang": "vi", "volume": 0.5})", nullptr));
    LevelStats stats(folder / "level_stats.json");
    // Two neighbouring levels are recorded: Fill with 12 gives level 12 with 31 moves and level 13
    // with 12.
    stats.Record(statsLevel, 31, 2);
    stats.Record(statsLevel + 1, 12, 3);
  }
  // A file that can't be read becomes a marker text, so a snapshot also shows a file that has
  // vanished.
  static std::string Read(const fs::path& file) { return engine::ReadFile(file).value_or("<none>"); }
  // Every file of the player's data, to compare a folder before and after.
  static std::vector<std::string> Snapshot(const fs::path& folder) {
    return {Read(folder / "userdata.dat"), Read(folder / "prefs.json"), Read(folder / "level_stats.json")};
  }
  // Counts regular files directly in the folder and does not descend, so whatever lies under
  // "backups" leaves the number unchanged.
  static size_t FilesIn(const fs::path& folder) {
    size_t n = 0;
    for (const auto& e : fs::directory_iterator(folder)) n += e.is_regular_file() ? 1 : 0;
    return n;
  }

  testing_support::TempDir from, to, files;
};

TEST_F(Transfer, ARoundTripCarriesTheSaveByteForByteWithSettingsAndStats) {
  Fill(from.Path(), kSave, 12);
  // The target gets another save and levels 40 and 41, which share nothing with the source's 12
  // and 13, so old data can be told from new.
  Fill(to.Path(), "{\n\"DataUser\":{\"mLevel\":2},\n\"DataTutorial\":{}}", 40);
  fs::create_directories(to.Path() / "replays");
  ASSERT_TRUE(engine::WriteFileAtomic(to.Path() / "replays" / "Level_40.txt", "0>2\n1>0\n", nullptr));
  const fs::path file = files.Path() / "backup.json";
  ASSERT_EQ(save_transfer::RunExport(from.Path(), file, std::cout, std::cerr), 0);
  const auto exported = nlohmann::json::parse(Read(file));
  EXPECT_EQ(exported["format"], "tindle-save-export");
  EXPECT_EQ(exported["version"], 1);

  // Must be taken before the import, since it is later compared with the backup.
  const std::vector<std::string> before = Snapshot(to.Path());
  const save_transfer::ImportOutcome o = save_transfer::Import(to.Path(), file);
  ASSERT_EQ(o.result, ImportResult::Imported) << o.message;
  EXPECT_EQ(Read(to.Path() / "userdata.dat"), kSave) << "the save keeps its exact format";
  // Settings are compared as parsed JSON, so key order and spacing may differ; only the save is
  // held to its exact bytes.
  EXPECT_EQ(nlohmann::json::parse(Read(to.Path() / "prefs.json")), nlohmann::json::parse(Read(from.Path() / "prefs.json")));
  LevelStats stats(to.Path() / "level_stats.json");
  // Levels 12 and 13 alone; a merge with 40 and 41 would give four.
  EXPECT_EQ(stats.Results().size(), 2u);
  EXPECT_EQ(stats.Result(12)->moves, 31);
  EXPECT_FALSE(stats.Result(40)) << "the stats are replaced, not merged";

  // The data before the import is kept, file for file, where the message says.
  EXPECT_NE(o.message.find(o.backup.string()), std::string::npos);
  EXPECT_EQ(o.backup.parent_path(), to.Path() / "backups");
  // This works because the backup folder keeps the same file names as the data folder.
  EXPECT_EQ(Snapshot(o.backup), before);
  // The games kept were the player's before: they go with that player's backup.
  EXPECT_FALSE(fs::exists(to.Path() / "replays"));
  EXPECT_EQ(Read(o.backup / "replays" / "Level_40.txt"), "0>2\n1>0\n");
  EXPECT_NE(o.message.find("replays moved there"), std::string::npos) << o.message;
}

TEST_F(Transfer, ADamagedOrForeignFileIsRefusedWithNothingChanged) {
  Fill(to.Path(), kSave, 5);
  // Dumping the text as a JSON string adds the quotes and escapes, so it can be pasted straight in
  // as the value of "save".
  const std::string save = nlohmann::json(kSave).dump();
  // Has no braces of its own; each case that uses it adds them along with the part under test.
  const std::string head = R"("format":"tindle-save-export","version":1)";
  // The cases with bad settings or stats carry a good save, so only the bad part can cause the
  // refusal. The cut-short case is the first 40 characters of a raw save, which leaves its braces
  // open and fails as JSON.
  const struct {
    const char* what;
    std::string text;
    const char* says;
  } cases[] = {
      {"not JSON", "{\"format\": \"tindle-save-exp", "not a JSON file"},
      {"cut short", Read(to.Path() / "userdata.dat").substr(0, 40), "not a JSON file"},
      {"another program's file", R"({"format":"other-game","version":1,"save":)" + save + "}", "not a Tindle Sort! save export"},
      {"a JSON array", "[1,2]", "not a Tindle Sort! save export"},
      {"a later version", R"({"format":"tindle-save-export","version":2,"save":)" + save + "}", "version 2"},
      {"no save", "{" + head + "}", "holds no save"},
      {"a save that is not a save", "{" + head + R"(,"save":"{\"DataUser\":")" + "}", "save is damaged"},
      {"a save with no player", "{" + head + R"(,"save":"{\"Other\":{}}")" + "}", "no player"},
      {"a setting of another kind", "{" + head + ",\"save\":" + save + R"(,"prefs":{"lang":[1]}})", "\"lang\""},
      {"damaged stats", "{" + head + ",\"save\":" + save + R"(,"stats":{"format":"tindle-level-stats","version":1,"levels":{"1":{"moves":"x","stars":1}}}})",
       "stats are damaged"},
  };
  // One snapshot serves all cases, as none of them may change the folder.
  const std::vector<std::string> before = Snapshot(to.Path());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = files.Path() / "in.json";
    // Asserted before the capture starts, so a failure here can't leave stderr captured.
    ASSERT_TRUE(engine::WriteFileAtomic(file, c.text, nullptr));
    testing::internal::CaptureStderr();
    // A refusal is exit code 2, and its reason goes to the error stream.
    EXPECT_EQ(save_transfer::RunImport(to.Path(), file, std::cout, std::cerr), 2);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    EXPECT_NE(err.find("nothing was changed"), std::string::npos) << err;
    EXPECT_EQ(Snapshot(to.Path()), before);
    EXPECT_FALSE(fs::exists(to.Path() / "backups")) << "a refused file is refused before any backup";
  }
  // A missing file is a refusal as well, not a failed import.
  EXPECT_EQ(save_transfer::Import(to.Path(), files.Path() / "missing.json").result, ImportResult::Refused);
}

TEST_F(Transfer, AnImportStoppedPartWayPutsBackWhatItReplaced) {
  Fill(from.Path(), kSave, 12);
  const fs::path file = files.Path() / "backup.json";
  std::string why;
  ASSERT_TRUE(save_transfer::Export(from.Path(), file, &why)) << why;
  Fill(to.Path(), "{\n\"DataUser\":{\"mLevel\":2},\n\"DataTutorial\":{}}", 40);
  const std::vector<std::string> before = Snapshot(to.Path());
  const size_t filesBefore = FilesIn(to.Path());
  // Each pass lets failAt commits through and fails the next: with 2, two files are already
  // replaced and have to be restored. The passes share one folder, so each relies on the one
  // before having put everything back.
  for (int failAt = 0; failAt < 3; ++failAt) {
    SCOPED_TRACE(failAt);
    int step = 0;
    auto commit = [&](engine::AtomicFileWriter& w, std::string* error) {
      // True once per pass, so a commit made after the failed one goes through again.
      if (step++ == failAt) {
        *error = "the disk is full";
        // Returns without committing the writer, so its temporary file still has to be cleaned up.
        return false;
      }
      return w.Commit(error);
    };
    const save_transfer::ImportOutcome o = save_transfer::Import(to.Path(), file, commit);
    EXPECT_EQ(o.result, ImportResult::Failed);
    EXPECT_NE(o.message.find("put back as it was"), std::string::npos) << o.message;
    EXPECT_EQ(Snapshot(to.Path()), before) << "the save, settings and stats are all as before";
    // The snapshot reads three known names and would miss a stray file; the count catches it.
    EXPECT_EQ(FilesIn(to.Path()), filesBefore) << "no temporary file is left behind";
  }
}

TEST_F(Transfer, TheGameTakesTheFlagsAndSaysWhyItRefuses) {
  Fill(to.Path(), kSave, 5);
  const fs::path file = files.Path() / "out.json";
  // Named strings keep the c_str() pointers valid for both runs.
  const std::string dir = to.Path().string(), out = file.string();
  {
    const char* argv[] = {"tindle", "--data-dir", dir.c_str(), "--export-save", out.c_str()};
    EXPECT_EQ(RunApp(5, const_cast<char**>(argv)), 0);
  }
  // Overwrites the good export at the same path, so the second run meets a foreign file.
  ASSERT_TRUE(engine::WriteFileAtomic(file, "{\"format\":\"elsewhere\"}", nullptr));
  const std::vector<std::string> before = Snapshot(to.Path());
  testing::internal::CaptureStderr();
  const char* argv[] = {"tindle", "--data-dir", dir.c_str(), "--import-save", out.c_str()};
  EXPECT_EQ(RunApp(5, const_cast<char**>(argv)), 2);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("import refused"), std::string::npos);
  EXPECT_EQ(Snapshot(to.Path()), before);
}

}  // namespace
