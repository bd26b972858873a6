#pragma once
// tindle-tools find: classifies every level the game would load (a current downloaded file
// first, else the built-in one) and prints the level kind list in the catalogue's format.
#include <ostream>
#include <string>
#include <vector>

inline constexpr const char* kFindCommandSummary = "Print the level kind list of the game's levels";

// `args` are the words after "find". Exit codes: 0 every level classified, 1 a level could
// not be read, 2 bad arguments.
int RunFindCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
