// tindle-tools: the designer tools (generate, find, recreate, solve, validate, ...), one
// subcommand each; tool_commands.h lists them. Built twice: tindle-tools, the small
// program designers run, and tindle-tools-full (TINDLE_TOOLS_FULL), which carries every
// tool and which the small one starts for the tools it does not carry.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/log.h"
#include "tools/tool_commands.h"

namespace {

#ifndef TINDLE_TOOLS_FULL
// tindle-tools-full beside this program.
std::string FullProgram(const char* argv0) {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) self = std::filesystem::absolute(argv0, ec);
  return (self.parent_path() / "tindle-tools-full").string();
}
#endif

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // The tools print their own results and errors. The game's code they run logs for the
  // game's sake (the layout's choices, files it falls back from), which a designer sees only
  // when asking: "--verbose" before the command, or among the arguments of one that takes it.
  const bool verbose = std::find(args.begin(), args.end(), "--verbose") != args.end();
  const bool verboseFirst = !args.empty() && args.front() == "--verbose";
  if (verboseFirst) args.erase(args.begin());
  engine::Log::SetEnabled(verbose);
  engine::Log::SetStderrEnabled(verbose);
  tools::ToolRegistry registry;
#ifdef TINDLE_TOOLS_FULL
  tools::RegisterBuiltInToolCommands(registry);
#else
  tools::RegisterSmallToolCommands(registry, FullProgram(argv[0]), verboseFirst);
#endif
  return registry.Run(args, std::cout, std::cerr);
}
