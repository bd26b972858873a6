#pragma once
// The game's icon for the desktop (launchers, the window list): a glass stack of sorted
// blocks on the game's purple, drawn from the board's own pictures so that it looks like the
// game at any size.
#include "engine/display.h"

namespace board_art {

engine::ArtRef AppIconArt();

}  // namespace board_art
