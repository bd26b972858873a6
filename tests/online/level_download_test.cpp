// Level archives a file host should not have served: hostile names, entries out of order,
// archives that inflate far past their size. Served for real over the loopback; each must
// leave the installed levels whole, the version keys as the unpacking earned them, and
// nothing outside the level folder.
#include "online/online_fixture.h"

#include "board/kest_data_utils.h"
#include "engine/log.h"
#include "online/level_data_unpack.h"

namespace online_test {
namespace {

// The fixture's tests build a zip in memory, put it behind a local host, start the game, and
// compare the version keys, the level texts and the folder with what the unpacking should have
// earned. Further downloads in one test swap the served bytes and restart the game against the
// same host. The LevelArchiveUnpack tests call the unpacker directly, which lets them set their
// own limits and read its report.
class LevelDownloadTest : public OnlineFixture {
 protected:
  // Serves `items` as archive 7 of a config announcing it, and runs the start until done.
  void Download(const std::vector<engine::ZipItem>& items) { DownloadBytes(ZipBytes(items)); }
  void DownloadBytes(std::string bytes) {
    // The routes are set up once. The handler reads archive_ when a request comes in, so a later
    // call only has to change the bytes.
    if (!hostUp_) {
      StartHost();
      // The announced version 7 is above the 0 of a fresh install, so the game takes the archive
      // for newer and fetches it.
      ServeConfig(R"({"verdata":7,"minverdata":100,"numlevel":350,"link":")" + host.Url("/TindleSort/DataMap/7.zip") +
                  "\"}");
      host.Server().Get("/TindleSort/DataMap/7.zip", [this](const httplib::Request&, httplib::Response& res) {
        // The server runs its handlers on threads of its own, so the bytes are shared with the
        // test thread and both sides take the lock.
        std::lock_guard lock(archiveLock_);
        res.set_content(archive_, "application/zip");
      });
      hostUp_ = true;
    }
    {
      std::lock_guard lock(archiveLock_);
      archive_ = std::move(bytes);
    }
    if (app) RestartGame(); else StartGame();
    // A failed ASSERT in a helper leaves only the helper; the calling test goes on with its own
    // checks.
    ASSERT_TRUE(RunUntilConfigDone(5));
  }
  std::string Level(int n) const {
    // Asks the game's own lookup and not the file, so with no level downloaded it gives the
    // bundled text.
    return Kest_DataUtils::GetDataClientByFolder("Levels/Level_" + std::to_string(n), false);
  }

