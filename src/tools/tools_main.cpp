// tindle-tools: the designer tools (generate, find, recreate, solve, validate, ...), one
// subcommand each; tool_commands.cpp lists them.
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "engine/log.h"
#include "tools/tool_commands.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // The tools print their own results and errors. The game's code they run logs for the
  // game's sake (the layout's choices, files it falls back from), which a designer sees only
  // when asking: "--verbose" before the command, or among the arguments of one that takes it.
  const bool verbose = std::find(args.begin(), args.end(), "--verbose") != args.end();
  if (!args.empty() && args.front() == "--verbose") args.erase(args.begin());
  engine::Log::SetEnabled(verbose);
  engine::Log::SetStderrEnabled(verbose);
  tools::ToolRegistry registry;
  tools::RegisterBuiltInToolCommands(registry);
  return registry.Run(args, std::cout, std::cerr);
}
