#pragma once
// The start of a player's run: the managers that live for the whole run (the application
// object, the advert manager, the loading manager with its cover) and the "Loading" scene,
// which shows the title while the save loads and asks for the policy on the first start.
#include "engine/scene.h"

// Puts the run-long managers of a player's run into `persistent` and registers "Loading".
// The save store must already be there: it is told to open the first scene once loaded.
void InstallStartUp(engine::Scene& persistent, engine::SceneManager& scenes);
