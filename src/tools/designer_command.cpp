#include "tools/designer_command.h"

#include <algorithm>

#include "engine/platform.h"

namespace designer_command {

std::optional<int> Parse(CLI::App& app, const std::string& commandName, std::vector<std::string> args,
                         std::ostream& out, std::ostream& err) {
  // CLI11 takes a vector of arguments last first.
  std::reverse(args.begin(), args.end());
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
  return app.add_option("--data-dir", dataDir, "The game's data folder (default: the per-user data folder)");
}

void UseDataDir(const std::string& dataDir) {
  if (!dataDir.empty()) engine::Platform::SetDataFolder(dataDir);
}

}  // namespace designer_command
