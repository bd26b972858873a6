/*
 * Runs the level validation from the command line and turns its result into an exit code. Options
 * choose the level source, the number of levels, the threads and the best-moves table; the report
 * is printed first, and the table is compared with it afterwards. Logging is switched off only
 * around the validation itself. A stale table fails the command even when every level passes.
 */
#include "tools/validate_command.h"

#include <algorithm>
#include <thread>

#include "data/kest_user_data.h"
#include "engine/files.h"
#include "engine/log.h"
#include "tools/designer_command.h"
#include "tools/validate/best_moves_check.h"
#include "tools/validate/level_validation.h"

using namespace designer_command;

int RunValidateCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CLI::App app{"Check every built-in level and its stage files: it reads, its kind is the catalogue's, multi-stage "
               "levels have both stages, every board lays out and fits the camera, the lessons fit their scripts, "
               "every board can be won without boosters, and the difficulty rises with the hard levels above "
               "their neighbours. Prints one line per level and a summary.",
               "tindle-tools validate"};
  std::string folder;
  int32_t levels = Kest_UserData::MAX_LEVEL;
  // hardware_concurrency may return 0 when the number is unknown, so the default is held between 1
  // and 8; --jobs may go up to 64.
  int32_t jobs = int32_t(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
  app.add_option("--dir", folder, "Check the level files of this folder instead of the built-in ones")
      ->check(CLI::ExistingDirectory);
  app.add_option("--levels", levels, "How many levels to check, from level 1")
      ->check(CLI::Range(1, Kest_UserData::MAX_LEVEL))
      ->capture_default_str();
  std::string bestMovesFile;
  app.add_option("--best-moves", bestMovesFile,
                 "Compare the best moves with this table instead of the one built into the game")
      ->check(CLI::ExistingFile);
  app.add_option("--jobs", jobs, "Levels checked at once")->check(CLI::Range(1, 64))->capture_default_str();
  // A value here means the command ends now with that exit code; an empty one means the options
  // are filled in.
  if (auto code = Parse(app, "validate", args, out, err)) return *code;

  // The finder's classification and the layout write lines of their own that would bury
  // the report; this command reports every problem itself.
  const bool wasEnabled = engine::Log::Enabled();
  engine::Log::SetEnabled(false);
  engine::Log::SetStderrEnabled(false);
  const LevelTextSource source = folder.empty() ? LevelTextSource(BuiltInLevelText) : FolderLevelSource(folder);
  const ValidationReport report = ValidateLevels(source, levels, JudgeBoard, jobs);
  engine::Log::SetEnabled(wasEnabled);
  engine::Log::SetStderrEnabled(true);
  PrintValidation(report, out);
  // The victory popup's "best" comes from the table shipped with the built-in levels: it must
  // say what this run proves.
  std::vector<std::string> stale;
  BestMovesTable table = best_moves::Shipped();
  if (!bestMovesFile.empty()) {
    std::string why;
    // Both steps write their reason into the same text, so the message below fits an unreadable
    // file as well as one that does not parse. By then the level report is already printed.
    auto text = engine::ReadFile(bestMovesFile, &why);
    auto read = text ? best_moves::Parse(*text, &why) : std::nullopt;
    if (!read) {
      err << "tindle-tools validate: " << bestMovesFile << ": " << why << "\n";
      return kExitFailed;
    }
    table = std::move(*read);
  }
  // The shipped table describes the built-in levels, so with --dir alone there is nothing fitting
  // to compare and the step is skipped. Naming a table with --best-moves brings it back for any
  // source.
  if (folder.empty() || !bestMovesFile.empty()) stale = StaleBestMoves(TableFromReport(report, source), table);
  for (const std::string& s : stale) out << "Best moves: " << s << "\n";
  if (!stale.empty()) out << "The best-moves table is stale: run tindle-tools best-moves.\n";
  return report.Ok() && stale.empty() ? kExitOk : kExitFailed;
}
