#pragma once
// The subcommands of tindle-tools. Each tool is one function that takes the words after
// its name and returns the exit code (0 done, 1 the work could not be done, 2 bad
// arguments), writing to the two streams it is given, so that tests run it in-process.
//
// Adding a tool: write `int RunXCommand(args, out, err)` and a summary line in your
// command file, and add one line to RegisterBuiltInToolCommands (builtin_tool_commands.cpp)
// and one to RegisterSmallToolCommands (small_tool_commands.cpp). The lists are explicit
// because the tools live in a static library, where a command file that registered itself
// from a static object would never be linked in.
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

// Every tool (builtin_tool_commands.cpp).
void RegisterBuiltInToolCommands(ToolRegistry& registry);

// The tools of the small program (small_tool_commands.cpp), the one designers run: those
// that stand on the rules and the level files alone, in-process, and the others (which need
// the save data, the board controller, the archive or the HTTP libraries) run by starting
// `fullProgram`, the program that carries every tool, in its place with the same words
// ("--verbose" first when `verbose`). The list is the same and in the same order as
// RegisterBuiltInToolCommands.
void RegisterSmallToolCommands(ToolRegistry& registry, const std::string& fullProgram, bool verbose);

}  // namespace tools
