// The preference store on disk: values across a reopen, damaged files, and the atomic flush
// under a writer that is killed at random moments.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "engine/behaviour.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/prefs.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Exercises the preference store against real files, mostly by writing with one Prefs object and
// reading with a fresh one, so that only what reached the disk counts. Each test works in its own
// temporary folder, which is removed when the test ends. Some cases plant damaged or leftover
// files before opening the store, and one kills a forked writer. The later cases go through
// Prefs::Get(), whose store depends on the data folder and on the engine that is running, so they
// reset the data folder before they end.
class TempFolder {
 public:
  // The process id keeps parallel test runs apart, and the counter separates two folders within
  // one test. Anything left by an earlier process with the same id is cleared first.
  TempFolder() {
    static int n = 0;
    path_ = fs::temp_directory_path() / ("tindle-prefs-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempFolder() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }
  fs::path operator/(const std::string& name) const { return path_ / name; }

 private:
  fs::path path_;
};

// The stream is a temporary, so it is flushed and closed when the statement ends and the next line
// can already read the file.
void WriteText(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

// Directory order is unspecified, so the names are sorted to compare as a whole list, where a
// stray temp file would show.
std::vector<std::string> FileNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

TEST(Prefs, ValuesSurviveAReopenWithTheirKinds) {
  TempFolder dir;
  fs::path file = dir / "prefs.json";
  {
    Prefs p(file);
    p.SetInt("key_ver_data_x", 7);
    p.SetInt("key_day_return_x", -1);
    p.SetFloat("volume", 0.1f);
    p.SetFloat("whole", 2.0f);
    p.SetString("gamelang", "vi");
    p.SetString("key_cf_data_x", "{\"ad_inter\":5}\n\"Tiếng Việt\" 🟩");
    p.SetInt("gone", 1);
    p.DeleteKey("gone");
    EXPECT_TRUE(p.HasUnsavedChanges());
    ASSERT_TRUE(p.Save());
    EXPECT_FALSE(p.HasUnsavedChanges());
    p.SetInt("unsaved", 3);  // never flushed
  }
  // A fresh object sees only the file. That "unsaved" is missing below shows that destroying a
  // Prefs does not save it.
  Prefs p(file);
  EXPECT_EQ(p.GetInt("key_ver_data_x"), 7);
  EXPECT_EQ(p.GetInt("key_day_return_x", 0), -1);
  // Exact equality is meant: the float must come back from its text as the same value.
  EXPECT_EQ(p.GetFloat("volume"), 0.1f);
  EXPECT_EQ(p.GetFloat("whole"), 2.0f);
  EXPECT_EQ(p.GetString("gamelang", "en"), "vi");
  EXPECT_EQ(p.GetString("key_cf_data_x"), "{\"ad_inter\":5}\n\"Tiếng Việt\" 🟩");
  EXPECT_FALSE(p.HasKey("gone"));
  EXPECT_FALSE(p.HasKey("unsaved"));
  // Another kind reads as the default, but an int reads as a float.
  EXPECT_EQ(p.GetInt("gamelang", 42), 42);
  // A float is not cut down to an int: the stored 0.1 gives the default 42, not 0.
  EXPECT_EQ(p.GetInt("volume", 42), 42);
  EXPECT_EQ(p.GetString("key_ver_data_x", "none"), "none");
  EXPECT_EQ(p.GetFloat("key_ver_data_x"), 7.0f);
  EXPECT_EQ(p.GetInt("absent", 60), 60);
  EXPECT_EQ(p.GetString("absent", "0"), "0");

  p.DeleteAll();
  ASSERT_TRUE(p.Save());
  EXPECT_FALSE(Prefs(file).HasKey("gamelang"));
}

TEST(Prefs, FileIsReadableJson) {
  TempFolder dir;
  Prefs p(dir / "prefs.json");
  p.SetInt("initlang", 1);
  p.SetFloat("volume", 0.5f);
  p.SetString("gamelang", "th");
  ASSERT_TRUE(p.Save());
  // Reading the raw file with the JSON parser checks the format itself, independently of how Prefs
  // reads it back.
  auto json = ParseJsonStrict(*ReadFile(dir / "prefs.json"));
  ASSERT_TRUE(json);
  EXPECT_EQ((*json)["initlang"], 1);
  EXPECT_EQ((*json)["volume"], 0.5);
  EXPECT_EQ((*json)["gamelang"], "th");
}

TEST(Prefs, CorruptFileIsKeptAsideAndTheStoreStartsEmpty) {
  const std::vector<std::string> corrupt = {
      "{\"gamelang\": \"vi\"",         // cut short
      "[1, 2, 3]",                     // not an object
      "",                              // emptied by a crash of another writer
      std::string(100000, '['),        // hostile nesting
      "{\"a\": 1} trailing",
  };
  TempFolder dir;
  fs::path file = dir / "prefs.json";
  // The folder is shared by all rounds, so the copies pile up and round i must find its own under
  // number i + 1.
  for (size_t i = 0; i < corrupt.size(); ++i) {
    SCOPED_TRACE(i);
    WriteText(file, corrupt[i]);
    // The capture must exist before the store is opened, because the error is logged during
    // opening. A new one each round keeps an earlier round's message from passing the check.
    LogCapture cap;
    Prefs p(file);
    EXPECT_FALSE(p.HasKey("gamelang"));
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "corrupt")) << cap.Text();
    fs::path aside = dir / ("prefs.json.corrupt-" + std::to_string(i + 1));
    ASSERT_TRUE(fs::exists(aside));
    EXPECT_EQ(*ReadFile(aside), corrupt[i]);
    // Opening moves the damaged file away and writes no replacement; a new file appears only with
    // the Save below.
    EXPECT_FALSE(fs::exists(file));

    p.SetString("gamelang", "en");
    ASSERT_TRUE(p.Save());
    EXPECT_EQ(Prefs(file).GetString("gamelang"), "en");
    fs::remove(file);
  }
}

TEST(Prefs, ValuesOfOtherKindsAreSkippedAndTheRestKept) {
  TempFolder dir;
  fs::path file = dir / "prefs.json";
  // Only "ok" and "text" can be kept: 99999999999 is past the 32-bit limit of 2147483647, and the
  // store has no kind for a boolean, a list or null.
  WriteText(file, R"({"ok": 5, "flag": true, "list": [1], "huge": 99999999999, "text": "x", "none": null})");
  LogCapture cap;
  Prefs p(file);
  EXPECT_EQ(p.GetInt("ok"), 5);
  EXPECT_EQ(p.GetString("text"), "x");
  for (const char* key : {"flag", "list", "huge", "none"}) {
    EXPECT_FALSE(p.HasKey(key)) << key;
    EXPECT_TRUE(cap.Contains(LogLevel::Warning, std::string("\"") + key + "\"")) << key;
  }
  EXPECT_TRUE(fs::exists(file)) << "a file with a few odd values is not corrupt";
}

TEST(Prefs, LeftoverTempFileOfACrashedFlushIsIgnoredAndRemoved) {
  TempFolder dir;
  fs::path file = dir / "prefs.json";
  {
    Prefs p(file);
    p.SetInt("key_ver_data_x", 6);
    ASSERT_TRUE(p.Save());
  }
  // The leftover holds a newer value, 7, but is cut short, so the finished file with 6 must win.
  WriteText(dir / "prefs.json.tmp-99999-0", "{\"key_ver_data_x\": 7, \"half");
  // An unrelated file shows that the cleanup removes only the store's own temp files.
  WriteText(dir / "other.json", "{}");
  Prefs p(file);
  EXPECT_EQ(p.GetInt("key_ver_data_x"), 6);
  EXPECT_EQ(FileNames(dir.path()), (std::vector<std::string>{"other.json", "prefs.json"}));
}

// A child process saves ever-changing values as fast as it can and is killed at a random
// moment; whatever is on disk then must be one complete flush.
TEST(Prefs, FlushKilledAtAnyMomentLeavesACompleteFile) {
  TempFolder dir;
  fs::path file = dir / "prefs.json";
  // The fixed seed repeats the same delays, though scheduling still varies where each kill lands.
  std::mt19937 rng(1234);
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      Log::SetStderrEnabled(false);
      Prefs p(file);
      // The loop has no exit, so the child never returns into the test framework and ends only by
      // the kill.
      for (int i = 0;; ++i) {
        p.SetInt("n", i);
        // Length and letter both follow from i, so the parent can rebuild the text from the saved
        // number alone. For i = 60 it is 50000 + 997 * 10 = 59970 times the letter 'i'. A mix of
        // two flushes would not match.
        p.SetString("blob", std::string(size_t(50000 + 997 * (i % 50)), char('a' + i % 26)));
        p.Save();
      }
    }
    // Waits between 2000 and 31999 microseconds.
    std::this_thread::sleep_for(std::chrono::microseconds(2000 + rng() % 30000));
    ::kill(pid, SIGKILL);
    // Waiting for the child to end ensures that nothing still changes the file while it is
    // checked, and leaves no zombie process.
    int status = 0;
    ::waitpid(pid, &status, 0);

