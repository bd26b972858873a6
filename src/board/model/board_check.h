#pragma once
// A warning for designers, not a reason to refuse a level: a stack that holds blocks in a
// layer a player can leave behind, by emptying a layer before it that then stays current (a
// Normal, Hidden or Storage stack's first layer, a Spawner's layer that starts empty, ...).
// Played so, the stack reads complete with blocks unplayed, a dead end the player can undo
// or the notice catches; played otherwise the board may still be won, which is for the
// validator and the solver to say.
#include <string>
#include <vector>

#include "board/level/level_data.h"

namespace board {

// Appends one line per layer that can be left behind ("stack 3: layer 1 holds blocks ...");
// true when there is none.
bool CheckLayersPlayable(const LevelData& level, std::vector<std::string>* problems);

}  // namespace board
