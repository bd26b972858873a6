#pragma once
// The shapes given by a formula on the stack index rather than by a list: centred rows, the
// cross, and the grids that check they have enough stacks.
#include <cstdint>
#include <vector>

#include "board/model/shape_tables.h"

// One row of a board: `count` stacks in level order, centred on x = 0.
struct RowPlan {
  int32_t count = 0;
  float spacing = 2;
  float y = 0;
};

// Consecutive rows, the first row taking the first stacks. Stacks past the last row stay.
Placement PlaceRows(size_t stackCount, const std::vector<RowPlan>& rows);

// Nine stacks on two diagonals, stretched vertically by `factor` (1.75 or 1.35).
Placement PlaceCross(size_t stackCount, float factor);

// A 3 x 4 grid of the first 12 stacks; with fewer, logs and places nothing.
Placement LayoutTypeLv264(size_t stackCount);
// A 3 x 5 grid of the first 15 stacks; with fewer, logs and places nothing.
Placement LayoutTypeLv283(size_t stackCount);
// Two rows of five 5-block stacks and a centred row of every 1-block stack below them.
Placement LayoutTypeLv276(const std::vector<int32_t>& capacities);
// Seven tall stacks in one centred row low on the board.
Placement LayoutEdt1(size_t stackCount);
