#pragma once
// LayoutTubes: moves the stacks of a freshly built board (or stage) from the creation row
// to the places ChooseTubeLayout gives them (board/model/tube_layout_choice.h).
#include <cstdint>
#include <vector>

#include "board/model/tube_layout_choice.h"
#include "engine/node.h"

class Tube;

// Chooses and applies: every placed stack gets its position (local to its parent, which is
// the board's origin or the holder the stage slides in with).
TubeLayout LayoutTubes(const std::vector<engine::Node*>& tubes, const std::vector<int32_t>& capacities, int32_t mLevel);
// The same for the board's own stacks, reading their capacities.
TubeLayout LayoutTubes(const std::vector<Tube*>& tubes, int32_t mLevel);
