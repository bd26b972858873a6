#pragma once
// tindle-tools lint: every level file of a folder through the level check and the solver,
// duplicates found (the same board with colours renamed and stacks reordered), and the
// pack's difficulty curve as text and, with --plot, as a picture.
//   lint DIR [--plot FILE.png] [--jobs N] [--max-states N]
#include <ostream>
#include <string>
#include <vector>

inline constexpr const char* kLintCommandSummary = "Check and solve every level file of a folder: duplicates, difficulty curve";

// `args` are the words after "lint". Exit codes: 0 every file passes, 1 some file fails (or
// the plot cannot be written), 2 bad arguments or a folder that cannot be listed.
int RunLintCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
