#pragma once
// The player notices now lives in framework/player_notices.h; this name is kept while callers move to it.
#include "framework/player_notices.h"
