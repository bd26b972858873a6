#pragma once
// What the level check asks of a board for the rules' sake, beyond what the file format
// asks: no stack may hold blocks in a layer that a player can leave behind. A stack that
// counts as complete once its current layer is empty (Normal, Hidden, Storage, Spawner,
// SpecialColorToSpawner) would leave the blocks of its later layers unplayed: such a
// level can then never be won.
#include <string>
#include <vector>

#include "board/level_data.h"

namespace board {

// Appends one line per layer left behind ("stack 3: layer 1 holds blocks ..."); true when
// there is none.
bool CheckLayersPlayable(const LevelData& level, std::vector<std::string>* problems);

}  // namespace board
