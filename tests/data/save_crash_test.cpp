// A process killed at any point of a save leaves a save that loads whole: the previous one
// or the new one. A child saves in a tight loop and is killed (SIGKILL) a random moment
// after its first save, again and again; after every kill the save must read back as exactly one of the
// saves the children wrote, and never an older one than seen before.
//
// TINDLE_SAVE_CRASH_KILLS sets the number of kills (default 300) for a longer run alone.
#include <gtest/gtest.h>
#include <signal.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "data/kest_user_data.h"
#include "engine/files.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "support/harness.h"

namespace {

constexpr int kDefaultKills = 300;
constexpr int64_t kPerChild = 1000000;  // save numbers of child k: k * kPerChild + i

int KillsToRun() {
  const char* env = std::getenv("TINDLE_SAVE_CRASH_KILLS");
  int n = env ? std::atoi(env) : 0;
  return n > 0 ? n : kDefaultKills;
}

constexpr int64_t kInfinityBase = int64_t(1) << 36;  // past 32 bits, inside the playable times

// Save number n sets every container from n, within what a save may hold, so a save can be
// checked against its number.
void SetFromSaveNumber(Kest_UserData& store, int64_t n) {
  DataUser& u = store.dataUser;
  u.mGold = int32_t(n % 900000000);
  u.mLevel = int32_t(n % Kest_UserData::MAX_LEVEL);
  u.mLivesInfinity = kInfinityBase + n;
  u.mNextTimeAddLive = n;
  u.mDataIap = {int32_t(n % 2), 1, int32_t(n / 2 % 2), 0, int32_t(n / 4 % 2)};
  u.winStreak = int32_t(n % 97);
  store.dataTutorial.mTutorialProgress[10] = int32_t(n % 11);
}

// Tells the parent through `ready` once the first save is whole, so that a kill always
// lands among saves however slowly a loaded machine schedules the child.
[[noreturn]] void SaveForever(int64_t first, int ready) {
  Kest_UserData store;
  for (int64_t n = first;; ++n) {
    SetFromSaveNumber(store, n);
    store.SaveData();
    if (n == first) {
      const char byte = 1;
      if (write(ready, &byte, 1) != 1) _exit(3);
    }
  }
}

// Waits up to ten seconds for the child's first save.
bool FirstSaveDone(int ready) {
  pollfd p{ready, POLLIN, 0};
  char byte = 0;
  return poll(&p, 1, 10000) == 1 && read(ready, &byte, 1) == 1;
}

}  // namespace

TEST(SaveCrash, KilledMidSaveAlwaysLeavesAWholeSave) {
  testing_support::TempDir dir;
  engine::Platform::SetDataFolder(dir.Path());
  engine::Prefs::Get();  // opened before the children are forked
  const auto path = dir.Path() / "userdata.dat";
  std::mt19937 rng(12345);
  std::uniform_int_distribution<int> delayUs(0, 4000);

  const int kills = KillsToRun();
  int64_t lastSeen = -1;
  int childrenThatSaved = 0;
  for (int k = 0; k < kills; ++k) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0) << "fork failed";
    if (pid == 0) SaveForever(int64_t(k) * kPerChild, ready[1]);
    close(ready[1]);
    const bool started = FirstSaveDone(ready[0]);
    close(ready[0]);
    if (started) usleep(useconds_t(delayUs(rng)));
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself";
    ASSERT_TRUE(started) << "child " << k << " made no save in ten seconds";

    auto text = engine::ReadFile(path);
    if (!text) {
      ASSERT_EQ(lastSeen, -1) << "the save vanished after kill " << k;
      continue;
    }
    Kest_UserData loaded;
    loaded.LoadData();
    const int64_t n = loaded.dataUser.mLivesInfinity - kInfinityBase;
    Kest_UserData expected;
    SetFromSaveNumber(expected, n);
    ASSERT_EQ(*text, expected.BuildSaveText()) << "kill " << k << ": not a save that was written";
    ASSERT_EQ(loaded.BuildSaveText(), *text) << "kill " << k;
    ASSERT_GE(n, lastSeen) << "kill " << k << ": an older save came back";
    ASSERT_LT(n, int64_t(k + 1) * kPerChild);
    if (n >= int64_t(k) * kPerChild) ++childrenThatSaved;
    lastSeen = n;
  }
  // Every kill lands among a child's saves, none before its first.
  EXPECT_EQ(childrenThatSaved, kills);
  for (auto& entry : std::filesystem::directory_iterator(dir.Path()))
    EXPECT_EQ(entry.path().filename().string().find(".corrupt"), std::string::npos) << entry.path();
  engine::Prefs::CloseShared();
}
