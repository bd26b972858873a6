// Level archives a file host should not have served: hostile names, entries out of order,
// archives that inflate far past their size. Served for real over the loopback; each must
// leave the installed levels whole, the version keys as the unpacking earned them, and
// nothing outside the level folder.
#include "online/online_fixture.h"

#include "board/kest_data_utils.h"
#include "engine/log.h"
#include "online/level_data_unpack.h"
#include "online/level_folder_swap.h"

#include <sys/stat.h>

#include <map>

namespace online_test {
namespace {

class LevelDownloadTest : public OnlineFixture {
 protected:
  // Serves `items` as archive 7 of a config announcing it, and runs the start until done.
  void Download(const std::vector<engine::ZipItem>& items) { DownloadBytes(ZipBytes(items)); }
  void DownloadBytes(std::string bytes) { Offer(R"({"verdata":7,"minverdata":100,"numlevel":350)", std::move(bytes)); }
  // Serves a config whose text starts with `configHead` (the link to the archive is added)
  // and `bytes` as its archive, and runs a start of the game until its online work is done.
  void Offer(const std::string& configHead, std::string bytes) {
    if (!hostUp_) {
      StartHost();
      host.Server().Get(kConfigPath, [this](const httplib::Request&, httplib::Response& res) {
        std::lock_guard lock(lock_);
        res.set_content(config_, "application/json");
      });
      host.Server().Get(R"(/TindleSort/DataMap/\d+\.zip)", [this](const httplib::Request&, httplib::Response& res) {
        std::lock_guard lock(lock_);
        res.set_content(archive_, "application/zip");
      });
      hostUp_ = true;
    }
    {
      std::lock_guard lock(lock_);
      config_ = configHead + R"(,"link":")" + host.Url("/TindleSort/DataMap/1.zip") + "\"}";
      archive_ = std::move(bytes);
    }
    if (app) RestartGame(); else StartGame();
    // The 2 s before the fetch pass on the virtual clock at once; then the fetch runs in real time.
    harness.RunFor(MyApp::kConfigWaitSeconds + 0.1);
    ASSERT_TRUE(RunUntilConfigDone(5));
  }
  std::string Level(int n) const {
    return Kest_DataUtils::GetDataClientByFolder("Levels/Level_" + std::to_string(n), false);
  }
  std::string BuiltIn(int n) const {
    return Kest_DataUtils::GetDataClientByResources("Levels/Level_" + std::to_string(n));
  }
  // Every path under the data folder but the save store's, with the text of each file.
  std::map<std::string, std::string> DataFolderNow() const {
    std::map<std::string, std::string> out;
    for (auto& e : fs::recursive_directory_iterator(DataFolder())) {
      const std::string rel = fs::relative(e.path(), DataFolder()).string();
      if (rel.rfind(kLevelFolderName, 0) != 0) continue;
      out[rel] = e.is_regular_file() ? engine::ReadFile(e.path()).value_or("?") : "<folder>";
    }
    return out;
  }

