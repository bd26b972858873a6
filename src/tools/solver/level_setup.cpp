/*
 * Finds the height at which the layout puts each stack, and tells whether a level needs that at
 * all, so that the layout can be skipped otherwise.
 */
#include "tools/solver/level_setup.h"

#include "layout/tube_layout.h"

namespace solver {

BoardSetup SetupFromLayout(const LevelData& level, int32_t mLevel) {
  std::vector<int32_t> capacities;
  for (const TubeData& t : level.tubes) capacities.push_back(t.maxBallCapacity);
  const TubeLayout layout = ChooseTubeLayout(capacities, mLevel);
  BoardSetup setup;
  // Stacks that the layout gives no position keep height 0.
  setup.stackHeights.assign(level.tubes.size(), 0.f);
  for (size_t i = 0; i < layout.positions.size() && i < level.tubes.size(); ++i)
    if (layout.positions[i]) setup.stackHeights[i] = layout.positions[i]->y;
  return setup;
}

bool LayoutMatters(const LevelData& level) {
  for (const TubeData& t : level.tubes)
    if (t.mappleData == 1) return true;
  return false;
}

}  // namespace solver