 private:
  bool hostUp_ = false;
  std::mutex archiveLock_;
  std::string archive_;
};

TEST_F(LevelDownloadTest, HostileNamesAreSkippedWithALogLineAndTheRestIsInstalled) {
  // The absolute path lies inside the harness's data folder, where a wrongly written file can be
  // looked for afterwards.
  const fs::path absolute = harness.DataDir() / "absolute.json";
  engine::LogCapture log;
  // Each extra entry breaks a different rule: climbing out from the top, climbing out from within
  // the level folder, an absolute path, backslashes, two files that do not belong to the levels,
  // and a dot segment.
  Download(LevelArchive({
      {"../outside.json", "x"},
      {"datagame/../../escape.json", "x"},
      {absolute.string(), "x"},
      {"datagame\\Levels\\Level_2.json", "x"},
      {"userdata.dat", "{}"},
      {"prefs.json", "{}"},
      {"datagame/Levels/./Level_3.json", "x"},
  }));
  EXPECT_EQ(VerFile(), 7) << "skipped entries do not fail the unpacking";
  EXPECT_EQ(Level(1), DownloadedLevel(1));
  // Levels 2 and 3 are missing from the list: a name with backslashes or a dot segment is dropped,
  // not tidied into a valid one.
  EXPECT_EQ(LevelFolderFiles(), (std::vector<std::string>{"datagame/Levels", "datagame/Levels/Level_1.json"}));
  EXPECT_TRUE(OutsideDataFolder().empty());
  EXPECT_FALSE(fs::exists(absolute));
  EXPECT_FALSE(fs::exists(DataFolder() / "userdata.dat.tmp")) << "the save is not the archive's";
  for (const char* name : {"../outside.json", "datagame/../../escape.json", "datagame\\Levels\\Level_2.json",
                           "userdata.dat", "prefs.json", "datagame/Levels/./Level_3.json"})
    EXPECT_TRUE(log.Contains(std::string("skipped the entry \"") + name)) << name << "\n" << log.Text();
}

TEST_F(LevelDownloadTest, FileEntriesBeforeTheirFolderFailOnAFreshInstallAndLeaveTheVersions) {
  engine::LogCapture log;
  // The file comes first and its folders last, so on a fresh install datagame/Levels does not
  // exist yet when the file entry is reached.
  Download({{"datagame/Levels/Level_1.json", DownloadedLevel(1)}, {"datagame/", ""}, {"datagame/Levels/", ""}});
  EXPECT_EQ(VerFile(), 0);
  EXPECT_EQ(MaxLevel(), 0);
  EXPECT_TRUE(LevelFolderFiles().empty()) << "nothing was written, not even a temporary file";
  EXPECT_TRUE(log.Contains("its folder entry must come first")) << log.Text();
  EXPECT_EQ(Level(1), Kest_DataUtils::GetDataClientByResources("Levels/Level_1"));
}

TEST_F(LevelDownloadTest, AnArchiveThatInflatesPastTheCapIsRefusedWhole) {
  engine::LogCapture log;
  // 5 << 20 is 5 * 1048576 = 5242880, the size the log line must name. A run of spaces compresses
  // to very little, so the archive is small to send and only its inflated size is over the cap.
  Download(LevelArchive({{"datagame/Levels/Level_2.json", std::string(size_t(5) << 20, ' ')}}));
  EXPECT_EQ(VerFile(), 0);
  // The acceptable level 1 of the same archive is not written either.
  EXPECT_TRUE(LevelFolderFiles().empty()) << "refused before anything was written";
  EXPECT_TRUE(log.Contains("\"datagame/Levels/Level_2.json\" inflates to 5242880 bytes")) << log.Text();
}

TEST_F(LevelDownloadTest, ADamagedArchiveKeepsTheLevelsOfAnEarlierOne) {
  Download(LevelArchive());
  ASSERT_EQ(VerFile(), 7);
  // With 7 stored, the announced 7 would not count as newer and the broken archive would not be
  // fetched.
  engine::Prefs::Get().SetInt(Config::KEY_VER_FILE, 6);  // as if 7 were newer again
  std::string broken = ZipBytes(LevelArchive({{"datagame/Levels/Level_4.json", DownloadedLevel(4)}}));
  // A zip keeps its directory at the end, so half of the bytes has lost the list of entries.
  broken.resize(broken.size() / 2);
  engine::LogCapture log;
  DownloadBytes(broken);
  EXPECT_TRUE(log.Contains("not a readable archive")) << log.Text();
  EXPECT_EQ(VerFile(), 6) << "the keys change only after a complete unpacking";
  EXPECT_EQ(Level(1), DownloadedLevel(1)) << "the files of the earlier archive stay";
}

// The caps and the order, without a host.
TEST(LevelArchiveUnpack, CapsOnTheWholeArchiveAndOnEntryCountNameWhatWasRefused) {
  testing_support::TempDir dir;
  engine::LogCapture log;
  UnpackLimits limits;
  // Room for level 1 and 100 bytes more: level 2 brings the extra to 60, level 3 to 120, so level
  // 3 is the entry named in the error.
  limits.maxArchiveBytes = DownloadedLevel(1).size() + 100;
  auto report = UnpackLevelArchive(
      ZipBytes(LevelArchive({{"datagame/Levels/Level_2.json", std::string(60, 'a')},
                             {"datagame/Levels/Level_3.json", std::string(60, 'b')}})),
      dir.Path(), limits);
  EXPECT_FALSE(report.ok);
  EXPECT_NE(report.error.find("reached at \"datagame/Levels/Level_3.json\""), std::string::npos) << report.error;
  EXPECT_FALSE(fs::exists(dir.Path() / "datagame"));

  // Fresh limits put the byte cap back to its default, so only the entry count can refuse. The
  // plain archive has two folder entries and one file, 3 against a limit of 2.
  limits = {};
  limits.maxEntries = 2;
  report = UnpackLevelArchive(ZipBytes(LevelArchive()), dir.Path(), limits);
  EXPECT_FALSE(report.ok);
  EXPECT_NE(report.error.find("3 entries, over the limit of 2"), std::string::npos) << report.error;
  EXPECT_TRUE(log.Contains("Unzip Data: stopped: refused the archive"));
}

TEST(LevelArchiveUnpack, ANewerFileReplacesTheOldOneWholeAndLeavesNoTemporaryFile) {
  testing_support::TempDir dir;
  auto first = UnpackLevelArchive(ZipBytes(LevelArchive({{"datagame/Levels/Level_2.json", "old two"}})), dir.Path());
  ASSERT_TRUE(first.ok) << first.error;
  // This archive has no folder entries at all; a file may come without them when its folder is
  // already on the disk.
  auto second = UnpackLevelArchive(ZipBytes({{"datagame/Levels/Level_2.json", "new two"}}), dir.Path());
  ASSERT_TRUE(second.ok) << second.error << " (the folder is there from the earlier run)";
  EXPECT_EQ(engine::ReadFile(dir.Path() / "datagame/Levels/Level_2.json"), "new two");
  EXPECT_EQ(engine::ReadFile(dir.Path() / "datagame/Levels/Level_1.json"), DownloadedLevel(1));
  int files = 0;
  // Counting every regular file finds a leftover temporary file whatever its name; levels 1 and 2
  // make the 2.
  for (auto& e : fs::recursive_directory_iterator(dir.Path())) files += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 2);
  // The report counts one run only: the second wrote one file, the first created datagame and
  // datagame/Levels.
  EXPECT_EQ(second.files, 1);
  EXPECT_EQ(first.folders, 2);
}

TEST(LevelArchiveUnpack, AFileInTheWayOfAFolderAndAFolderInTheWayOfAFileStopTheUnpacking) {
  testing_support::TempDir dir;
  fs::create_directories(dir.Path() / "datagame");
  // A plain file now has the name of the folder, so the folder entry cannot be created.
  engine::WriteFileAtomic(dir.Path() / "datagame" / "Levels", "a file", nullptr);
  auto report = UnpackLevelArchive(ZipBytes(LevelArchive()), dir.Path());
  EXPECT_FALSE(report.ok);
  EXPECT_NE(report.error.find("cannot create the folder"), std::string::npos) << report.error;

  testing_support::TempDir other;
  // create_directories makes Level_1.json itself a folder, which the level file of that name must
  // not replace.
  fs::create_directories(other.Path() / "datagame/Levels/Level_1.json");
  report = UnpackLevelArchive(ZipBytes(LevelArchive()), other.Path());
  EXPECT_FALSE(report.ok);
  EXPECT_NE(report.error.find("is a folder"), std::string::npos) << report.error;
}

}  // namespace
}  // namespace online_test
