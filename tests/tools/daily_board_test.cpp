/*
 * Covers the daily board from the calendar up to the command line. Dates are checked first, since
 * a date and an attempt number give the seed and the seed gives the board. The board tests then
 * solve the generated boards again independently, and the command tests run the tools in process
 * and compare the written file with a board made directly from the same date.
 */
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "board/level/daily_date.h"
#include "board/level/level_file.h"
#include "support/harness.h"
#include "tools/daily/daily_board.h"
#include "tools/daily_command.h"
#include "tools/solve_command.h"
#include "tools/solver/solver.h"
#include "tools/solver/solver_board.h"

namespace {

// A text that does not parse is recorded as a failure and the test goes on with a default date, so
// pass only texts meant to be valid.
DailyDate Date(const char* text) {
  std::string why;
  const std::optional<DailyDate> d = DailyDate::Parse(text, &why);
  EXPECT_TRUE(d) << text << ": " << why;
  return d.value_or(DailyDate{});
}

TEST(DailyDateTest, ParsesRealDaysAndRefusesTheRest) {
  struct Case {
    const char* text;
    bool ok;
  };
  // 2000 is a leap year because 400 divides it, while 2100 is not. 1900-02-29 would also fail for
  // being before 1970, so 2100 is the row that tests the century rule alone. "+027-01-05" has the
  // right length but a sign in place of a digit.
  const Case cases[] = {
      {"2027-01-05", true},  {"2028-02-29", true},  {"2000-02-29", true},  {"1970-01-01", true},
      {"9999-12-31", true},  {"2027-02-29", false}, {"1900-02-29", false}, {"2100-02-29", false},
      {"2027-04-31", false}, {"2027-13-01", false}, {"2027-00-10", false}, {"2027-01-00", false},
      {"1969-12-31", false}, {"27-01-05", false},   {"2027-1-5", false},   {"2027/01/05", false},
      {"2027-01-05x", false}, {"+027-01-05", false}, {"", false},
  };
  for (const Case& c : cases) {
    std::string why;
    const std::optional<DailyDate> d = DailyDate::Parse(c.text, &why);
    EXPECT_EQ(d.has_value(), c.ok) << c.text;
    if (d) EXPECT_EQ(d->Text(), c.text);
    else EXPECT_FALSE(why.empty()) << c.text;
  }
}

TEST(DailyDateTest, DaysCountAcrossMonthYearAndLeapDays) {
  EXPECT_EQ(Date("1970-01-01").Days(), 0);
  // 57 years of 365 days are 20805, plus 14 leap days from 1972 to 2024 and 4 days of January:
  // 20823.
  EXPECT_EQ(Date("2027-01-05").Days(), 20823);
  EXPECT_EQ(Date("2027-12-31").Next(), Date("2028-01-01"));
  EXPECT_EQ(Date("2028-02-28").Next(), Date("2028-02-29"));
  EXPECT_EQ(Date("2027-03-01").Previous(), Date("2027-02-28"));
  // Weekdays count from Monday as 0.
  EXPECT_EQ(Date("2027-01-05").Weekday(), 1);  // a Tuesday
  // The second before local midnight still belongs to its day.
  const int64_t midnight = Date("2027-01-06").Days() * 86400;
  EXPECT_EQ(DailyDate::FromLocalSeconds(midnight - 1), Date("2027-01-05"));
  EXPECT_EQ(DailyDate::FromLocalSeconds(midnight), Date("2027-01-06"));
  // Round trip over four years, leap day included.
  for (int64_t d = Date("2027-01-01").Days(); d < Date("2031-01-01").Days(); ++d) {
    // The loop covers 1461 days, 4 * 365 + 1. Each must survive the trip through its day number
    // and through its text.
    const DailyDate day = DailyDate::FromDays(d);
    ASSERT_EQ(day.Days(), d);
    ASSERT_EQ(DailyDate::Parse(day.Text()), day);
  }
}

// The board of a date must be the same on every platform and standard library: a fixed date's
// id (a hash of its file text) is written down here, so a change in the drawing shows.
TEST(DailyBoardTest, ADateAlwaysMakesTheSameBoard) {
  const DailyDate date = Date("2027-01-05");
  const auto first = daily::MakeDailyBoard(date);
  const auto again = daily::MakeDailyBoard(date);
  ASSERT_TRUE(first && again);
  EXPECT_EQ(SerializeLevelData(first->level), SerializeLevelData(again->level));
  EXPECT_EQ(first->shortest, again->shortest);
  // The date takes ten characters and the dash one, so the rest starts at 11. This holds only if
  // the id begins with the date.
  EXPECT_EQ(first->id, "2027-01-05-" + first->id.substr(11));
  EXPECT_EQ(first->id, daily::DailyBoardId(date, first->level));
  // These two values are fixed on purpose. Two calls in one run could agree with each other and
  // still both differ from the boards players had before a change.
  EXPECT_EQ(first->id, "2027-01-05-ef091868");
  EXPECT_EQ(first->shortest, 19);
}

// Takes 60 days in a row, from 2027-12-20 to 2028-02-17, so the run crosses a year's end. Boards
// are compared by their whole serialized text, and a repeat shows when insert reports that the
// text was already in the set.
TEST(DailyBoardTest, EveryDayOfAYearHasItsOwnProvenBoard) {
  std::set<std::string> boards;
  DailyDate day = Date("2027-12-20");
  for (int i = 0; i < 60; ++i, day = day.Next()) {
    std::string why;
    const auto board = daily::MakeDailyBoard(day, &why);
    ASSERT_TRUE(board) << day.Text() << ": " << why;
    EXPECT_TRUE(boards.insert(SerializeLevelData(board->level)).second) << day.Text() << " repeats a board";
    EXPECT_GE(board->shortest, daily::kMinShortest);
    std::vector<std::string> problems;
    EXPECT_TRUE(CheckLevelData(board->level, &problems)) << day.Text();
    // The solver, asked again from the board alone, agrees on the shortest and its moves win.
    const auto solverBoard = solver::SolverBoard::Build(board->level, {}, &why);
    ASSERT_TRUE(solverBoard) << why;
    solver::SolveOptions shortest;
    shortest.shortest = true;
    const solver::SolveResult result = solver::Solve(*solverBoard, shortest);
    ASSERT_EQ(result.status, solver::SolveStatus::Solved) << day.Text();
    EXPECT_TRUE(result.shortest);
    // The move count stored with the board must equal a fresh shortest solution, and the replay
    // checks that those moves really win.
    EXPECT_EQ(int(result.moves.size()), board->shortest) << day.Text();
    EXPECT_TRUE(solver::ReplayWins(*solverBoard, result.moves)) << day.Text();
  }
}

TEST(DailyBoardTest, ADateWhoseCandidateFailsTakesTheNextSeed) {
  const DailyDate date = Date("2027-01-05");
  const auto first = daily::MakeDailyBoard(date);
  ASSERT_TRUE(first);
  // The rest of the test needs the first seed to succeed under the default options; otherwise
  // raising the minimum would not show the step to a later seed.
  ASSERT_EQ(first->attempt, 0);
  // Asking for more moves than the first candidate takes fails it: a later seed is kept, and
  // it is the board that seed draws.
  daily::MakeOptions harder;
  // One more than the first board's own shortest is the smallest limit that rejects it: with 19
  // moves the limit becomes 20.
  harder.minShortest = first->shortest + 1;
  const auto later = daily::MakeDailyBoard(date, nullptr, harder);
  ASSERT_TRUE(later);
  EXPECT_GT(later->attempt, 0);
  EXPECT_GT(later->shortest, first->shortest);
  // The kept seed must follow from the date and the attempt number, and drawing from that seed
  // again must give the same board, so nothing else may influence the draw.
  EXPECT_EQ(later->seed, daily::DailySeed(date, later->attempt));
  EXPECT_EQ(SerializeLevelData(later->level), SerializeLevelData(daily::DailyCandidate(later->seed)));

  // With room for almost no search every candidate fails, and the date says so.
  daily::MakeOptions starved;
  starved.maxStates = 1;
  std::string why;
  EXPECT_FALSE(daily::MakeDailyBoard(date, &why, starved));
  EXPECT_NE(why.find("candidates"), std::string::npos) << why;
}

struct CommandRun {
  int code;
  std::string out, err;
};

// Takes the command as a function pointer, so the daily and solve commands are run and captured in
// the same way.
CommandRun RunTool(int (*command)(const std::vector<std::string>&, std::ostream&, std::ostream&),
               std::vector<std::string> args) {
  std::ostringstream out, err;
  const int code = command(args, out, err);
  return {code, out.str(), err.str()};
}

// Follows one board through both commands: daily writes the file, the file must match a board made
// directly from the date, and solve must find the same shortest count from the file alone.
TEST(DailyCommandTest, WritesTheDatesBoardThatSolveProves) {
  testing_support::TempDir dir;
  const std::string file = (dir.Path() / "daily.json").string();
  const CommandRun made = RunTool(RunDailyCommand, {"2027-01-05", "--out", file});
  ASSERT_EQ(made.code, 0) << made.err;
  const auto board = daily::MakeDailyBoard(Date("2027-01-05"));
  ASSERT_TRUE(board);
  EXPECT_NE(made.out.find("shortest " + std::to_string(board->shortest) + " moves"), std::string::npos) << made.out;
  EXPECT_NE(made.out.find(board->id), std::string::npos) << made.out;

  std::string why;
  const std::optional<LevelData> written = ReadLevelFile(file, &why);
  ASSERT_TRUE(written) << why;
  EXPECT_EQ(SerializeLevelData(*written), SerializeLevelData(board->level));
  const CommandRun solved = RunTool(RunSolveCommand, {file, "--shortest"});
  EXPECT_EQ(solved.code, 0) << solved.err;
  EXPECT_NE(solved.out.find("solved in " + std::to_string(board->shortest) + " moves (shortest)"), std::string::npos)
      << solved.out;
}

TEST(DailyCommandTest, RefusesBadDatesAndUnwritableFiles) {
  testing_support::TempDir dir;
  const std::string file = (dir.Path() / "daily.json").string();
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* says;
  };
  // Code 2 stands for arguments that are refused and code 1 for a file that cannot be written.
  // 1969-12-31 is a real day, so its message is about the range, not the calendar. The last path
  // ends in a slash under folders that do not exist.
  const Case cases[] = {
      {{"2027-02-29", "--out", file}, 2, "not a day of the calendar"},
      {{"2027-1-5", "--out", file}, 2, "not a date written YYYY-MM-DD"},
      {{"1969-12-31", "--out", file}, 2, "outside"},
      {{"2027-01-05"}, 2, "--out"},
      {{"2027-01-05", "--out", (dir.Path() / "no" / "such" / "x.json").string() + "/"}, 1, "cannot be written"},
  };
  for (const Case& c : cases) {
    const CommandRun run = RunTool(RunDailyCommand, c.args);
    EXPECT_EQ(run.code, c.code) << c.args[0];
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }
  // Refused dates must not leave a file behind.
  EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
