/*
 * Makes the board of one date, writes it as a level file and then reports on it as text or JSON.
 * The steps run in order and each ends the command on failure: a bad date gives the bad-arguments
 * code, while a date without a board or a file that cannot be written gives the failed code. The
 * report comes last, so it is printed only once the file is written.
 */
#include "tools/daily_command.h"

#include <chrono>
#include <nlohmann/json.hpp>

#include "tools/daily/daily_board.h"
#include "tools/designer_command.h"
#include "tools/generator/level_gens_folder.h"

int RunDailyCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CLI::App app{"Write the daily board of a calendar date as a level file and print the moves of its shortest solution "
               "(proven by the solver). Every machine writes the same board for the same date.",
               "tindle-tools daily"};
  std::string dateText, outFile;
  bool json = false;
  app.add_option("DATE", dateText, "The date, YYYY-MM-DD")->required();
  app.add_option("--out", outFile, "The level file to write")->required();
  app.add_flag("--json", json, "Print the result as JSON");
  if (auto code = designer_command::Parse(app, "daily", args, out, err)) return *code;

  std::string why;
  const std::optional<DailyDate> date = DailyDate::Parse(dateText, &why);
  if (!date) {
    err << "tindle-tools daily: " << why << ".\n";
    return designer_command::kExitBadArguments;
  }
  const auto start = std::chrono::steady_clock::now();
  // The time measured here covers every candidate tried for the date, rejected ones included, but
  // not the writing of the file.
  const std::optional<daily::DailyBoard> board = daily::MakeDailyBoard(*date, &why);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (!board) {
    err << "tindle-tools daily: " << date->Text() << ": " << why << ".\n";
    return designer_command::kExitFailed;
  }
  if (!WriteLevelFile(outFile, board->level, &why)) {
    err << "tindle-tools daily: " << outFile << ": the level file cannot be written: " << why << ".\n";
    return designer_command::kExitFailed;
  }
  if (json) {
    // A braced list of pairs that each start with a string becomes a JSON object, not an array.
    out << nlohmann::json{{"date", date->Text()},     {"id", board->id},         {"shortest", board->shortest},
                          {"attempt", board->attempt}, {"stacks", board->level.tubes.size()}, {"file", outFile},
                          {"milliseconds", ms}}
               .dump(2)
        << "\n";
  } else {
    // The stack count includes the empty stacks, and the seed number counts from 0, so 0 means
    // that the first candidate was kept. The milliseconds are cut to a whole number.
    out << date->Text() << ": board " << board->id << " (" << board->level.tubes.size() << " stacks, seed "
        << board->attempt << " of the date), shortest " << board->shortest << " moves, made in " << int(ms)
        << " ms: " << outFile << "\n";
  }
  return designer_command::kExitOk;
}
