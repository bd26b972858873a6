#pragma once
// "ShopDev": a developer's scene that shows the shop on its own, with a stand-in of the main
// scene's counters for the reward flights to land on, so the store can be worked on (and
// pictured) before and apart from the main scene.
#include "engine/scene.h"

void RegisterShopDevScene(engine::SceneManager& scenes);
