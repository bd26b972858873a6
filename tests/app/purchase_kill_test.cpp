// The game run as a player runs it, and killed as a crash or a power cut would stop it, while
// it buys gold from the test store and wins levels. After every stop a clean start must load
// the save, deliver what was paid and not yet credited, and end with every paid order in the
// wallet exactly once.
//
// The number of runs is small by default; TINDLE_KILL_TRIALS and TINDLE_LAST_FRAME_PURCHASES
// set more (100 and 20 for a full trial).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "device/config.h"
#include "screens/game/popup_victory.h"
#include "store/store_grant.h"
#include "support/harness.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const fs::path kGame = fs::path(TINDLE_BINARY_DIR) / "tindle";
constexpr int kStartLevel = 13;
constexpr const char* kNow = "1798000000";

int Knob(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && std::atoi(v) > 0 ? std::atoi(v) : fallback;
}

void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct GameRun {
  int code = -1;  // exit code; -1 when killed
  bool timedOut = false;
  std::string out, err;
  double seconds = 0;
};

class PurchaseKills : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(kGame)) GTEST_SKIP() << "the game is not built";
    data = dir.Path() / "data";
    fs::create_directories(data);
    // A player at level 13 on the home screen, adverts off, unlimited lives for years, and the
    // designers' key that wins a board.
    Write(data / "desktop_adverts.json", R"({"available": false})");
    Write(data / "prefs.json", R"({"key_policy_x": 1, "key_run_first_x": 1, "gamelang": "en", "initlang": 1})");
    Write(data / "build_switches.json", R"({"DESIGNER_KEYS": true})");
    Write(data / "userdata.dat", "{\"DataUser\":{\"mGold\":0,\"mLives\":5,\"mLivesInfinity\":1900000000,\"mLevel\":" +
                                     std::to_string(kStartLevel) +
                                     ",\"mTimeLogin\":1798000000},\n"
                                     "\"DataTutorial\":{\"mTutorialProgress\":\"0=1=1=1=1=0=0=0=0=0=0\"}}\n");
  }

  // Starts the game on `script`; killed after `killAfter` seconds when given.
  GameRun Play(const std::string& script, std::optional<double> killAfter = std::nullopt) {
    const fs::path scriptFile = dir.Path() / "script.txt", out = dir.Path() / "out.txt", err = dir.Path() / "err.txt";
    Write(scriptFile, script);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
      setenv("SDL_VIDEODRIVER", "dummy", 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      if (!freopen(out.c_str(), "w", stdout) || !freopen(err.c_str(), "w", stderr) || !freopen("/dev/null", "r", stdin))
        _exit(127);
      execl(kGame.c_str(), kGame.c_str(), "--headless", "--data-dir", data.c_str(), "--now", kNow, "--script",
            scriptFile.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    GameRun run;
    int status = 0;
    // A run that is not to be killed still is after a minute: a hang fails the test, not CI.
    const auto until = start + std::chrono::duration<double>(killAfter.value_or(60));
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() >= until) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        run.timedOut = !killAfter;
        break;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = Read(out);
    run.err = Read(err);
    return run;
  }

  // From where the last clean start left the player: on the home screen, or in a level (a
  // run stopped mid-level resumes it), which is won to get home.
  std::string BackHome() const {
    if (scene != "GamePlay") return "";
    return std::string(introUp ? "button btnClose\nwait 1\n" : "") + "key shift+t\nwait 3\nbutton btnNext\nwait 5\n";
  }
  static std::string Buy(int pack) {
    return "button btnCoin\nwait 1\nbutton btnBuyGold" + std::to_string(pack) + "\nwait 0.5\nbutton btnTestStoreBuy\n";
  }
  static std::string WinOne() {
    return "wait 1\ntapxy 20 20\nwait 2\nbutton btnMain\nwait 1\nbutton btnPlay\nwait 5\nkey shift+t\nwait 3\n"
           "button btnNext\nwait 5\n";
  }

  // A clean start and what it leaves on the disk, checked: the save loads, every paid order is
  // acknowledged, and the gold is what the orders and the wins give, no more and no less.
  void Audit(const std::string& after) {
    SCOPED_TRACE(after);
    GameRun run = Play("wait 5\ndump\n");
    ASSERT_EQ(run.code, 0) << (run.timedOut ? "the clean start hung\n" : "") << run.err;
    for (const auto& f : fs::directory_iterator(data))
      EXPECT_EQ(f.path().filename().string().find("userdata.dat.corrupt"), std::string::npos)
          << "the save could not be read: " << run.err;
    std::string lastLine = run.out;
    if (size_t cut = lastLine.find_last_of('\n', lastLine.size() - 2); cut != std::string::npos)
      lastLine = lastLine.substr(cut + 1);
    const json state = json::parse(lastLine, nullptr, false);
    ASSERT_TRUE(state.is_object()) << run.out.substr(0, 200);
    scene = state.value("scene", "");
    introUp = state.contains("intro") && !state["intro"].is_null();
    const json& user = state["user"];

    const json ledger = json::parse(Read(data / "test_store_ledger.json"), nullptr, false);
    int64_t paidGold = 0;
    std::vector<std::string> orders;
    if (ledger.is_object())
      for (const json& e : ledger["purchases"]) {
        EXPECT_TRUE(e.value("paid", false));
        EXPECT_TRUE(e.value("acknowledged", false)) << "order " << e.value("order", "") << " is still not delivered";
        const std::string rewards = PurchaseRewardList(e.value("sku", ""));
        ASSERT_EQ(rewards.rfind("3,", 0), 0u) << rewards;
        paidGold += std::stoll(rewards.substr(2));
        orders.push_back(e.value("order", ""));
      }
    paidOrders = int(orders.size());
    const int wins = user.value("mLevel", 0) - kStartLevel;
    EXPECT_EQ(user.value("mGold", -1), paidGold + int64_t(wins) * PopupVictory::kVictoryGold)
        << orders.size() << " orders paid, " << wins << " levels won";

    // The save keeps the latest orders it credited, each once.
    const json saved = json::parse(Read(data / "userdata.dat"), nullptr, false).value("DataUser", json());
    std::vector<std::string> credited = saved.value("mCreditedOrders", std::vector<std::string>{});
    EXPECT_EQ(std::set<std::string>(credited.begin(), credited.end()).size(), credited.size());
    for (size_t i = orders.size() > 64 ? orders.size() - 64 : 0; i < orders.size(); ++i)
      EXPECT_NE(std::find(credited.begin(), credited.end(), orders[i]), credited.end()) << orders[i];
  }

  testing_support::TempDir dir;
  fs::path data;
  std::string scene = "Home";
  bool introUp = false;
  int paidOrders = 0;
};

