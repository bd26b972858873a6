/*
 * Keeps the commands in a flat list in the order they were added and picks one by a linear search
 * on its exact name. Run settles the help forms first and then hands over to the command's own
 * function, whose result becomes the exit code. Usage goes to `out` when asked for and to `err`
 * after a mistake.
 */
#include "tools/tool_commands.h"

#include <algorithm>

namespace tools {

void ToolRegistry::Add(ToolCommand command) {
  // A replacement takes the old command's place, so the order of the usage list stays.
  auto same = std::find_if(commands_.begin(), commands_.end(), [&](const ToolCommand& c) { return c.name == command.name; });
  if (same != commands_.end())
    *same = std::move(command);
  else
    commands_.push_back(std::move(command));
}

// The pointer leads into commands_, so a later Add may leave it dangling.
const ToolCommand* ToolRegistry::Find(const std::string& name) const {
  for (const ToolCommand& c : commands_)
    if (c.name == name) return &c;
  return nullptr;
}

void ToolRegistry::PrintUsage(std::ostream& out) const {
  out << "Usage: tindle-tools COMMAND [ARGS...]\n"
         "The designer tools of Tindle Sort!.\n\nCommands:\n";
  size_t width = 0;
  for (const ToolCommand& c : commands_) width = std::max(width, c.name.size());
  // Summaries line up two spaces after the longest name: with a width of 8, "find" is followed by
  // 6 spaces.
  for (const ToolCommand& c : commands_) out << "  " << c.name << std::string(width - c.name.size() + 2, ' ') << c.summary << "\n";
  out << "\nRun 'tindle-tools COMMAND --help' for the arguments of a command.\n";
}

int ToolRegistry::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) const {
  if (args.empty()) {
    err << "tindle-tools: a command is required.\n";
    PrintUsage(err);
    return 2;
  }
  const std::string& name = args[0];
  if (name == "--help" || name == "-h" || (name == "help" && args.size() == 1)) {
    PrintUsage(out);
    return 0;
  }
  if (name == "help") {
    const ToolCommand* c = Find(args[1]);
    // Words after the command's name are dropped here.
    if (c) return c->run({"--help"}, out, err);
    err << "tindle-tools: unknown command '" << args[1] << "'.\n";
    PrintUsage(err);
    return 2;
  }
  const ToolCommand* c = Find(name);
  if (!c) {
    err << "tindle-tools: unknown command '" << name << "'.\n";
    PrintUsage(err);
    return 2;
  }
  return c->run(std::vector<std::string>(args.begin() + 1, args.end()), out, err);
}

}  // namespace tools
