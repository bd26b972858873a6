/*
 * Gives the designer commands one way to read arguments and settle the data folder. A command adds
 * its options, calls Parse, returns at once if that yields an exit code, and only then passes the
 * parsed folder to UseDataDir.
 */
#include "tools/designer_command.h"

#include <algorithm>

#include "engine/platform.h"

namespace designer_command {

namespace {

// An empty --data-dir would put the save beside whatever the current folder is.
CLI::Validator NonEmptyFolder() {
  // CLI11 takes an empty result as acceptance and other text as the error to show.
  return CLI::Validator(
      [](std::string& dir) { return dir.empty() ? std::string("the data folder must not be empty") : std::string(); },
      "DIR");
}

}  // namespace

std::optional<int> Parse(CLI::App& app, const std::string& commandName, std::vector<std::string> args,
                         std::ostream& out, std::ostream& err) {
  // CLI11 takes a vector of arguments last first.
  std::reverse(args.begin(), args.end());
  // CallForHelp derives from ParseError, so it has to be caught first; otherwise --help would end
  // with code 2.
  try {
    app.parse(args);
  } catch (const CLI::CallForHelp&) {
    out << app.help();
    return kExitOk;
  } catch (const CLI::ParseError& e) {
    err << "tindle-tools " << commandName << ": " << e.what() << "\nRun 'tindle-tools " << commandName
        << " --help' for more information.\n";
    return kExitBadArguments;
  }
  return std::nullopt;
}

CLI::Option* AddDataDirOption(CLI::App& app, std::string& dataDir) {
  return app.add_option("--data-dir", dataDir, "The game's data folder (default: the per-user data folder)")
      ->check(NonEmptyFolder());
}

// An explicit folder replaces one set earlier. The per-user folder is looked up only when neither
// exists, and only that lookup can fail.
bool UseDataDir(const std::string& dataDir, std::string* error) {
  if (!dataDir.empty()) {
    engine::Platform::SetDataFolder(dataDir);
    return true;
  }
  if (engine::Platform::HasDataFolder()) return true;  // chosen by whoever runs the command
  auto folder = engine::DefaultDataFolder(engine::Platform::kOrganisation, engine::Platform::kApplication, error);
  if (folder) engine::Platform::SetDataFolder(*folder);
  return folder.has_value();
}

}  // namespace designer_command
