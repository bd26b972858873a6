#pragma once
// GameHelper now lives in device/game_helper.h; this name is kept while callers move to it.
#include "device/game_helper.h"
