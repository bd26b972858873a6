/*
 * Gives the board's enumerations printable names and maps the colour ids of level files to the
 * game's own.
 */
#include "board/level/game_defs.h"

const char* TubeTypeName(TubeType t) {
  switch (t) {
    case TubeType::Normal: return "Normal";
    case TubeType::Storage: return "Storage";
    case TubeType::Spawner: return "Spawner";
    case TubeType::Reloader: return "Reloader";
    case TubeType::SpecialColor: return "SpecialColor";
    case TubeType::Hidden: return "Hidden";
    case TubeType::Locker: return "Locker";
    case TubeType::SpecialColorToSpawner: return "SpecialColorToSpawner";
    case TubeType::SpecialColorToStorage: return "SpecialColorToStorage";
    case TubeType::Curtain: return "Curtain";
    case TubeType::Ice: return "Ice";
  }
  // Reached by a number cast to the enum that matches no enumerator. The switch has no default, so
  // compilers can warn when a new enumerator lacks a case.
  return "Unknown";
}

const char* GameStateName(GameState s) {
  switch (s) {
    case GameState::EditorDrag: return "EditorDrag";
    case GameState::Play: return "Play";
    case GameState::Pause: return "Pause";
    case GameState::EditorConfig: return "EditorConfig";
    case GameState::WaitToUsingItem: return "WaitToUsingItem";
    case GameState::InFlippingRope: return "InFlippingRope";
    case GameState::Wait: return "Wait";
    case GameState::WaitToStart: return "WaitToStart";
    case GameState::Tutorial: return "Tutorial";
  }
  return "Unknown";
}

int32_t ConvertFileColorId(int32_t idOrigin, bool videoCaptureBuild) {
  // The table swaps pairs, such as 4 with 11 and 7 with 13, and leaves 8, 9, 10 and 12 alone.
  // Converting twice therefore restores the file's id, so each id must be converted exactly once.
  static constexpr int32_t kTable[kColorCount] = {2, 3, 0, 1, 11, 6, 5, 13, 8, 9, 10, 4, 12, 7};
  if (videoCaptureBuild || idOrigin < 0 || idOrigin >= kColorCount) return idOrigin;
  return kTable[idOrigin];
}
