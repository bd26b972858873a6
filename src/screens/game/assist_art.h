#pragma once
// The pictures of the play helps: the hint button, the glow around the stacks of a hinted
// move, and the plate of the dead-end notice.
#include "engine/display.h"

namespace assist_art {

engine::ArtRef HintButtonArt();        // a light bulb on a yellow disc
engine::ArtRef HintFrameArt(engine::Color glow);  // a soft rounded frame around a stack
engine::ArtRef HintArrowArt(engine::Color fill);  // a downward arrow over a stack
engine::ArtRef NoticePanelArt();       // the calm plate of the dead-end notice

}  // namespace assist_art
