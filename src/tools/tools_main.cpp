// tindle-tools: the designer tools (generate, find, recreate, solve, validate, ...), one
// subcommand each; tool_commands.cpp lists them.
#include <iostream>
#include <string>
#include <vector>

#include "tools/tool_commands.h"

int main(int argc, char** argv) {
  tools::ToolRegistry registry;
  tools::RegisterBuiltInToolCommands(registry);
  return registry.Run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
