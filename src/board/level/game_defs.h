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

// The kind codes of the level catalogue, one per level, as the level map shows them.
struct LevelKind {
  static constexpr int32_t CFG_LEVEL_NORMAL = 0;
  static constexpr int32_t CFG_LEVEL_STACK = 1;
  static constexpr int32_t CFG_LEVEL_SPECIAL = 2;
  static constexpr int32_t CFG_LEVEL_SPAWNER = 3;
  static constexpr int32_t CFG_LEVEL_MATCH_COLOR = 4;
  static constexpr int32_t CFG_LEVEL_CURTAIN = 5;
  static constexpr int32_t CFG_LEVEL_ICE = 6;
  static constexpr int32_t CFG_LEVEL_MAPPLE = 7;
};

// The first level index on which each mechanic may appear: the lessons and introductions.
struct MechanicDebut {
  static constexpr int32_t kFirstLesson = 0;
  static constexpr int32_t kLocker = 2;  // the Key lesson
  static constexpr int32_t kHidden = 4;  // the Hidden lesson
  static constexpr int32_t kStorage = 7;
  static constexpr int32_t kSpecialColor = 11;
  static constexpr int32_t kSpawner = 31;  // and the reloader, introduced right after it
  static constexpr int32_t kIce = 209;
  static constexpr int32_t kCurtain = 212;
  static constexpr int32_t kMapple = 251;
};
