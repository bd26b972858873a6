#pragma once
// Config now lives in device/config.h; this name is kept while callers move to it.
#include "device/config.h"
