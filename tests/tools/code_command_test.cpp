/*
 * Checks level codes in two ways. Each built-in board is encoded, decoded and solved next to the
 * original, and both must need the same number of moves. The code command is then run in process
 * with string streams in place of the console, which lets the tests compare its exit code, its
 * output and its error text.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <sstream>

#include "board/level/level_code.h"
#include "board/level/level_file.h"
#include "board/level/level_file_name.h"
#include "board/model/board_info.h"
#include "engine/files.h"
#include "support/harness.h"
#include "tools/code_command.h"
#include "tools/solver/solver.h"

namespace {

const std::filesystem::path kLevels = std::filesystem::path(TINDLE_SOURCE_DIR) / "assets/datagame/Levels";

// Both strings are overwritten on each call, so a code taken from the output must be copied before
// the next run.
int RunCode(std::vector<std::string> args, std::string* out, std::string* err) {
  std::ostringstream o, e;
  const int code = RunCodeCommand(args, o, e);
  *out = o.str();
  *err = e.str();
  return code;
}

solver::SolveResult SolveShortest(const LevelData& level, int32_t number) {
  board::BoardSetup setup;
  // The setup takes an index from 0 while the number counts from 1. A level whose layout does not
  // matter keeps the default setup.
  if (board::LayoutMatters(level)) setup = board::SetupFromLayout(level, number - 1);
  auto board = solver::SolverBoard::Build(level, setup, nullptr);
  if (!board) return {};
  solver::SolveOptions options;
  options.shortest = true;
  return solver::Solve(*board, options);
}

// Each board from its code, solved with the same setup as the file's own board (the stages'
// rules read only what every board of a level carries alike). Four boards at a time.
TEST(LevelCodeSolve, EveryBuiltInBoardFromItsCodeSolvesInTheSameMoves) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(kLevels)) files.push_back(entry.path());
  // Pins the number of files, so a board that goes missing or an extra one is noticed. Update it
  // when levels are added or removed.
  ASSERT_EQ(files.size(), 448u);
  struct Outcome {
    std::string error;
    solver::SolveResult before, after;
  };
  std::vector<Outcome> outcomes(files.size());
  // Each next++ hands out an index once, so no two workers take the same file. A worker writes
  // only to its own slot of outcomes, which is sized beforehand and never grows, so the slots need
  // no lock.
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i = next++; i < files.size(); i = next++) {
      Outcome& o = outcomes[i];
      const std::optional<LevelData> level = ReadLevelFile(files[i], &o.error);
      // Each step runs only if the one before it gave a value, so the error left in the slot
      // belongs to the step that failed.
      const std::optional<std::string> code = level ? EncodeLevelCode(*level, &o.error) : std::nullopt;
      const std::optional<LevelData> decoded = code ? DecodeLevelCode(*code, &o.error) : std::nullopt;
      if (!decoded) continue;
      const int32_t number = ParseLevelFileName(files[i].filename().string(), true)->number;
      o.before = SolveShortest(*level, number);
      o.after = SolveShortest(*decoded, number);
    }
  };
  std::vector<std::thread> pool;
  for (int t = 0; t < 3; ++t) pool.emplace_back(work);
  // The calling thread works as well, which makes four workers with the three in the pool.
  work();
  for (std::thread& t : pool) t.join();
  // Results are judged only after the join, on the test's own thread: an ASSERT inside the worker
  // lambda would return from the lambda, not end the test.
  for (size_t i = 0; i < files.size(); ++i) {
    const Outcome& o = outcomes[i];
    ASSERT_TRUE(o.error.empty()) << files[i] << " " << o.error;
    ASSERT_EQ(o.after.status, solver::SolveStatus::Solved) << files[i];
    EXPECT_TRUE(o.after.shortest) << files[i];
    EXPECT_EQ(o.after.moves.size(), o.before.moves.size()) << files[i];
  }
}

TEST(CodeCommand, EncodesAFileAndDecodesItIntoTheSameFile) {
  testing_support::TempDir dir;
  const std::filesystem::path source = kLevels / "Level_213.json";
  std::string out, err;
  ASSERT_EQ(RunCode({"encode", source.string()}, &out, &err), 0) << err;
  ASSERT_FALSE(out.empty());
  // The code is the first line of the output, taken without its newline.
  const std::string code = out.substr(0, out.find('\n'));
  const std::filesystem::path written = dir.Path() / "shared.json";
  ASSERT_EQ(RunCode({"decode", code, "--out", written.string()}, &out, &err), 0) << err;
  std::string why;
  const auto original = ReadLevelFile(source, &why), back = ReadLevelFile(written, &why);
  ASSERT_TRUE(original && back) << why;
  // Compares the serialized form, so differences in spacing between the two files do not matter.
  EXPECT_EQ(SerializeLevelData(*back), SerializeLevelData(*original));
  // Without --out the file is printed.
  ASSERT_EQ(RunCode({"decode", code}, &out, &err), 0) << err;
  EXPECT_EQ(out, SerializeLevelData(*original) + "\n");
}

TEST(CodeCommand, RefusesWhatIsNoLevelAndNoCode) {
  testing_support::TempDir dir;
  const std::filesystem::path bad = dir.Path() / "bad.json";
  {
    std::string why;
    // One tube with room for 2 balls holds 3, so the file is valid JSON but not a valid level.
    ASSERT_TRUE(engine::WriteFileAtomic(bad, R"({"tubes":[{"maxBallCapacity":2,"layers":[{"ballIds":[1,1,1]}]}]})", &why));
  }
  std::string out, err;
  EXPECT_EQ(RunCode({"encode", bad.string()}, &out, &err), 2);
  EXPECT_NE(err.find("more than its capacity"), std::string::npos) << err;
  // The '!' is the eighth character counted from 1, the position the message must give.
  EXPECT_EQ(RunCode({"decode", "BAAAYIE!3Zjw", "--out", (dir.Path() / "x.json").string()}, &out, &err), 2);
  EXPECT_NE(err.find("character 8 ('!')"), std::string::npos) << err;
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "x.json"));
  EXPECT_EQ(RunCode({"decode"}, &out, &err), 2);
}

}  // namespace
