#pragma once
// The "Board" scene: one level played with the board rules, in the window or headless, until
// the play scene with its game screen exists. The stacks stand in a row and the camera
// widens to take them in. Keys B, K and H use the Back, Key and Hidden boosters (without a
// count: there is no wallet yet), and a won board logs its win.
#include "board/level/level_data.h"
#include "engine/scene.h"

// Registers the scene "Board" playing `level`.
void RegisterBoardScene(engine::SceneManager& scenes, LevelData level);
// The board played when no level file is given: a little of every stack kind.
LevelData BuiltInBoardLevel();
