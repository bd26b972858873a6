#pragma once
// tindle-tools generate: writes a random level for designers to start from.
//   generate special TOTAL STORAGE CAPACITY STORAGE_CAPACITY LOCKER_CAPACITY --level N
//   generate legacy --level N
// The file goes to the data folder's "Resources/LevelGens/Level_N.json".
#include <ostream>
#include <string>
#include <vector>

inline constexpr const char* kGenerateCommandSummary =
    "Write a random level file (special or legacy) to Resources/LevelGens";

// `args` are the words after "generate". Exit codes: 0 written, 1 not written, 2 bad arguments.
int RunGenerateCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
