#pragma once
// The solver's board: the board model's static description of a level (board_info.h) and
// what the solver works out on top of it for its lower bound.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "board/model/board_info.h"

namespace solver {

using board::kMaxCapacity;
using board::kMaxStacks;
using board::kNoColor;
using LayerInfo = board::LayerInfo;
using StackInfo = board::StackInfo;
using BoardSetup = board::BoardSetup;
using board::CountRuns;
using board::RequiredColor;

// How the blocks of one colour can lie once the level is won: per capacity, how many
// stacks end full of the colour. Worked out when every block stays in play and every stack
// must end empty or full of one colour (one layer each, no Lockers to park blocks in).
struct ColorEnds {
  using Way = std::array<uint8_t, kMaxCapacity + 1>;
  bool known = false;
  std::vector<Way> ways;
};

struct SolverBoard : board::BoardInfo {
  ColorEnds colorEnds[kColorCount];
  bool impossible = false;  // some colour can never end in full stacks
  // The hidden covers are part of the state key. Off, positions that differ only by covers
  // count as one, which holds while covers come off from the top a run at a time (see
  // solver_state.h); SolveFrom turns it on for a search from a position where they did not
  // (the Hidden booster lifted a cover out of turn).
  bool coversMatter = false;

  // Builds the board of a level read from a file; nothing (and the reason) when the solver
  // cannot take it: what the board model refuses, or a stack without layers.
  static std::optional<SolverBoard> Build(const LevelData& level, const BoardSetup& setup, std::string* error);
};

}  // namespace solver
