// The daily board through the real program: two players' data folders on the same date get
// the same board and the next date another; a win marks the day in the calendar with its
// stars, pays the daily gold once, costs no life, keeps the level, and a win on the next day
// raises the streak.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/files.h"
#include "support/harness.h"
#include "support/run_program.h"
#include "tools/daily/daily_board.h"
#include "tools/solver/solver.h"
#include "tools/solver/solver_board.h"

namespace fs = std::filesystem;

namespace {

const fs::path kGame = fs::path(TINDLE_BINARY_DIR) / "tindle";
// 2027-01-05 09:00 local.
constexpr int64_t kMorning = 20823 * int64_t(86400) + 9 * 3600;

class DailyRun : public ::testing::Test {
 protected:
  fs::path Folder(const std::string& name) {
    const fs::path data = dir.Path() / name;
    fs::create_directories(data);
    std::ofstream(data / "desktop_adverts.json") << R"({"available": false})";
    std::ofstream(data / "prefs.json") << R"({"key_policy_x": 1, "key_run_first_x": 1, "gamelang": "en", "initlang": 1})";
    std::ofstream(data / "userdata.dat")
        << R"({"DataUser":{"mGold":200,"mLives":0,"mLevel":13,"mTimeLogin":)" << kMorning
        << R"(},"DataTutorial":{"mTutorialProgress":"0=1=1=1=1=1=1=1=1=1=1"}})";
    return data;
  }

  // The winning moves of `date`'s board as script lines.
  static std::string WinningMoves(const DailyDate& date) {
    const auto board = daily::MakeDailyBoard(date);
    EXPECT_TRUE(board);
    if (!board) return "";
    std::string why;
    const auto solverBoard = solver::SolverBoard::Build(board->level, {}, &why);
    solver::SolveOptions options;
    options.shortest = true;
    std::string lines;
    for (const solver::SolverMove& m : solver::Solve(*solverBoard, options).moves)
      lines += "move " + std::to_string(m.from) + " " + std::to_string(m.to) + "\nwait 0.1\n";
    return lines;
  }

  // Runs the game on `data` at `now` with `body` after the daily tab opens; the dumps' daily
  // sections in order.
  std::vector<nlohmann::json> Run(const fs::path& data, int64_t now, const std::string& body) {
    const fs::path script = data / "script.txt";
    std::ofstream(script) << "wait 5\nbutton btnDaily\nwait 1\ndump\n" << body;
    const auto run = testing_support::RunProgram(
        dir.Path(), {kGame.string(), "--headless", "--data-dir", data.string(), "--now", std::to_string(now), "--script",
                     script.string()});
    EXPECT_EQ(run.code, 0) << run.err;
    std::vector<nlohmann::json> dumps;
    size_t start = 0;
    while (start < run.out.size()) {
      const size_t end = run.out.find('\n', start);
      const std::string line = run.out.substr(start, end == std::string::npos ? std::string::npos : end - start);
      start = end == std::string::npos ? run.out.size() : end + 1;
      const auto j = nlohmann::json::parse(line, nullptr, false);
      if (j.is_object() && j.contains("daily")) dumps.push_back(j["daily"]);
    }
    return dumps;
  }

  static nlohmann::json User(const fs::path& data) {
    return nlohmann::json::parse(engine::ReadFile(data / "userdata.dat").value_or("{}"), nullptr, false)["DataUser"];
  }

  testing_support::TempDir dir;
};

TEST_F(DailyRun, TheSameDateGivesEveryPlayerTheSameBoardAndAWinMarksTheDay) {
  const DailyDate today = DailyDate::FromLocalSeconds(kMorning);
  const DailyDate tomorrow = today.Next();
  const auto todays = daily::MakeDailyBoard(today);
  ASSERT_TRUE(todays);

  // A player who looks, starts the board and leaves the game in the middle of it.
  const fs::path other = Folder("other");
  const std::string firstMove = WinningMoves(today).substr(0, WinningMoves(today).find('\n') + 1);
  const std::vector<nlohmann::json> looked = Run(other, kMorning, "button btnDailyPlay\nwait 4\n" + firstMove + "wait 1\n");
  ASSERT_EQ(looked.size(), 1u);
  EXPECT_EQ(looked[0]["date"], "2027-01-05");
  EXPECT_EQ(looked[0]["boardId"], todays->id);
  EXPECT_EQ(looked[0]["best"], todays->shortest);
  // Back the same morning: the board left open cost no life, as a level left open would.
  EXPECT_EQ(Run(other, kMorning + 60, "").size(), 1u);
  EXPECT_EQ(User(other)["mLives"], 0);
  EXPECT_EQ(User(other)["mLevel"], 13);
  EXPECT_FALSE(fs::exists(other / "daily_results.json")) << "nothing won, nothing kept";

  const fs::path mine = Folder("mine");
  const std::string win = "button btnDailyPlay\nwait 4\n" + WinningMoves(today) +
                          "wait 3\nbutton btnNext\nwait 5\ndump\n";
  const std::vector<nlohmann::json> played = Run(mine, kMorning + 3600, win);
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[0]["boardId"], looked[0]["boardId"]) << "another folder, the same date: the same board";
  EXPECT_EQ(played[0]["streak"], 0);
  const nlohmann::json& after = played[1];
  EXPECT_TRUE(after["shown"]) << "back from the board on the daily tab";
  EXPECT_TRUE(after["won"]);
  EXPECT_EQ(after["yourMoves"], todays->shortest);
  EXPECT_EQ(after["yourStars"], 3);
  EXPECT_EQ(after["streak"], 1);
  EXPECT_TRUE(after["rewarded"]);
  bool marked = false;
  for (const auto& day : after["calendar"])
    if (day["day"] == 5) marked = day["won"] == true && day["stars"] == 3 && day["today"] == true;
  EXPECT_TRUE(marked) << after["calendar"].dump();
  nlohmann::json user = User(mine);
  EXPECT_EQ(user["mGold"], 200 + 50) << "the daily gold";
  EXPECT_EQ(user["mLives"], 0) << "no life spent (lives are counted missing)";
  EXPECT_EQ(user["mLevel"], 13) << "the level to play is unchanged";

  // The next day: another board; its win raises the streak, and pays once more.
  const std::vector<nlohmann::json> next = Run(mine, kMorning + 86400, "button btnDailyPlay\nwait 4\n" +
                                                                        WinningMoves(tomorrow) +
                                                                        "wait 3\nbutton btnNext\nwait 5\ndump\n");
  ASSERT_EQ(next.size(), 2u);
  EXPECT_EQ(next[0]["date"], "2027-01-06");
  EXPECT_NE(next[0]["boardId"], todays->id);
  EXPECT_EQ(next[0]["streak"], 1) << "yesterday's win still counts before today's";
  EXPECT_EQ(next[1]["streak"], 2);
  user = User(mine);
  EXPECT_EQ(user["mGold"], 200 + 100);
  EXPECT_EQ(user["mLevel"], 13);
}

}  // namespace
