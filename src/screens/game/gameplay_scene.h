#pragma once
// The "GamePlay" scene: the board of the player's level under the game screen, with the
// backgrounds of hard and special levels, their banners, the stage banner and the popups that
// end a level. Given a designer's level file it plays that board instead.
#include <optional>

#include "board/level/level_data.h"
#include "engine/scene.h"

// Registers the scene and the panels it shows (game screen, victory, give-up, settings).
void RegisterGamePlayScene(engine::SceneManager& scenes, std::optional<LevelData> designerLevel = std::nullopt);
