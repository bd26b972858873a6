/*
 * Computes stack positions from the stack index. The named layouts choose counts, spacings and
 * heights, and mostly hand them to PlaceRows or PlaceGrid; a stack that gets no position keeps its
 * default entry in the Placement.
 */
#include "board/model/formula_shapes.h"

#include <array>

#include "engine/log.h"

namespace {

// x of the j-th of `count` stacks in a centred row.
float RowX(size_t j, size_t count, float spacing) { return (float(j) - float(count - 1) / 2) * spacing; }

// Callers must make sure `needed` does not exceed `stackCount`, as the writes are unchecked. Four
// columns stand at x -3, -1, 1 and 3.
Placement PlaceGrid(size_t stackCount, size_t needed, size_t columns, float rowStep, float top, float shiftY) {
  Placement placed(stackCount);
  for (size_t i = 0; i < needed; ++i)
    placed[i] =
        engine::Vec3(float(i % columns) * 2 - float(columns - 1), top - float(i / columns) * rowStep + shiftY, 0);
  return placed;
}

}  // namespace

// `i` runs on across the rows and also ends them early when the stacks run out.
Placement PlaceRows(size_t stackCount, const std::vector<RowPlan>& rows) {
  Placement placed(stackCount);
  size_t i = 0;
  for (const RowPlan& row : rows)
    for (size_t j = 0; j < size_t(row.count) && i < stackCount; ++j, ++i)
      placed[i] = engine::Vec3(RowX(j, size_t(row.count), row.spacing), row.y, 0);
  return placed;
}

// At factor 1.75 the first point, (-4, 3), lands at (-4.4, 3.75). Stacks past the ninth get no
// position.
Placement PlaceCross(size_t stackCount, float factor) {
  static constexpr std::array<engine::Vec2, 9> kPoints = {
      {{-4, 3}, {-2, 2}, {0, 0}, {2, -2}, {4, -3}, {4, 3}, {2, 2}, {-2, -2}, {-4, -3}}};
  Placement placed(stackCount);
  for (size_t i = 0; i < stackCount && i < kPoints.size(); ++i)
    placed[i] = engine::Vec3(kPoints[i].x * 1.1f, kPoints[i].y * factor - 1.5f, 0);
  return placed;
}

Placement LayoutTypeLv264(size_t stackCount) {
  if (stackCount < 12) {
    engine::Log::Error("Không đủ tubes để tạo layout 3x4!");
    return Placement(stackCount);
  }
  return PlaceGrid(stackCount, 12, 4, 5, 5, -1.5f);
}

Placement LayoutTypeLv283(size_t stackCount) {
  if (stackCount < 15) {
    engine::Log::Error("Không đủ tubes để tạo layout 3x5!");
    return Placement(stackCount);
  }
  return PlaceGrid(stackCount, 15, 5, 5.25f, 5.25f, -1);
}

// The 1-block stacks are counted first because centring their row needs its full length. An
// eleventh 5-block stack, or one of another capacity, is not placed.
Placement LayoutTypeLv276(const std::vector<int32_t>& capacities) {
  Placement placed(capacities.size());
  size_t oneBlockCount = 0;
  for (int32_t c : capacities) oneBlockCount += c == 1 ? 1 : 0;
  size_t fives = 0, ones = 0;
  for (size_t i = 0; i < capacities.size(); ++i) {
    if (capacities[i] == 5 && fives < 10) {
      placed[i] = engine::Vec3(RowX(fives % 5, 5, 2.2f), fives < 5 ? 3.5f : -3.5f, 0);
      ++fives;
    } else if (capacities[i] == 1) {
      placed[i] = engine::Vec3(RowX(ones++, oneBlockCount, 2.2f), -6, 0);
    }
  }
  return placed;
}

// Seven stacks span x -6 to 6.
Placement LayoutEdt1(size_t stackCount) { return PlaceRows(stackCount, {{int32_t(stackCount), 2, -12}}); }
