#pragma once
// tindle-tools best-moves: solves every built-in board shortest (the validator's proof) and
// writes the table the game ships as datagame/best_moves.json, so that the victory popup can
// say how few moves a level takes.
#include <ostream>
#include <string>
#include <vector>

inline constexpr const char* kBestMovesCommandSummary =
    "Write the shortest solution of every built-in board to assets/datagame/best_moves.json";

// Exit codes: 0 written (or, with --check, up to date), 1 a board could not be solved, the
// file could not be written or (--check) it is stale, 2 bad arguments.
int RunBestMovesCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
