#pragma once
// What the designer commands (generate, find, recreate) share: reading their arguments with
// CLI11 the same way, so that --help, errors and exit codes agree across the tool.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace designer_command {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;  // the arguments were fine, the work could not be done
constexpr int kExitBadArguments = 2;

// Parses `args` (the words after the command's name) into `app`. Returns an exit code when
// the command must end here: 0 after printing the help, 2 after printing what was wrong.
std::optional<int> Parse(CLI::App& app, const std::string& commandName, std::vector<std::string> args,
                         std::ostream& out, std::ostream& err);

// Adds "--data-dir DIR": where the game's data folder lies (the per-user one by default).
CLI::Option* AddDataDirOption(CLI::App& app, std::string& dataDir);
// Points the game's data folder at `dataDir`, or (when none was given and none was set
// before) at the per-user one;
// false (and `error` says why) when there is no per-user folder either.
bool UseDataDir(const std::string& dataDir, std::string* error);

}  // namespace designer_command
