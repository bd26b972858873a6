// Replays through the two programs: the tool writes a shortest solution as a replay file,
// the game plays it headless on the real board to a win, the tool solves the position part
// of it reaches, and a replay with a line that does not play stops both with its line.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board/model/move_text.h"
#include "engine/files.h"
#include "support/harness.h"
#include "support/run_program.h"

namespace fs = std::filesystem;

namespace {

const fs::path kBin = fs::path(TINDLE_BINARY_DIR);
// Both programs get this same level file, so the moves of a replay refer to the same stacks in
// each.
const fs::path kLevel = fs::path(TINDLE_FIXTURES) / ".." / ".." / "assets" / "datagame" / "Levels" / "Level_40.json";

using Result = testing_support::ProgramRun;
using testing_support::RunProgram;

TEST(ReplayCli, ASolutionWrittenByTheToolPlaysToAWinInTheGameAndPartOfItIsSolvedOn) {
  testing_support::TempDir dir;
  const std::string tools = (kBin / "tindle-tools").string(), game = (kBin / "tindle").string();
  const std::string best = (dir.Path() / "best.txt").string();
  // The --shortest flag matters further down: the count expected for the rest of the solution
  // holds only if the whole is a shortest one.
  const Result solved = RunProgram(dir.Path(), {tools, "solve", kLevel.string(), "--shortest", "--replay-out", best});
  ASSERT_EQ(solved.code, 0) << solved.err;
  const board::Replay replay = board::ParseReplay(engine::ReadFile(best).value_or(""));
  ASSERT_TRUE(replay.Ok()) << replay.error;
  // Three moves are split off below, so at least one must remain to be solved.
  ASSERT_GT(replay.moves.size(), 3u);

  // The folder is made first because ofstream creates none, and the advert file must be in place
  // before the game starts.
  fs::create_directories(dir.Path() / "data");
  std::ofstream(dir.Path() / "data" / "desktop_adverts.json") << R"({"available": false})";
  const Result played = RunProgram(dir.Path(), {game, "--headless", "--data-dir", (dir.Path() / "data").string(), "--level-file",
                                         kLevel.string(), "--replay", best});
  EXPECT_EQ(played.code, 0) << played.err;
  // The count comes from the parsed file, so a game that skipped a move or stopped early would not
  // match.
  EXPECT_NE(played.out.find("replay: " + std::to_string(replay.moves.size()) + " moves played; the board is won"),
            std::string::npos)
      << played.out;

  const std::string part = (dir.Path() / "part.txt").string();
  // The first three moves only, written in the same text form the tool itself writes.
  std::ofstream(part) << board::FormatReplay({replay.moves.begin(), replay.moves.begin() + 3});
  const Result rest = RunProgram(dir.Path(), {tools, "solve", kLevel.string(), "--from", part});
  EXPECT_EQ(rest.code, 0) << rest.err;
  // After three moves of a shortest solution of n moves exactly n - 3 remain, for example 17 of
  // 20: a shorter rest would make the whole shorter too.
  EXPECT_NE(rest.out.find("solved in " + std::to_string(replay.moves.size() - 3) + " moves (shortest)"), std::string::npos)
      << rest.out;
  // The full replay leaves nothing to solve, which must count as success and not as an error.
  const Result won = RunProgram(dir.Path(), {tools, "solve", kLevel.string(), "--from", best});
  EXPECT_EQ(won.code, 0) << won.err;
  EXPECT_NE(won.out.find("the level is won"), std::string::npos) << won.out;
}

TEST(ReplayCli, AMoveThatDoesNotPlayStopsBothProgramsWithItsLine) {
  testing_support::TempDir dir;
  const std::string bad = (dir.Path() / "bad.txt").string();
  // Line 3 drops onto stack 1, which is full.
  std::ofstream(bad) << "# two lines of notes\n0>3\n3>1\n3>2\n";
  // The tool reads the moves through --from and the game through --replay, so both paths are
  // checked with the same file.
  const Result tool = RunProgram(dir.Path(), {(kBin / "tindle-tools").string(), "solve", kLevel.string(), "--from", bad});
  EXPECT_EQ(tool.code, 2);
  const Result game = RunProgram(dir.Path(), {(kBin / "tindle").string(), "--headless", "--data-dir", (dir.Path() / "data").string(),
                                       "--level-file", kLevel.string(), "--replay", bad});
  EXPECT_EQ(game.code, 2);
  for (const Result* r : {&tool, &game}) EXPECT_NE(r->err.find("line 3"), std::string::npos) << r->err;
}

}  // namespace
