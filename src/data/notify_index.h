#pragma once
// Ids of the local notifications the game schedules through the native helper.
#include <cstdint>

enum class NotifyIndex : int32_t { OneLife = 0, FullLife = 1, Daily1 = 2, Daily2 = 3, Daily3 = 4 };
