// Whole moves in a script, in the game program itself: a replay's lines played back to back
// through the board's taps win the level, and a move the board cannot play stops the run
// with its line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/files.h"
#include "support/harness.h"
#include "support/run_program.h"

namespace {

namespace fs = std::filesystem;

const fs::path kGame = fs::path(TINDLE_BINARY_DIR) / "tindle";
const fs::path kRow = fs::path(TINDLE_FIXTURES) / "levels" / "row.json";

struct ScriptRun {
  int code = -1;
  std::vector<nlohmann::json> dumps;
  std::string err;
};

ScriptRun PlayScript(const fs::path& dir, const std::string& script) {
  const fs::path data = dir / "data";
  fs::create_directories(data);
  EXPECT_TRUE(engine::WriteFileAtomic(data / "desktop_adverts.json", R"({"available": false})", nullptr));
  EXPECT_TRUE(engine::WriteFileAtomic(dir / "script.txt", script, nullptr));
  const testing_support::ProgramRun program =
      testing_support::RunProgram(dir, {kGame.string(), "--headless", "--data-dir", data.string(), "--level-file",
                                        kRow.string(), "--script", (dir / "script.txt").string()});
  ScriptRun run;
  run.code = program.code;
  const std::string& out = program.out;
  for (size_t start = 0, end; (end = out.find('\n', start)) != std::string::npos; start = end + 1)
    run.dumps.push_back(nlohmann::json::parse(out.substr(start, end - start), nullptr, false));
  run.err = program.err;
  return run;
}

TEST(ScriptedMoves, AReplayPlayedBackToBackWinsTheLevel) {
  if (!fs::exists(kGame)) GTEST_SKIP() << kGame << " is not built";
  testing_support::TempDir dir;
  // No waits between the moves: each one waits for the board to finish the last. The undo
  // in the middle takes a move back and the next line plays it again.
  const ScriptRun run = PlayScript(dir.Path(),
                             "wait 1\nmove 0 2\nmove 1>3\nmove 0 3\nmove 1 2\nmove undo\nmove 1 2\n"
                             "move 0 2\nmove 1 3\nmove 1 2\nmove 0 3\nwait 0.5\ndump\n");
  ASSERT_EQ(run.code, 0) << run.err;
  ASSERT_EQ(run.dumps.size(), 1u);
  const nlohmann::json& board = run.dumps[0].at("board");
  EXPECT_EQ(board.at("state"), "Wait") << "the level is won";
  EXPECT_EQ(board.at("history"), 8) << "the undone move left the history";
  for (const auto& tube : board.at("tubes")) EXPECT_TRUE(tube.at("complete")) << tube.dump();
}

TEST(ScriptedMoves, AMoveTheBoardCannotPlayStopsTheRunWithItsLine) {
  if (!fs::exists(kGame)) GTEST_SKIP() << kGame << " is not built";
  const std::pair<const char*, const char*> cases[] = {
      {"wait 1\nmove 0 1\n", "line 2: move 0>1: stack 1 takes nothing from stack 0"},
      {"wait 1\nmove 2 0\n", "line 2: move 2>0: stack 2 gives nothing"},
      {"wait 1\nmove 0 9\n", "line 2: move 0>9: the board has stacks 0 to 3"},
      {"wait 1\nmove undo\n", "line 2: move undo: there is no move to take back"},
      {"wait 1\nmove key\n", "line 2: move key: no lock is left to open"},
  };
  for (const auto& [script, message] : cases) {
    testing_support::TempDir dir;
    const ScriptRun run = PlayScript(dir.Path(), script);
    EXPECT_EQ(run.code, 2) << script;
    EXPECT_NE(run.err.find(message), std::string::npos) << script << " -> " << run.err;
  }
}

}  // namespace
