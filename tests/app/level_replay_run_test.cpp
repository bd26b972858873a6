// A won level played again from its marker on the map, through the real program: level 14
// won with one star replays from `button btnLevel14`; a shortest win raises its marker to
// three stars and keeps the shorter replay, while the gold, the lives and the level to play
// stay as they were. Giving the replay up costs no life either.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

#include "board/level/level_file.h"
#include "board/model/move_text.h"
#include "engine/files.h"
#include "support/harness.h"
#include "support/run_program.h"
#include "tools/solver/solver.h"
#include "tools/solver/solver_board.h"

namespace fs = std::filesystem;

namespace {

// Runs the headless game against a hand-written save folder, then checks both the JSON state it
// prints and the files it leaves behind. Folder seeds the save and must come before Run, which
// writes its script into that folder and collects the dumps. ShortestMoves turns a solver's answer
// into script lines, while Marker and User pick out the parts to compare. Saved levels count from
// zero, so mLevel 14 means level 15 is the one to play.
const fs::path kGame = fs::path(TINDLE_BINARY_DIR) / "tindle";
// Day 20823 since the epoch at 09:00 UTC, in seconds. The save's times and the game's --now both
// come from it, so the results don't depend on the real date.
constexpr int64_t kMorning = 20823 * int64_t(86400) + 9 * 3600;

class LevelReplayRun : public ::testing::Test {
 protected:
  // Level 15 to play, level 14 won long ago in 99 moves for one star, two lives missing.
  fs::path Folder() {
    const fs::path data = dir.Path() / "data";
    fs::create_directories(data / "replays");
    std::ofstream(data / "desktop_adverts.json") << R"({"available": false})";
    std::ofstream(data / "prefs.json") << R"({"key_policy_x": 1, "key_run_first_x": 1, "gamelang": "en", "initlang": 1})";
    std::ofstream(data / "userdata.dat")
        << R"({"DataUser":{"mGold":200,"mLives":2,"mNextTimeAddLive":)" << kMorning + 1200
        << R"(,"mLevel":14,"mTimeLogin":)" << kMorning << R"(},"DataTutorial":{"mTutorialProgress":"0=1=1=1=1=1=1=1=1=1=1"}})";
    std::ofstream(data / "level_stats.json")
        << R"({"format":"tindle-level-stats","version":1,"levels":{"14":{"moves":99,"stars":1}}})";
    // The 99 moves here match the count in level_stats.json, so the old record is consistent
    // before the replay replaces it.
    std::ofstream replay(data / "replays" / "Level_14.txt");
    replay << "# the old long win\n";
    for (int i = 0; i < 99; ++i) replay << "1>2\n";
    return data;
  }

  // Returns an empty string when the level can't be read, since a function with a return value
  // can't use ASSERT. The caller has to check for that before playing. A move from 1 to 2 becomes
  // "move 1 2" followed by "wait 0.1".
  static std::string ShortestMoves() {
    std::string why;
    const auto level = ReadLevelFile(fs::path(TINDLE_SOURCE_DIR) / "assets/datagame/Levels/Level_14.json", &why);
    EXPECT_TRUE(level) << why;
    if (!level) return "";
    const auto board = solver::SolverBoard::Build(*level, {}, &why);
    EXPECT_TRUE(board) << why;
    solver::SolveOptions options;
    options.shortest = true;
    std::string lines;
    for (const solver::SolverMove& m : solver::Solve(*board, options).moves)
      lines += "move " + std::to_string(m.from) + " " + std::to_string(m.to) + "\nwait 0.1\n";
    return lines;
  }

  // The dumps of one run, in order.
  std::vector<nlohmann::json> Run(const fs::path& data, const std::string& body) {
    const fs::path script = data / "script.txt";
    // The opening dump makes the first result the state before anything in the body happens.
    std::ofstream(script) << "wait 5\ndump\n" << body;
    const auto run = testing_support::RunProgram(
        dir.Path(), {kGame.string(), "--headless", "--data-dir", data.string(), "--now", std::to_string(kMorning),
                     "--script", script.string()});
    EXPECT_EQ(run.code, 0) << run.err;
    std::vector<nlohmann::json> dumps;
    size_t start = 0;
    // Takes the output line by line, including a last line with no newline. Parsing without
    // exceptions lets ordinary log lines fall through as non-objects, and only objects with a
    // "user" key count as dumps.
    while (start < run.out.size()) {
      const size_t end = run.out.find('\n', start);
      const auto j = nlohmann::json::parse(run.out.substr(start, end == std::string::npos ? end : end - start), nullptr, false);
      start = end == std::string::npos ? run.out.size() : end + 1;
      if (j.is_object() && j.contains("user")) dumps.push_back(j);
    }
    return dumps;
  }

