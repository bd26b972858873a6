// The game program ended by a signal in the middle of a level, as a session closing, a lost
// terminal or Ctrl+C ends it: a clean exit, with the level just won on disk.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "app/stop_signals.h"
#include "engine/files.h"
#include "support/harness.h"

namespace fs = std::filesystem;
extern char** environ;

namespace {

const fs::path kGame = fs::path(TINDLE_BINARY_DIR) / "tindle";

// Accept the policy, win the first level with the designers' key, report, then play on for
// far longer than the test waits.
constexpr const char* kScript =
    "wait 2\nbutton btnAccept\nwait 4\nkey shift+t\nwait 10\ndump\nwait 86400\nwait 86400\nwait 86400\n";

class StopSignalRun : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    if (!fs::exists(kGame)) GTEST_SKIP() << kGame << " is not built";
    data = dir.Path() / "data";
    fs::create_directory(data);
    ASSERT_TRUE(engine::WriteFileAtomic(data / "build_switches.json", R"({"DESIGNER_KEYS": true})", nullptr));
    ASSERT_TRUE(engine::WriteFileAtomic(data / "desktop_adverts.json", R"({"available": false})", nullptr));
    ASSERT_TRUE(engine::WriteFileAtomic(dir.Path() / "script.txt", kScript, nullptr));
  }

  // Starts the game with stdout and stderr in files of the scratch folder.
  pid_t Start() {
    const std::string out = (dir.Path() / "out.txt").string(), err = (dir.Path() / "err.txt").string();
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::string script = (dir.Path() / "script.txt").string(), folder = data.string(), game = kGame.string();
    std::vector<std::string> words = {game, "--headless", "--now", "1732579200", "--data-dir", folder, "--script", script};
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, game.c_str(), &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    return failed ? -1 : pid;
  }

  std::string Read(const char* name) { return engine::ReadFile(dir.Path() / name).value_or(""); }

  // Waits up to `seconds` for the process; its wait status, or -1 (then it is killed).
  int Reap(pid_t pid, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (std::chrono::steady_clock::now() < until) {
      if (waitpid(pid, &status, WNOHANG) == pid) return status;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
  }

  testing_support::TempDir dir;
  fs::path data;
};

TEST_P(StopSignalRun, EndsTheRunWithExitZeroAndTheWonLevelOnDisk) {
  const int signal = GetParam();
  const pid_t pid = Start();
  ASSERT_GT(pid, 0);
  // The dump comes once the next level is up.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (Read("out.txt").find("\"scene\"") == std::string::npos && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const std::string dump = Read("out.txt");
  ASSERT_NE(dump.find("\"scene\":\"GamePlay\""), std::string::npos) << dump << Read("err.txt");
  ASSERT_NE(dump.find("\"mLevel\":1"), std::string::npos) << "the first level was won: " << dump;

  ASSERT_EQ(kill(pid, signal), 0);
  const int status = Reap(pid, 30);
  ASSERT_NE(status, -1) << "still running 30 s after the signal";
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0) << "\n"
                                 << Read("err.txt");
  EXPECT_EQ(WEXITSTATUS(status), 0) << Read("err.txt");
  EXPECT_NE(Read("err.txt").find("Signal " + std::to_string(signal) + ": the run ends"), std::string::npos);
  const std::string save = Read("data/userdata.dat");
  EXPECT_NE(save.find("\"mLevel\":1"), std::string::npos) << save;
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignalRun, ::testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(info.param == SIGTERM ? "Term" : info.param == SIGHUP ? "Hup" : "Int");
                         });

// In-process, the handler only notes the signal: the process goes on, and the loop reads it.
TEST(StopSignals, ARaisedSignalIsNotedAndTheProcessGoesOn) {
  InstallStopSignals();
  ClearStopSignal();
  for (int s : {SIGTERM, SIGHUP, SIGINT}) {
    ASSERT_EQ(raise(s), 0);
    EXPECT_EQ(StopSignalReceived(), s);
    ClearStopSignal();
  }
  EXPECT_EQ(StopSignalReceived(), 0);
  // The test binary's own Ctrl+C must still stop it.
  signal(SIGINT, SIG_DFL);
  signal(SIGTERM, SIG_DFL);
  signal(SIGHUP, SIG_DFL);
}

}  // namespace
