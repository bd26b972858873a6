#pragma once
// The subcommands of tindle-tools. Each tool is one function that takes the words after
// its name and returns the exit code (0 done, 1 the work could not be done, 2 bad
// arguments), writing to the two streams it is given, so that tests run it in-process.
//
// Adding a tool: write `int RunXCommand(args, out, err)` and a summary line in your
// command file, and add one line to RegisterBuiltInToolCommands (tool_commands.cpp). The
// list is explicit because the tools live in a static library, where a command file that
// registered itself from a static object would never be linked in.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace tools {

using ToolRun = std::function<int(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)>;

struct ToolCommand {
  std::string name;
  std::string summary;  // one line for the command list of --help
  ToolRun run;
};

class ToolRegistry {
 public:
  // A second command of the same name replaces the first.
  void Add(ToolCommand command);
  const ToolCommand* Find(const std::string& name) const;
  const std::vector<ToolCommand>& Commands() const { return commands_; }

  // Runs the command named by the first word with the words after it. Without words,
  // with an unknown command or "--help", prints the command list (exit 0 for --help and
  // "help", 2 otherwise); "help COMMAND" is COMMAND --help.
  int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) const;

 private:
  void PrintUsage(std::ostream& out) const;
  std::vector<ToolCommand> commands_;
};

// Every tool the program carries.
void RegisterBuiltInToolCommands(ToolRegistry& registry);

}  // namespace tools
