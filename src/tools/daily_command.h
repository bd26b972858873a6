#pragma once
// tindle-tools daily: writes the daily board of a date as a level file and prints its
// shortest solution's length.
//   daily YYYY-MM-DD --out FILE [--json]
#include <ostream>
#include <string>
#include <vector>

inline constexpr const char* kDailyCommandSummary = "Write the daily board of a date as a level file, with its shortest";

// `args` are the words after "daily". Exit codes: 0 written, 1 no board for the date or the
// file cannot be written, 2 bad arguments (a date that is not YYYY-MM-DD or not a day).
int RunDailyCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
