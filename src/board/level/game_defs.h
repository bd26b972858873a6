#pragma once
// The small enumerations and the colour numbering shared by the whole board.
#include <cstdint>

enum class TubeType : int32_t {
  Normal = 0,
  Storage = 1,
  Spawner = 2,
  Reloader = 3,
  SpecialColor = 4,
  Hidden = 5,
  Locker = 6,
  SpecialColorToSpawner = 7,
  SpecialColorToStorage = 8,
  Curtain = 9,
  Ice = 10,
};
constexpr int32_t kTubeTypeCount = 11;
const char* TubeTypeName(TubeType t);

enum class GameState : int32_t {
  EditorDrag = 0,
  Play = 1,
  Pause = 2,
  EditorConfig = 3,
  WaitToUsingItem = 4,
  InFlippingRope = 5,
  Wait = 6,
  WaitToStart = 7,
  Tutorial = 8,
};
const char* GameStateName(GameState s);

enum class BoosterItem : int32_t { Back = 0, Key = 1, Hidden = 2, Coming = 3 };

// Fourteen block colours, 0..13.
constexpr int32_t kColorCount = 14;

// Level files number colours differently from the game; every id read from a file goes
// through this table. Ids outside 0..13 (-1: no colour) pass unchanged, and a video-capture
// build keeps the file's numbering.
int32_t ConvertFileColorId(int32_t idOrigin, bool videoCaptureBuild = false);

// The levels the catalogue marks hard: zero-based level indexes, in the catalogue's order.
// The game hub starts from this list; the tools mark the same levels.
inline constexpr const char* kCatalogueHardLevels =
    "104,30,88,149,48,118,61,145,79,133,150,82,34,100,111,70,86,43,106,58,97,55,44,102,35,143,64,94,99,52,73,154,17,20";
