/*
 * Runs the lint from the command line: reads the options, lints the folder, prints the report and,
 * if asked, writes the curve as a PNG. Trouble with the folder is reported on `err` as a bad
 * argument, before any report is printed. Otherwise the exit code depends on failed files and on
 * whether the picture could be written.
 */
#include "tools/lint_command.h"

#include <algorithm>
#include <thread>

#include "board/level/game_defs.h"
#include "board/level/level_catalogue.h"
#include "engine/files.h"
#include "engine/log.h"
#include "tools/designer_command.h"
#include "tools/lint/curve_plot.h"
#include "tools/lint/pack_lint.h"
#include "tools/solver/position_settle.h"

using namespace designer_command;

namespace {

// Reads numbers between commas and skips pieces that do not start with one: "3,x,7" gives 3 and 7.
// The last piece has no comma, so it runs to the end of the text.
std::vector<int32_t> ParseIndexList(const std::string& text) {
  std::vector<int32_t> out;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t comma = std::min(text.find(',', start), text.size());
    try {
      out.push_back(std::stoi(text.substr(start, comma - start)));
    } catch (const std::exception&) {
    }
    start = comma + 1;
  }
  return out;
}

}  // namespace

int RunLintCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CLI::App app{"Check every level file (*.json) of a folder: it reads and passes the level check, the solver wins it "
               "(shortest) or proves it cannot be won, no two files hold the same board up to renamed colours and "
               "reordered stacks; then print the pack's difficulty curve (moves and states searched per level, hard "
               "levels marked). Exits with 1 when a file fails.",
               "tindle-tools lint"};
  std::string folder, plot;
  lint::LintOptions options;
  // The hardware count may be 0 when it is unknown, hence the lower bound of 1.
  options.jobs = int32_t(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
  app.add_option("DIR", folder, "The folder of level files")->required()->check(CLI::ExistingDirectory);
  app.add_option("--plot", plot, "Also draw the difficulty curve into this PNG file");
  app.add_option("--jobs", options.jobs, "Files solved at once")->check(CLI::Range(1, 64))->capture_default_str();
  app.add_option("--max-states", options.maxStates, "A board whose search passes this many states fails")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
  if (auto done = Parse(app, "lint", args, out, err)) return *done;

  options.proofThreads = solver::ProofThreads();
  options.hardLevels = ParseIndexList(kBuiltInConfigHard);
  std::string why;
  lint::PackLint result;
  {
    // The rules and the layout log for the game's sake; the lint reports every finding itself.
    const engine::QuietLog quiet;
    result = lint::LintFolder(folder, options, &why);
  }
  // Only a listing failure sets `why` here; unreadable level files are findings in the result.
  if (!why.empty()) {
    err << "tindle-tools lint: " << why << "\n";
    return kExitBadArguments;
  }
  if (result.files.empty()) {
    err << "tindle-tools lint: " << folder << " holds no level file (*.json)\n";
    return kExitBadArguments;
  }
  lint::PrintLint(result, out);
  // The text report is already out, so a failed write loses only the picture, but the command then
  // exits with a failure even if every file passed.
  if (!plot.empty()) {
    if (!engine::WriteFileAtomic(plot, lint::EncodePng(lint::PlotCurve(result.curve)), &why)) {
      err << "tindle-tools lint: " << plot << " cannot be written: " << why << "\n";
      return kExitFailed;
    }
    out << "The curve is drawn in " << plot << "\n";
  }
  // Warnings and duplicates do not affect the exit code; only files with problems do.
  return result.Failed() == 0 ? kExitOk : kExitFailed;
}
