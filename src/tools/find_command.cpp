#include "tools/find_command.h"

#include "data/kest_user_data.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "tools/designer_command.h"
#include "tools/finder/test_level_finder.h"

using namespace designer_command;

int RunFindCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CLI::App app{
      "Classify every level (downloaded files by the game's lookup rule, else the built-in ones) and print "
      "the level kind list, one code per level, each followed by a comma.",
      "tindle-tools find"};
  std::string dataDir;
  int32_t levels = Kest_UserData::MAX_LEVEL;
  bool verbose = false;
  AddDataDirOption(app, dataDir);
  app.add_option("--levels", levels, "How many levels to scan, from level 1")
      ->check(CLI::Range(1, Kest_UserData::MAX_LEVEL))
      ->capture_default_str();
  app.add_flag("--verbose", verbose, "Also show where each level was looked up");
  if (auto code = Parse(app, "find", args, out, err)) return *code;

  std::string why;
  if (!UseDataDir(dataDir, &why)) {
    err << "tindle-tools find: " << why << ".\n";
    return kExitBadArguments;
  }
  // The finder writes its notes (and the list) to the log at error level, so that they stand
  // out in the game's log; here they are no errors. Notes are shown with --verbose, as plain
  // lines; warnings are always shown.
  const bool wasEnabled = engine::Log::Enabled();
  engine::Log::SetEnabled(verbose);
  engine::Log::SetStderrEnabled(false);
  const int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view line) {
    if (level == engine::LogLevel::Warning) err << "warning: " << line << "\n";
    else if (verbose) err << line << "\n";
  });
  TestLevelFinder finder;
  const TestLevelFinder::ScanResult scan = finder.Scan(levels);
  engine::Log::RemoveSink(sink);
  engine::Log::SetStderrEnabled(true);
  engine::Log::SetEnabled(wasEnabled);
  engine::Prefs::CloseShared();

  if (!scan.ok) {
    err << "tindle-tools find: " << scan.error << " (after " << scan.scanned << " levels).\n";
    return kExitFailed;
  }
  out << finder.levelBuilder << "\n";
  return kExitOk;
}