    // The file is kept between rounds, so once one flush has succeeded every later round has a
    // file to check.
    if (!fs::exists(file)) continue;  // killed before its first flush
    auto json = ParseJsonStrict(*ReadFile(file));
    ASSERT_TRUE(json) << "a half-written file";
    int n = (*json)["n"].get<int>();
    std::string blob = (*json)["blob"].get<std::string>();
    EXPECT_EQ(blob, std::string(size_t(50000 + 997 * (n % 50)), char('a' + n % 26)));
  }
}

TEST(Prefs, SharedStoreFollowsTheDataFolder) {
  TempFolder a, b;
  Platform::SetDataFolder(a.path());
  Prefs::Get().SetString("gamelang", "ja");
  Platform::SetDataFolder(b.path());
  // The next Get() after the folder changed opens the new folder's store, so the value set in the
  // old one is not seen.
  EXPECT_FALSE(Prefs::Get().HasKey("gamelang"));
  EXPECT_EQ(Prefs(a / "prefs.json").GetString("gamelang"), "ja") << "the old folder's store was saved";
  Prefs::Get().SetInt("initlang", 1);
  // Closing writes the value although Save was never called, and it must happen before the data
  // folder is reset.
  Prefs::CloseShared();
  Platform::SetDataFolder({});
  EXPECT_EQ(Prefs(b / "prefs.json").GetInt("initlang"), 1);
}