  // Gives a null value when the level has no marker, which is why callers check is_object before
  // reading its stars.
  static nlohmann::json Marker(const nlohmann::json& dump, int level) {
    for (const auto& m : dump["home"]["screenMain"]["markers"])
      if (m["level"] == level) return m;
    return nullptr;
  }

  static nlohmann::json User(const fs::path& data) {
    return nlohmann::json::parse(engine::ReadFile(data / "userdata.dat").value_or("{}"), nullptr, false)["DataUser"];
  }

  // Each test gets a fresh fixture and so its own folder, but runs within one test share it, so a
  // second run starts from what the first one saved.
  testing_support::TempDir dir;
};

TEST_F(LevelReplayRun, AShortestReplayRaisesTheStarsAndChangesNothingElse) {
  const fs::path data = Folder();
  const std::string moves = ShortestMoves();
  ASSERT_FALSE(moves.empty());
  // The four dumps are the start, the open board, the victory before btnNext, and home again.
  // Their count is checked before they are indexed.
  const auto dumps = Run(data, "button btnLevel14\nwait 4\ndump\n" + moves + "wait 3\ndump\nbutton btnNext\nwait 5\ndump\n");
  ASSERT_EQ(dumps.size(), 4u);

  const nlohmann::json before = Marker(dumps[0], 14);
  ASSERT_TRUE(before.is_object()) << dumps[0]["home"].dump();
  EXPECT_EQ(before["stars"], 1);
  EXPECT_TRUE(before["replay"]) << "a won marker plays again";
  EXPECT_FALSE(Marker(dumps[0], 15)["replay"]) << "the level to play is the play button's";

  const nlohmann::json& playing = dumps[1]["game"];
  EXPECT_EQ(playing["mLevel"], 13) << "level 14's board";
  EXPECT_EQ(playing["replay"], 14);

  const nlohmann::json& won = dumps[2];
  // 200 is the balance Folder saved, so an unchanged figure means the win added nothing.
  EXPECT_EQ(won["game"]["victoryGold"], 200) << "the victory shows no gold coming";

  const nlohmann::json after = Marker(dumps[3], 14);
  ASSERT_TRUE(after.is_object()) << dumps[3]["home"].dump();
  EXPECT_EQ(after["stars"], 3);
  EXPECT_EQ(dumps[3]["home"]["screenMain"]["textLv"], "LEVEL 15");

  const nlohmann::json user = User(data);
  EXPECT_EQ(user["mGold"], 200);
  EXPECT_EQ(user["mLives"], 2);
  EXPECT_EQ(user["mLevel"], 14);
  const auto stats = nlohmann::json::parse(engine::ReadFile(data / "level_stats.json").value_or("{}"), nullptr, false);
  EXPECT_EQ(stats["levels"]["14"]["stars"], 3);
  EXPECT_LT(stats["levels"]["14"]["moves"], 99);
  const board::Replay kept = board::ParseReplay(engine::ReadFile(data / "replays" / "Level_14.txt").value_or(""));
  ASSERT_TRUE(kept.Ok());
  // The shortest length isn't written into the test; the saved moves and the recorded count must
  // agree with each other instead.
  EXPECT_EQ(int(kept.moves.size()), stats["levels"]["14"]["moves"].get<int>()) << "the shorter win replaced the old replay";
}

TEST_F(LevelReplayRun, GivingUpOrLeavingAReplayCostsNoLife) {
  const fs::path data = Folder();
  // Give up through the replay button, then leave the game in the middle of the retried board.
  Run(data, "button btnLevel14\nwait 4\nbutton btnReplay\nwait 1\nbutton btnAction\nwait 4\ndump\n");
  EXPECT_EQ(User(data)["mLives"], 2);
  // The next start charges nothing for the replay left open.
  const auto dumps = Run(data, "");
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_FALSE(dumps[0]["home"]["chargedQuitLife"]);
  EXPECT_EQ(User(data)["mLives"], 2);
  EXPECT_EQ(User(data)["mLevel"], 14);
  const auto stats = nlohmann::json::parse(engine::ReadFile(data / "level_stats.json").value_or("{}"), nullptr, false);
  EXPECT_EQ(stats["levels"]["14"]["stars"], 1) << "nothing won, nothing changed";
}

}  // namespace
