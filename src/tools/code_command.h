#pragma once
// tindle-tools code: a level file as a share code and back.
//   code encode LEVEL_FILE            prints the file's code
//   code decode CODE [--out FILE]     writes the code's level as a level file (to stdout without --out)
#include <ostream>
#include <string>
#include <vector>

inline constexpr const char* kCodeCommandSummary = "Turn a level file into a share code (encode) or a code into a file (decode)";

// `args` are the words after "code". Exit codes: 0 done, 1 the file could not be written,
// 2 bad arguments, a file that is not a valid level or a code that is refused.
int RunCodeCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
