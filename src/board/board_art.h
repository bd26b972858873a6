#pragma once
// Procedural pictures of the board: one block picture per colour and the stack pictures.
#include "engine/display.h"

namespace board_art {

// The fourteen block colours, indexed by game colour id. Chosen to stay apart for players
// with common colour-vision differences where the pairs allow it.
engine::Color BallColor(int colorId);
// A glossy block of that colour (an unknown id gets a neutral grey).
engine::ArtRef BallArt(int colorId);
// A glass stack body of `slots` slots; its node is sized kTubeWidth x TubeHeight(slots).
engine::ArtRef TubeArt();
engine::ArtRef TubeBaseArt();

constexpr float kSlotHeight = 0.8f;
constexpr float kBallSize = 0.72f;
constexpr float kTubeWidth = 0.96f;
constexpr float kTubePadding = 0.2f;
inline float TubeHeight(int slots) { return slots * kSlotHeight + kTubePadding * 2; }

}  // namespace board_art
