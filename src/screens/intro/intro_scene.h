#pragma once
// A developer's look at an introduction (tindle --intro LEVEL): the board of that level index
// with its introduction opened over it, as the play scene opens it at the level's start.
#include <cstdint>

#include "engine/scene.h"

// Registers the scene "Intro" for `levelIndex` (zero-based), and the popups' resources.
void RegisterIntroScene(engine::SceneManager& scenes, int32_t levelIndex);
