#pragma once
// The "board" section of the headless driver's state dump: everything a script or a test
// needs to know about the board without looking at pictures.
#include <nlohmann/json.hpp>

class GameManager;

nlohmann::json DumpBoard(GameManager& gm);
