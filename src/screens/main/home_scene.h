#pragma once
// The main scene "Home": the level map with the play button, the resource bar with the tab
// bar over it, and the popups a player opens from there. The loading manager opens it, and
// waits for its root "MainMenuController".
#include "engine/scene.h"

// Registers the scene "Home".
void RegisterHomeScene(engine::SceneManager& scenes);

// Registers the panels of the main scene and of the player's lives and booster popups
// (ScreenMain, PopupMainLayer, PopupBuyItem, PopupMoreLives, PopupVideoEditor); the play
// scene shows the popups too.
void RegisterHomePanels();
