#pragma once
// The native helper's interface now lives in device/native_helper.h; this name is kept while callers move to it.
#include "device/native_helper.h"
