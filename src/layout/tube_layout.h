#pragma once
// LayoutTubes: moves the stacks of a freshly built board (or stage) from the creation row
// to their places. Boards are not laid out by a general rule: the shape is recognised from
// the number of stacks and how many of them have each capacity, and each recognised shape
// has its own hand-made places. Two choices also look at the level: the 3 x 4 grid of
// level index 263 and the ring of eight stacks on odd level indexes.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/node.h"
#include "layout/shape_tables.h"

class Tube;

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

// Chooses and applies: every placed stack gets its position (local to its parent, which is
// the board's origin or the holder the stage slides in with).
TubeLayout LayoutTubes(const std::vector<engine::Node*>& tubes, const std::vector<int32_t>& capacities, int32_t mLevel);
// The same for the board's own stacks, reading their capacities.
TubeLayout LayoutTubes(const std::vector<Tube*>& tubes, int32_t mLevel);