TEST_F(PurchaseKills, PurchasesConfirmedOneFrameBeforeTheRunEndsAreInTheWalletAfterTheNextStart) {
  const int purchases = Knob("TINDLE_LAST_FRAME_PURCHASES", 2);
  for (int i = 0; i < purchases; ++i) {
    GameRun run = Play(BackHome() + "wait 5\n" + Buy(0) + "frames 1\n");
    ASSERT_EQ(run.code, 0) << run.err;
    Audit("purchase " + std::to_string(i + 1));
    ASSERT_FALSE(HasFatalFailure());
  }
  EXPECT_EQ(paidOrders, purchases);
}

// A headless run keeps real time while the store writes its ledger and answers, so the credit
// is there when the script looks, as it would be for a player.
TEST_F(PurchaseKills, AScriptsWaitAfterAConfirmSeesTheCreditInTheSameRun) {
  GameRun run = Play("wait 5\n" + Buy(2) + "wait 2\ndump\n");
  ASSERT_EQ(run.code, 0) << run.err;
  std::string last = run.out.substr(0, run.out.size() - 1);
  last = last.substr(last.find_last_of('\n') + 1);
  const json dump = json::parse(last, nullptr, false);
  ASSERT_TRUE(dump.is_object());
  EXPECT_EQ(dump["user"].value("mGold", -1), 5000);
  EXPECT_FALSE(dump["purchases"].value("waiting", true));
}

TEST_F(PurchaseKills, RandomKillsWhileBuyingAndWinningLoseAndDoubleNothing) {
  const int trials = Knob("TINDLE_KILL_TRIALS", 2);
  const std::string round = "wait 5\n" + Buy(0) + WinOne() + Buy(1) + "wait 1\n";
  // How long one round takes unkilled: the kills fall anywhere within it.
  GameRun whole = Play(round);
  ASSERT_EQ(whole.code, 0) << whole.err;
  Audit("a round to its end");
  ASSERT_FALSE(HasFatalFailure());
  const int ordersPerRound = paidOrders;
  EXPECT_EQ(ordersPerRound, 2);

  std::mt19937 rng(Knob("TINDLE_KILL_SEED", 7));
  std::uniform_real_distribution<double> at(0, whole.seconds);
  int killed = 0;
  for (int t = 0; t < trials; ++t) {
    GameRun run = Play(BackHome() + round, at(rng));
    if (run.code == -1) ++killed;
    Audit("trial " + std::to_string(t + 1) + (run.code == -1 ? " (killed)" : " (ended)"));
    ASSERT_FALSE(HasFatalFailure());
  }
  std::printf("%d trials, %d killed, %d orders paid in all\n", trials, killed, paidOrders);
}

}  // namespace
