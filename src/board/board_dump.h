#pragma once
// The "board" section of the headless driver's state dump: everything a script or a test
// needs to know about the board without looking at pictures.
#include <nlohmann/json.hpp>

class GameManager;

nlohmann::json DumpBoard(GameManager& gm);

// The "layout" section: the window, each stack's box (blocks included) and each interface
// element over the play area, as [x, y, w, h] in window pixels from the top left.
nlohmann::json DumpLayout(GameManager& gm);
