#pragma once
// The analytics types now lives in device/analytics_types.h; this name is kept while callers move to it.
#include "device/analytics_types.h"
