#pragma once
// tindle-tools build-levels: deals the 350 built-in levels from a seed, keeps the boards
// the solver approves, copies the hand-made lessons, and writes every file into the level
// folder (by default assets/datagame/Levels, which the game embeds).
//   build-levels [--seed S] [--out DIR] [--lessons DIR] [--levels N]
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

inline constexpr const char* kBuildLevelsCommandSummary = "Build the built-in levels from a seed into assets/datagame/Levels";
// The seed the committed levels were built with.
inline constexpr uint64_t kBuiltInLevelSeed = 20261223;

// `args` are the words after "build-levels". Exit codes: 0 every level written, 1 some
// level could not be built or written, 2 bad arguments.
int RunBuildLevelsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
