#pragma once
// What scripted runs and tests read of the play scene: the "game" section of the dump.
#include <nlohmann/json.hpp>

// The section: the level and stage, the board's state, and the game screen as the player
// sees it (caption, booster counts and which slots show, stage progress, the lesson up).
nlohmann::json DumpGame();
// Registers the section (once; it reads whatever play scene is up).
void RegisterGameDump();
