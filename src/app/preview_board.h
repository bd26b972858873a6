#pragma once
// The board shown until the play scene exists: the stacks of a level in a row, with their
// current layers, so the window, the pictures and the dumps show a real level.
#include "board/level_data.h"
#include "engine/scene.h"

// Registers the scene "Preview" showing `level`.
void RegisterPreviewScene(engine::SceneManager& scenes, LevelData level);
// A small level shown when no level file is given.
LevelData BuiltInPreviewLevel();
