#pragma once
// Loom now lives in device/loom.h; this name is kept while callers move to it.
#include "device/loom.h"
