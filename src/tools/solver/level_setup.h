#pragma once
// The board around a level as the play scene builds it, for the solver: where the layout
// puts each stack decides whose leaves fall when a middle stack finishes a layer.
#include <cstdint>

#include "board/level_data.h"
#include "tools/solver/solver_board.h"

namespace solver {

// `mLevel` is the zero-based level index (some shapes depend on it). Stacks the layout
// leaves in the creation row keep its height, 0.
BoardSetup SetupFromLayout(const LevelData& level, int32_t mLevel);

// Whether the layout changes anything for the solver: only when some stack has leaves.
bool LayoutMatters(const LevelData& level);

}  // namespace solver
