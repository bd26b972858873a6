#pragma once
// Wires the board layout into a board controller: the stacks of every freshly built board
// or stage are placed by LayoutTubes, and once the board has been measured the game camera
// is fitted to it by Camsizelize. A new board stops the fit of the one before.
#include "layout/camera_fit.h"

class GameManager;

void InstallBoardLayout(GameManager& gm, ScreenPointSource settingsButton = DefaultSettingsButtonScreenPoint);
