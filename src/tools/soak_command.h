#pragma once
// tindle-tools soak: random taps and boosters over every built-in board, checked after every
// move (see tools/soak/board_soak.h).
#include <ostream>
#include <string>
#include <vector>

inline constexpr const char* kSoakCommandSummary =
    "Play random taps and boosters on every built-in board and check every move";

int RunSoakCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
