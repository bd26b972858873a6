#pragma once
// GM_LocalData now lives in device/gm_local_data.h; this name is kept while callers move to it.
#include "device/gm_local_data.h"
