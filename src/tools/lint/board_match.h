#pragma once
// Boards that are the same puzzle: one board turns into the other by renaming its colours
// and reordering its stacks. Found in two steps, so the answer is exact whatever the boards:
// a fingerprint that renaming and reordering cannot change (colours and stacks refined into
// classes by where they appear, to a fixed point; never colour ids or positions), and, for
// boards with the same fingerprint, a search for the renaming and the order themselves.
#include <cstdint>
#include <string>
#include <vector>

#include "board/level/level_data.h"

namespace lint {

// What the rules read of a board, with colours as they stand: a stack's kind, capacity,
// leaves, a curtain's colour (Curtain stacks only), the required colour of each layer
// (required-colour kinds only) and its blocks.
struct MatchStack {
  int32_t kind = 0;
  int32_t capacity = 0;
  bool leaves = false;
  int32_t curtain = -1;
  std::vector<int32_t> required;  // -1: no colour
  std::vector<std::vector<int32_t>> layers;
};

struct MatchBoard {
  std::vector<MatchStack> stacks;
  std::string fingerprint;  // equal for boards that are the same puzzle
};

MatchBoard PrepareMatch(const LevelData& level);

// True when a renaming of colours and an order of stacks turns `a` into `b`.
bool SamePuzzle(const MatchBoard& a, const MatchBoard& b);

// Groups of two or more indexes into `boards` that are the same puzzle, each in rising
// order, the groups ordered by their first index.
std::vector<std::vector<size_t>> FindDuplicates(const std::vector<MatchBoard>& boards);

}  // namespace lint
