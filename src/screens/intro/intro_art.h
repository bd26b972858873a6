#pragma once
// Pictures only the introductions use; the stacks and blocks come from board_art.
#include "engine/display.h"

namespace intro_art {

// The little board's window inside the card: the play scene's night sky, sunk into the card.
engine::ArtRef StageArt();
// The tutorial hand, pointing up; its fingertip is at kFingertip of its picture.
engine::ArtRef HandArt();
inline constexpr engine::Vec2 kFingertip{-0.14f, 0.47f};
// The ring a tap leaves behind.
engine::ArtRef TapRingArt();

}  // namespace intro_art
