/*
 * Fills the small program's command registry. Some commands run in this process through their Run
 * functions; the others are registered under the same names and summaries, but running one
 * replaces the process with the full program, which gets the same arguments.
 */
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "tools/best_moves_command.h"
#include "tools/build_levels_command.h"
#include "tools/code_command.h"
#include "tools/daily_command.h"
#include "tools/find_command.h"
#include "tools/generate_command.h"
#include "tools/lint_command.h"
#include "tools/pack_command.h"
#include "tools/recreate_command.h"
#include "tools/serve_command.h"
#include "tools/soak_command.h"
#include "tools/solve_command.h"
#include "tools/tool_commands.h"
#include "tools/validate_command.h"

namespace tools {
namespace {

// Replaces this process by `program` run with `words`; returns only when it cannot.
int RunInstead(const std::string& program, const std::vector<std::string>& words, const std::string& name,
               std::ostream& out, std::ostream& err) {
  // These pointers reach into `program` and `words`, so neither may change before execv; the
  // closing null marks the end of the list.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
  argv.push_back(nullptr);
  // A successful execv discards this process's memory, and with it any output still buffered, so
  // all streams are flushed first.
  out.flush();
  err.flush();
  std::fflush(nullptr);
  // No PATH search is made, so `program` has to be a usable path.
  execv(program.c_str(), argv.data());
  err << "tindle-tools: " << name << " is carried by " << program << ", which could not be started: " << std::strerror(errno) << "\n";
  return 1;
}

// The lambda captures by value because the registry runs it after this call has returned;
// `summary` is copied only as a pointer, so its text must outlive the command. With verbose set,
// "pack --out x" becomes the words --verbose pack --out x, the flag standing before the command
// name.
ToolCommand Forwarded(const std::string& name, const char* summary, const std::string& fullProgram, bool verbose) {
  return {name, summary, [=](const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
            std::vector<std::string> words;
            if (verbose) words.push_back("--verbose");
            words.push_back(name);
            words.insert(words.end(), args.begin(), args.end());
            return RunInstead(fullProgram, words, name, out, err);
          }};
}

}  // namespace

void RegisterSmallToolCommands(ToolRegistry& registry, const std::string& fullProgram, bool verbose) {
  // Capturing by reference is enough here, as `forward` is used only within this function.
  auto forward = [&](const char* name, const char* summary) { registry.Add(Forwarded(name, summary, fullProgram, verbose)); };
  registry.Add({"generate", kGenerateCommandSummary, RunGenerateCommand});
  registry.Add({"find", kFindCommandSummary, RunFindCommand});
  registry.Add({"recreate", kRecreateCommandSummary, RunRecreateCommand});
  registry.Add({"solve", kSolveCommandSummary, RunSolveCommand});
  registry.Add({"code", kCodeCommandSummary, RunCodeCommand});
  registry.Add({"lint", kLintCommandSummary, RunLintCommand});
  registry.Add({"daily", kDailyCommandSummary, RunDailyCommand});
  // The level catalogue these read still reaches the save data and, through it, the web client.
  forward("validate", kValidateCommandSummary);
  forward("best-moves", kBestMovesCommandSummary);
  forward("build-levels", kBuildLevelsCommandSummary);
  forward("soak", kSoakCommandSummary);
  forward("pack", kPackCommandSummary);
  forward("serve", kServeCommandSummary);
}

}  // namespace tools
