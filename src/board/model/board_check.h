#pragma once
// What the level check asks of a board for the rules' sake, beyond what the file format
// asks: no stack may hold blocks in a layer that a player can leave behind, by emptying a
// layer before it that then stays current (a Normal, Hidden or Storage stack's first layer,
// a Spawner's layer that starts empty, ...). The stack would read complete with blocks
// unplayed: such a level could then never be won.
#include <string>
#include <vector>

#include "board/level_data.h"

namespace board {

// Appends one line per layer left behind ("stack 3: layer 1 holds blocks ..."); true when
// there is none.
bool CheckLayersPlayable(const LevelData& level, std::vector<std::string>* problems);

}  // namespace board