// A node that sets a preference as it goes, as a manager does when the game closes.
class LastWords : public Behaviour {
 public:
  using Behaviour::Behaviour;
  // Runs while the engine takes its scenes down, so Get() must still reach that run's open store
  // for the value to be written.
  void OnDestroy() override { Prefs::Get().SetInt("last_words", 1); }
};

TEST(Prefs, EachRunOwnsItsStoreAndWritesItAfterItsScenes) {
  TempFolder dir;
  Platform::SetDataFolder(dir.path());
  {
    Engine run;
    run.Scenes().PersistentScene()->AddRoot<LastWords>("Manager");
    EXPECT_EQ(&Prefs::Get(), &run.Preferences());
    Prefs::Get().SetString("gamelang", "ja");  // never saved by hand
    {
      Engine inner;  // a second engine while the first lives is a run of its own
      EXPECT_NE(&Prefs::Get(), &run.Preferences());
      // Both engines use the same folder, but the first has "gamelang" only in memory, so the
      // second does not see it.
      EXPECT_FALSE(Prefs::Get().HasKey("gamelang"));
    }
    EXPECT_EQ(&Prefs::Get(), &run.Preferences()) << "the first run's store again once the second is gone";
  }
  Prefs onDisk(dir / "prefs.json");
  EXPECT_EQ(onDisk.GetString("gamelang"), "ja");
  EXPECT_EQ(onDisk.GetInt("last_words"), 1) << "the store closes after the scenes";
  {
    Engine next;
    next.Preferences().DeleteKey("gamelang");
    // The deletion is not yet saved when the store closes. Get() then reads the file again, so the
    // missing "gamelang" proves the write, and "last_words" shows that the rest survived.
    Engine::Get().ClosePreferences();  // saved now, and read afresh on the next use
    EXPECT_FALSE(Prefs::Get().HasKey("gamelang"));
    EXPECT_EQ(Prefs::Get().GetInt("last_words"), 1);
  }
  Platform::SetDataFolder({});
}

TEST(PrefsFiles, AtomicWriteReplacesOrFailsCleanly) {
  TempFolder dir;
  fs::path file = dir / "userdata.dat";
  std::string error;
  ASSERT_TRUE(WriteFileAtomic(file, "first", &error)) << error;
  ASSERT_TRUE(WriteFileAtomic(file, "second", &error)) << error;
  EXPECT_EQ(ReadFile(file), "second");
  EXPECT_EQ(FileNames(dir.path()), std::vector<std::string>{"userdata.dat"});

  // A missing parent folder is an error that names the path; the write does not create the folder.
  EXPECT_FALSE(WriteFileAtomic(dir / "missing" / "Level_1.json", "x", &error));
  EXPECT_NE(error.find("missing"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(dir / "missing"));

  fs::create_directory(dir / "folder");
  EXPECT_FALSE(WriteFileAtomic(dir / "folder", "x", &error)) << "a folder is not replaced by a file";
  EXPECT_TRUE(fs::is_directory(dir / "folder"));
  EXPECT_EQ(FileNames(dir.path()), (std::vector<std::string>{"folder", "userdata.dat"})) << "no temp file left";

  EXPECT_FALSE(ReadFile(dir / "absent", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(ReadFile(dir / "folder"));
  WriteText(dir / "empty", "");
  // An empty file is a successful read of an empty text, unlike an absent file or a folder, which
  // give no value.
  EXPECT_EQ(ReadFile(dir / "empty"), "");
}

TEST(Prefs, ClearingWhatTheFileHeldKeepsWhatThisRunSet) {
  TempFolder dir;
  {
    Prefs p(dir / "prefs.json");
    p.SetInt("mStatusSfx", 0);
    p.SetString("gamelang", "en");
    ASSERT_TRUE(p.Save());
  }
  Prefs p(dir / "prefs.json");
  // This key is also in the file, but setting it again makes it a value of this run, so the
  // clearing spares it. "mStatusSfx" was only read and goes.
  p.SetString("gamelang", "vi");  // decided by this run before the clearing
  p.SetInt("initlang", 1);
  p.DeleteAllReadFromFile();
  EXPECT_FALSE(p.HasKey("mStatusSfx"));
  EXPECT_EQ(p.GetString("gamelang"), "vi");
  EXPECT_EQ(p.GetInt("initlang"), 1);
  ASSERT_TRUE(p.Save());
  // Opening the file again shows that the clearing reached the disk and not just memory.
  Prefs reopened(dir / "prefs.json");
  EXPECT_FALSE(reopened.HasKey("mStatusSfx"));
  EXPECT_EQ(reopened.GetString("gamelang"), "vi");
}
