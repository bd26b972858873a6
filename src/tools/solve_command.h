#pragma once
// tindle-tools solve: solves one level file by the game's rules and prints the moves.
//   solve LEVEL_FILE [--shortest] [--keys N] [--json] [--level N] [--max-states N] [--verbose]
//         [--from REPLAY] [--replay-out FILE]
// --from solves (shortest) the position a replay file reaches; --replay-out writes the
// winning moves from the level's start as a replay file.
// A move is a pair of taps, stack indexes as in the file (from 0); a Key booster use is a
// step of its own and counts as one move.
#include <ostream>
#include <string>
#include <vector>

#include "tools/solver/solver.h"

inline constexpr const char* kSolveCommandSummary = "Solve a level file (a shortest solution with --shortest)";

// `args` are the words after "solve". Exit codes: 0 solved (or the replay wins), 1 no
// solution (proved, or the search gave up: the output says which), 2 bad arguments, a file
// that is not a level, or a replay that does not play on it (the message names the line).
int RunSolveCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The result as the command prints it.
std::string SolveReportText(const std::string& file, const solver::SolveResult& result);
std::string SolveReportJson(const std::string& file, const solver::SolveResult& result);
