// tindle-tools solve and the command shell, run in-process on level files in a temporary
// folder.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "board/model/move_text.h"
#include "engine/files.h"
#include "support/harness.h"
#include "tools/solve_command.h"
#include "tools/solver_fixture.h"
#include "tools/tool_commands.h"

namespace solver_test {
namespace {

// The code starts at -1, so a run that never set it cannot pass for a success.
struct CommandRun {
  int code = -1;
  std::string out, err;
};

CommandRun Solve(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  CommandRun r;
  r.code = RunSolveCommand(args, out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

class SolveCommandTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& text) {
    const auto path = dir_.Path() / name;
    std::ofstream(path) << text;
    return path.string();
  }
  // Two colours swapped between two stacks, one empty stack: three moves.
  std::string Solvable() { return Write("Level_3.json", SerializeLevelData(Level({{0, 2, {{0, 1}}}, {0, 2, {{1, 0}}}, {0, 2, {{}}}}))); }

  // One folder per test, so tests may reuse a file name such as locked.json with no leftovers from
  // one another.
  testing_support::TempDir dir_;
};

// The board takes three pours, for example 0>2, 1>0 and 1>2: the first frees a place in stack 0,
// the second completes one colour there, and the third brings the other together in stack 2.
TEST_F(SolveCommandTest, PrintsTheShortestMovesAsTaps) {
  const CommandRun r = Solve({Solvable(), "--shortest"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("solved in 3 moves (shortest)"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("each counts as a move"), std::string::npos);
  EXPECT_NE(r.out.find("states expanded"), std::string::npos);
  // The moves are numbered from 1, so a missing fourth line means the list ends at three.
  EXPECT_EQ(r.out.find("  4. "), std::string::npos);
  // Each move line: its number, the move in its one text form, what it carries.
  std::istringstream lines(r.out);
  int listed = 0;
  for (std::string line; std::getline(lines, line);) {
    // Only the number due next is accepted, so headings and totals are skipped, and a list that is
    // out of order or has gaps leaves the final count short of three.
    const std::string number = "  " + std::to_string(listed + 1) + ". ";
    if (line.rfind(number, 0) != 0) continue;
    const std::string rest = line.substr(number.size());
    board::Move m;
    // Two blanks and a bracket divide the move from the note on what it carries; the part before
    // them must parse as a move on its own.
    EXPECT_TRUE(board::ParseMove(rest.substr(0, rest.find("  (")), m)) << line;
    EXPECT_EQ(m.kind, board::MoveKind::Pour) << line;
    EXPECT_NE(rest.find(" of colour "), std::string::npos) << line;
    ++listed;
  }
  EXPECT_EQ(listed, 3) << r.out;
}

TEST_F(SolveCommandTest, JsonMovesReplayToAWin) {
  const std::string file = Solvable();
  const CommandRun r = Solve({file, "--shortest", "--json"});
  ASSERT_EQ(r.code, 0) << r.err;
  const auto j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["status"], "solved");
  EXPECT_EQ(j["shortest"], true);
  EXPECT_EQ(j["keyUseCountsAsMove"], true);
  std::vector<solver::SolverMove> moves;
  for (const auto& m : j["moves"]) {
    moves.push_back({m["from"].get<int8_t>(), m["to"].get<int8_t>()});
    // The text must agree with the two numbers beside it: from 0 to 2 is "0>2".
    EXPECT_EQ(m["text"], std::to_string(m["from"].get<int>()) + ">" + std::to_string(m["to"].get<int>()));
  }
  EXPECT_EQ(j["moveCount"], moves.size());
  const auto level = ParseLevelData(SerializeLevelData(Level({{0, 2, {{0, 1}}}, {0, 2, {{1, 0}}}, {0, 2, {{}}}})), nullptr);
  // The moves are played on a board rebuilt from the same level, so the win is checked apart from
  // the status the command reports.
  EXPECT_TRUE(solver::ReplayWins(Board(*level), moves));
}

TEST_F(SolveCommandTest, KeysAreUsedOnlyWhenAllowed) {
  // Both open stacks are full, two blocks in two places, and the third is locked. No pour is
  // possible until a key opens it, which is why the same file has no solution without keys and one
  // with a single key.
  const std::string file = Write("locked.json", SerializeLevelData(Level({{0, 2, {{0, 1}}}, {0, 2, {{1, 0}}}, {6, 1, {{}}}})));
  const CommandRun none = Solve({file});
  // Exit code 1 means the command ran but found no solution; bad arguments and unusable files give
  // 2.
  EXPECT_EQ(none.code, 1);
  EXPECT_NE(none.out.find("no solution"), std::string::npos) << none.out;
  const CommandRun one = Solve({file, "--keys", "1", "--shortest"});
  EXPECT_EQ(one.code, 0);
  EXPECT_NE(one.out.find("1 key use "), std::string::npos) << one.out;
  EXPECT_NE(one.out.find(". key  (opens a lock of stack 2)"), std::string::npos) << one.out;
}

TEST_F(SolveCommandTest, WritesTheMovesAsAReplayFile) {
  const std::string file = Write("locked.json", SerializeLevelData(Level({{0, 2, {{0, 1}}}, {0, 2, {{1, 0}}}, {6, 1, {{}}}})));
  const auto replay = dir_.Path() / "solution.txt";
  const CommandRun r = Solve({file, "--keys", "1", "--json", "--replay", replay.string()});
  ASSERT_EQ(r.code, 0) << r.err;
  const auto j = nlohmann::json::parse(r.out);
  const std::optional<std::string> text = engine::ReadFile(replay);
  ASSERT_TRUE(text);
  const board::Replay read = board::ParseReplay(*text);
  ASSERT_TRUE(read.Ok()) << read.error;
  // Equal lengths are required before the loop, which indexes both lists and would run past the
  // shorter one. The file and the JSON must then tell the same moves in the same order.
  ASSERT_EQ(read.moves.size(), j["moves"].size());
  for (size_t i = 0; i < read.moves.size(); ++i) EXPECT_EQ(board::FormatMove(read.moves[i]), j["moves"][i]["text"]);
  EXPECT_EQ(board::FormatMove(read.moves.front()), "key") << "the key comes first: nothing moves before it";
  // The parent folder does not exist, so the replay cannot be opened. The exit code is 1 although
  // the board is solvable, since the file asked for was not delivered.
  const CommandRun unwritable = Solve({file, "--keys", "1", "--replay", (dir_.Path() / "no" / "such" / "x").string()});
  EXPECT_EQ(unwritable.code, 1);
  EXPECT_NE(unwritable.err.find("cannot be written"), std::string::npos) << unwritable.err;
}

TEST_F(SolveCommandTest, BadArgumentsAndFilesExitWithTwo) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    const char* message;
  };
  // These two files fail at different stages: the first is not JSON at all, while the second
  // parses and is refused for its capacity of 40. Each has its own message.
  const std::string notJson = Write("broken.json", "{ not json");
  const std::string badLevel = Write("bad.json", R"({"tubes":[{"maxBallCapacity":40,"layers":[{"ballIds":[1]}]}]})");
  const Case cases[] = {
      {"no file", {}, "LEVEL_FILE is required"},
      {"a file that is not there", {(dir_.Path() / "missing.json").string()}, "cannot be read"},
      {"not JSON", {notJson}, "is not a level file"},
      {"a capacity the game refuses", {badLevel}, "is not a valid level"},
      {"an unknown option", {Solvable(), "--fast"}, "--fast"},
      {"a negative key count", {Solvable(), "--keys", "-1"}, "--keys"},
  };
  for (const Case& c : cases) {
    const CommandRun r = Solve(c.args);
    EXPECT_EQ(r.code, 2) << c.what;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.what << ": " << r.err;
    // Errors go to stderr alone, so a program reading stdout never gets part of a result from a
    // refused call.
    EXPECT_TRUE(r.out.empty()) << c.what;
  }
  const CommandRun help = Solve({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("--shortest"), std::string::npos);
}

// The program as a designer runs it: the game's code it runs logs (an eight-stack board
// with leaves is laid out, and the layout notes its choices), but stderr stays empty
// unless asked.
TEST_F(SolveCommandTest, TheProgramWritesToStderrOnlyWhenAskedTo) {
  const std::filesystem::path program = std::filesystem::path(TINDLE_BINARY_DIR) / "tindle-tools";
  // The test needs the separately built program, so without it the test is skipped rather than
  // failed.
  if (!std::filesystem::exists(program)) GTEST_SKIP() << program << " is not built";
  LevelData level = StandardBoard(6, 5);
  // Puts leaves on the seventh of the eight stacks, which gives the layout a choice to log; the
  // verbose runs below look for that note.
  level.tubes[6].mappleData = 1;
  const std::string file = Write("Level_8.json", SerializeLevelData(level));
  const auto errFile = dir_.Path() / "stderr.txt";
  auto run = [&](const std::string& words) {
    const std::string command = program.string() + " " + words + " > /dev/null 2> " + errFile.string();
    const int status = std::system(command.c_str());
    // Only a failure to start the shell is checked: the last run below is meant to fail, so its
    // exit status is not held against it.
    EXPECT_NE(status, -1) << command;
    return engine::ReadFile(errFile).value_or("<none>");
  };
  EXPECT_EQ(run("solve --shortest " + file), "");
  EXPECT_NE(run("solve --shortest --verbose " + file).find("tube3slot: "), std::string::npos);
  // The switch works before the command name as well as after it.
  EXPECT_NE(run("--verbose solve " + file).find("tube3slot: "), std::string::npos);
  EXPECT_NE(run("solve").find("LEVEL_FILE is required"), std::string::npos) << "errors are still shown";
}

TEST(ToolShell, DispatchesAndExplainsItsCommands) {
  tools::ToolRegistry registry;
  std::vector<std::string> seen;
  // Keeps the words it was given, so the checks below can see just what the shell handed over.
  registry.Add({"echo", "Repeats its words", [&](const std::vector<std::string>& args, std::ostream& out, std::ostream&) {
                  seen = args;
                  out << "echoed";
                  return 0;
                }});
  auto run = [&](const std::vector<std::string>& args) {
    std::ostringstream out, err;
    CommandRun r;
    r.code = registry.Run(args, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
  };
  const CommandRun ok = run({"echo", "a", "b"});
  EXPECT_EQ(ok.code, 0);
  // The command's own name is taken off before the rest is passed on.
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(run({"help", "echo"}).code, 0);
  // "help echo" reaches the command as "echo --help", so a command explains itself by handling
  // that one option.
  EXPECT_EQ(seen, (std::vector<std::string>{"--help"}));
  const CommandRun usage = run({"--help"});
  EXPECT_EQ(usage.code, 0);
  EXPECT_NE(usage.out.find("echo  Repeats its words"), std::string::npos) << usage.out;
  const CommandRun unknown = run({"frobnicate"});
  EXPECT_EQ(unknown.code, 2);
  EXPECT_NE(unknown.err.find("unknown command 'frobnicate'"), std::string::npos);
  // No command at all is an error with code 2, unlike asking for the usage with --help, which
  // gives 0.
  EXPECT_EQ(run({}).code, 2);

  // A second registry, so that the names found come from the built-in registration and not from
  // the echo command above. They are only looked up, not run.
  tools::ToolRegistry builtIn;
  tools::RegisterBuiltInToolCommands(builtIn);
  for (const char* name : {"solve", "generate", "find", "recreate", "validate"})
    EXPECT_NE(builtIn.Find(name), nullptr) << name;
}

}  // namespace
}  // namespace solver_test
