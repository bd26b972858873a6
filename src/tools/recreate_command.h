#pragma once
// tindle-tools recreate: writes a level file with the colours of LEVEL_FILE swapped by a
// random permutation, as the key R does in play.
//   recreate LEVEL_FILE --target N
#include <ostream>
#include <string>
#include <vector>

inline constexpr const char* kRecreateCommandSummary = "Write a level with the colours of a level file permuted";

// `args` are the words after "recreate". Exit codes: 0 written, 1 not written, 2 bad
// arguments (including a level file that cannot be read).
int RunRecreateCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
