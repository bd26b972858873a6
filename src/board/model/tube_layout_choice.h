#pragma once
// Where the stacks of a board stand: the places the board's stacks move to from the creation
// row (board/tube_layout.h applies them to the nodes). Boards are not laid out by a general rule: the shape is recognised from
// the number of stacks and how many of them have each capacity, and each recognised shape
// has its own hand-made places. Two choices also look at the level: the 3 x 4 grid of
// level index 263 and the ring of eight stacks on odd level indexes.
#include <cstdint>
#include <string>
#include <vector>

#include "board/model/shape_tables.h"

struct TubeLayout {
  // Named when no rule places the board: the stacks keep the row they were created in.
  static constexpr const char* kCreationRow = "CreationRow";

  // The shape that placed the board: a layout name ("LayoutTypeLv79", "LayoutEdt1"), or one
  // of the shapes of the choice ("Row", "Rows7", "Ring", "Rows8", "Grid3x3", "Cross",
  // "Rows10", "Rows10Tall", "Rows12", "Rows13", "Rows26").
  std::string name = kCreationRow;
  Placement positions;  // level order; nothing for a stack that stays where it is

  // True when at least one stack is placed.
  bool Moved() const;
};

// The shape for a board whose stacks (level order) have these capacities, on the level of
// zero-based index `mLevel`. Writes the debug lines of the eight-stack choice.
TubeLayout ChooseTubeLayout(const std::vector<int32_t>& capacities, int32_t mLevel);

// The height of each of `stacks` stacks as `layout` stands them (0: left in the creation
// row). The leaves rule reads these, in the game and in the tools alike.
std::vector<float> StackHeightsOf(const TubeLayout& layout, size_t stacks);