 private:
  bool hostUp_ = false;
  std::mutex lock_;
  std::string config_, archive_;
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

// What tools write by default: no folder entries at all, or a folder entry after its files.
TEST_F(LevelDownloadTest, ArchivesWithoutFolderEntriesOrWithThemLateInstallWithTheirFoldersMade) {
  const uint32_t kPlainFile = S_IFREG | 0644;
  Download({{"datagame/Levels/Level_1.json", DownloadedLevel(1), kPlainFile},
            {"datagame/Levels/Level_12.json", DownloadedLevel(12), kPlainFile}});
  EXPECT_EQ(VerFile(), 7);
  EXPECT_EQ(MaxLevel(), 350);
  EXPECT_EQ(Level(12), DownloadedLevel(12));
  EXPECT_EQ(LevelFolderFiles(), (std::vector<std::string>{"datagame/Levels", "datagame/Levels/Level_1.json",
                                                          "datagame/Levels/Level_12.json"}));

  Offer(R"({"verdata":8,"minverdata":100,"numlevel":351)",
        ZipBytes({{"datagame/Levels/Level_2.json", DownloadedLevel(2)}, {"datagame/", ""}, {"datagame/Levels/", ""}}));
  EXPECT_EQ(VerFile(), 8);
  EXPECT_EQ(Level(2), DownloadedLevel(2));
  EXPECT_EQ(Level(12), DownloadedLevel(12)) << "files of the earlier archive stay";
  EXPECT_EQ(fs::directory_iterator(DataFolder() / "datagame").operator*().path().filename(), "Levels");
  EXPECT_FALSE(fs::exists(DataFolder() / kStagingFolderName));
  EXPECT_FALSE(fs::exists(DataFolder() / kPreviousFolderName));
}

// Archives that a valid transfer can carry but the game must not install: each is refused
// whole, with a log line naming the entry, after an earlier archive was installed; the
// level folder stays as that one left it, the version stays 7, and level 12 plays as built in.
TEST_F(LevelDownloadTest, AnArchiveWithOneBadEntryIsRefusedWholeAndTheInstalledLevelsStay) {
  Download(LevelArchive());
  ASSERT_EQ(VerFile(), 7);
  const auto installed = DataFolderNow();
  const std::string level12 = DownloadedLevel(12);
  std::string capacity99 = level12, colour40 = level12;
  const std::string capacity4 = "\"maxBallCapacity\":4";
  capacity99.replace(capacity99.find(capacity4), capacity4.size(), "\"maxBallCapacity\":99");
  colour40.replace(colour40.find("[1,1,1,1]"), 9, "[1,1,1,40]");
  struct Case {
    const char* what;
    engine::ZipItem bad;
    const char* logged;  // in the refusal, after the entry's name
  };
  const Case cases[] = {
      {"capacity 99", {"datagame/Levels/Level_12.json", capacity99}, "maxBallCapacity 99 is outside 1..16"},
      {"colour 40", {"datagame/Levels/Level_12.json", colour40}, "has colour id 40"},
      {"an open brace", {"datagame/Levels/Level_12.json", "{"}, "is not a level file"},
      {"deep nesting", {"datagame/Levels/Level_12.json", std::string(100000, '[')}, "is not a level file"},
      {"a symlink", {"datagame/Levels/Level_12.json", "../../userdata.dat", S_IFLNK | 0777}, "a symbolic link"},
      {"a fifo", {"datagame/Levels/Level_13.json", "", S_IFIFO | 0644}, "a device, pipe or socket"},
      {"a folder at a level", {"datagame/Levels/Level_12.json/", ""}, "a folder where the level file"},
      {"a file below a level", {"datagame/Levels/Level_12.json/x", "x"}, "a folder where the level file"},
      {"a level spelt otherwise", {"datagame/Levels/Level_12.JSON", "{"}, "is not a level file"},
      {"a file and a folder", {"datagame/Levels", "x"}, "is both a file and a folder"},
  };
  for (const Case& c : cases) {
    engine::LogCapture log;
    Offer(R"({"verdata":8,"minverdata":100,"numlevel":360)",
          ZipBytes({{"datagame/Levels/Level_2.json", DownloadedLevel(2)}, c.bad}));
    EXPECT_EQ(VerFile(), 7) << c.what;
    EXPECT_EQ(MaxLevel(), 350) << c.what;
    EXPECT_EQ(DataFolderNow(), installed) << c.what << ": nothing of the archive was installed";
    EXPECT_EQ(Level(12), BuiltIn(12)) << c.what;
    EXPECT_TRUE(log.Contains("refused the archive: entry \"" + c.bad.name + "\"")) << c.what << "\n" << log.Text();
    EXPECT_TRUE(log.Contains(c.logged)) << c.what << "\n" << log.Text();
    EXPECT_TRUE(log.Contains("level data 8 was not installed")) << c.what;
  }
  EXPECT_FALSE(BuiltIn(12).empty());
  EXPECT_GE(host.Count("/TindleSort/DataMap/1.zip"), int(std::size(cases)) + 1) << "each start asked again";

  Offer(R"({"verdata":8,"minverdata":100,"numlevel":360)",
        ZipBytes(LevelArchive({{"datagame/Levels/Level_12.json", level12}})));
  EXPECT_EQ(VerFile(), 8) << "the same version installs once it comes whole";
  EXPECT_EQ(Level(12), level12);
}

// Version numbers the game cannot hold leave the installed version and levels as they are
// and fetch no archive; a sound version 8 then installs as usual.
TEST_F(LevelDownloadTest, VersionsOutsideTheWholeNumbersOfThirtyOneBitsAreRefusedWithALogLine) {
  const char* const kBad[] = {
      R"({"verdata":9223372036854775808,"minverdata":100)", R"({"verdata":2147483648,"minverdata":100)",
      R"({"verdata":7.5,"minverdata":100)",                 R"({"verdata":-8,"minverdata":100)",
      R"({"verdata":"8","minverdata":100)",                 R"({"verdata":true,"minverdata":100)",
      R"({"verdata":8,"minverdata":1e300)",                 R"({"verdata":8,"minverdata":100,"minver":-1)",
      R"({"verdata":8,"minverdata":100,"numlevel":1e10)",
  };
  for (const char* config : kBad) {
    engine::LogCapture log;
    Offer(config, ZipBytes(LevelArchive()));
    EXPECT_EQ(VerFile(), 0) << config;
    EXPECT_TRUE(log.Contains("not a whole number from 0 to 2147483647")) << config << "\n" << log.Text();
  }
  EXPECT_EQ(host.Count("/TindleSort/DataMap/1.zip"), 0);
  EXPECT_TRUE(LevelFolderFiles().empty());

  Offer(R"({"verdata":8.0,"minverdata":100,"numlevel":400)", ZipBytes(LevelArchive()));
  EXPECT_EQ(VerFile(), 8);
  EXPECT_EQ(MaxLevel(), 400);
  EXPECT_EQ(Level(1), DownloadedLevel(1));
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
  auto first = UnpackLevelArchive(ZipBytes(LevelArchive({{"datagame/Levels/Level_2.json", DownloadedLevel(2)}})), dir.Path());
  ASSERT_TRUE(first.ok) << first.error;
  auto second = UnpackLevelArchive(ZipBytes({{"datagame/Levels/Level_2.json", DownloadedLevel(22)}}), dir.Path());
  ASSERT_TRUE(second.ok) << second.error;
  EXPECT_EQ(engine::ReadFile(dir.Path() / "datagame/Levels/Level_2.json"), DownloadedLevel(22));
  EXPECT_EQ(engine::ReadFile(dir.Path() / "datagame/Levels/Level_1.json"), DownloadedLevel(1));
  int files = 0;
  for (auto& e : fs::recursive_directory_iterator(dir.Path())) files += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 2);
  EXPECT_EQ(second.files, 1);
  EXPECT_EQ(first.folders, 2);
}

TEST(LevelArchiveUnpack, AFileInTheWayOfAFolderAndAFolderInTheWayOfAFileStopTheUnpacking) {
  testing_support::TempDir dir;
  fs::create_directories(dir.Path() / "datagame");
  engine::WriteFileAtomic(dir.Path() / "datagame" / "Levels", "a file", nullptr);
  auto report = UnpackLevelArchive(ZipBytes(LevelArchive()), dir.Path());
  EXPECT_FALSE(report.ok);
  EXPECT_NE(report.error.find("cannot create the folder"), std::string::npos) << report.error;
  EXPECT_EQ(engine::ReadFile(dir.Path() / "datagame" / "Levels"), "a file");
  EXPECT_FALSE(fs::exists(dir.Path() / kStagingFolderName));

  testing_support::TempDir other;
  fs::create_directories(other.Path() / "datagame/Levels/Level_1.json");
  report = UnpackLevelArchive(ZipBytes(LevelArchive()), other.Path());
  EXPECT_FALSE(report.ok);
  EXPECT_NE(report.error.find("is a folder"), std::string::npos) << report.error;
  EXPECT_TRUE(fs::is_directory(other.Path() / "datagame/Levels/Level_1.json"));
}

// A run killed at any point of an install: the next start finds the old levels or the new
// ones whole, and nothing of the install lying about.
TEST(LevelFolderRecovery, EveryMomentOfAnInstallRecoversToOneWholeLevelFolder) {
  struct Case {
    const char* moment;
    bool levels, staging, previous;
    const char* expected;  // the text of the level file afterwards
  };
  const Case cases[] = {
      {"while the new folder was built", true, true, false, "old"},
      {"between the two renames", false, true, true, "old"},
      {"before the replaced folder was removed", true, false, true, "new"},
      {"a fresh install between the renames", false, true, false, nullptr},
  };
  for (const Case& c : cases) {
    testing_support::TempDir dir;
    auto put = [&](const char* folder, const char* text) {
      fs::create_directories(dir.Path() / folder / "Levels");
      ASSERT_TRUE(engine::WriteFileAtomic(dir.Path() / folder / "Levels/Level_1.json", text, nullptr));
    };
    if (c.levels) put(kLevelFolderName, c.previous ? "new" : "old");
    if (c.staging) put(kStagingFolderName, "new");
    if (c.previous) put(kPreviousFolderName, "old");
    engine::LogCapture log;
    RecoverLevelFolder(dir.Path());
    const fs::path level = dir.Path() / kLevelFolderName / "Levels/Level_1.json";
    if (c.expected) EXPECT_EQ(engine::ReadFile(level), c.expected) << c.moment;
    else EXPECT_FALSE(fs::exists(level)) << c.moment;
    EXPECT_FALSE(fs::exists(dir.Path() / kStagingFolderName)) << c.moment;
    EXPECT_FALSE(fs::exists(dir.Path() / kPreviousFolderName)) << c.moment;
    EXPECT_TRUE(log.Contains("Level data: ")) << c.moment;
  }
}

}  // namespace
}  // namespace online_test
