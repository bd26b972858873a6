// The list of every tool, in a file of its own: the small program links the registry
// without it, so it carries none of the tools that need the game's services.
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

void RegisterBuiltInToolCommands(ToolRegistry& registry) {
  registry.Add({"generate", kGenerateCommandSummary, RunGenerateCommand});
  registry.Add({"find", kFindCommandSummary, RunFindCommand});
  registry.Add({"recreate", kRecreateCommandSummary, RunRecreateCommand});
  registry.Add({"solve", kSolveCommandSummary, RunSolveCommand});
  registry.Add({"code", kCodeCommandSummary, RunCodeCommand});
  registry.Add({"lint", kLintCommandSummary, RunLintCommand});
  registry.Add({"daily", kDailyCommandSummary, RunDailyCommand});
  registry.Add({"validate", kValidateCommandSummary, RunValidateCommand});
  registry.Add({"best-moves", kBestMovesCommandSummary, RunBestMovesCommand});
  registry.Add({"build-levels", kBuildLevelsCommandSummary, RunBuildLevelsCommand});
  registry.Add({"soak", kSoakCommandSummary, RunSoakCommand});
  registry.Add({"pack", kPackCommandSummary, RunPackCommand});
  registry.Add({"serve", kServeCommandSummary, RunServeCommand});
}

}  // namespace tools
