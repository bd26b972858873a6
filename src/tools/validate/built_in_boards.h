#pragma once
// Every built-in board (the 350 levels and their stages) as the game lays it out, with what an
// earlier stage leaves behind: what the solver's benchmarks and tests run over.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/solver/solver_board.h"

struct BuiltInSolverBoard {
  std::string name;  // the file, "Level_26a"
  int32_t kind = 0;  // the level's catalogue kind
  solver::SolverBoard board;
};

// Built once, with the game's logging silenced while it is.
const std::vector<BuiltInSolverBoard>& BuiltInSolverBoards();
