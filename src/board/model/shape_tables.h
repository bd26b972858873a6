#pragma once
// The hand-made board shapes: for each recognised shape, where its stacks stand. A shape
// either lists positions for all stacks in level order, or splits the stacks by capacity
// into groups (each kept in level order) with a list of positions per group. The lists are
// final world positions; the boards were authored on small grids, scaled and shifted, and
// what counts in play is where the stacks end up.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/math.h"

// Where each stack of a board goes, in level order; nothing for a stack that stays put.
using Placement = std::vector<std::optional<engine::Vec3>>;

struct ShapeGroup {
  static constexpr int32_t kAllStacks = -1;
  int32_t capacity = kAllStacks;  // the stacks of this capacity, or every stack
  std::vector<engine::Vec2> points;
};

struct ShapeTable {
  std::string_view name;
  std::vector<ShapeGroup> groups;
};

// Every tabled shape, in no particular order.
const std::vector<ShapeTable>& ShapeTables();
// The shape of that name ("LayoutType1", "LayoutTypeLv79", "Ring", ...), or null.
const ShapeTable* FindShapeTable(std::string_view name);

// The k-th stack of a group takes the k-th point of the group. The recognising tests make
// the counts match; should they not, stacks beyond a list (or in no group) stay put.
Placement PlaceByTable(const ShapeTable& shape, const std::vector<int32_t>& capacities);
