#pragma once
// GameFlow: what the play scene does around the board, as the board controller sees it. The
// play scene's level flow (screens/game/level_flow.h) implements it: opening a level, the
// stage banners, the victory, retrying, losing, leaving. The board calls it and never needs
// to know the screens; a scene without one (the bare board, the intro) plays the board alone.
#include <cstdint>
#include <functional>

#include "engine/routine.h"

class GameFlow {
 public:
  virtual ~GameFlow() = default;

  // The scene's start: the level's gifts, its board, the game screen, lessons and banners.
  virtual void Open() = 0;
  // The level has stages: 0 when the first board finds them, else the stage being loaded.
  virtual void StageShown(int32_t stage) = 0;
  // A board was built (the booster bar follows what it holds).
  virtual void BoardBuilt() = 0;
  virtual void MovesCounted(int32_t moves) = 0;
  // The last board is won and taken: the victory, and what it pays.
  virtual engine::Routine Won() = 0;

  virtual engine::Routine QueueAction() = 0;
  virtual engine::Routine ActiveLevelSpecial(std::function<void()> onComplete) = 0;
  virtual engine::Routine VisualizeStage() = 0;

  virtual void Retry() = 0;
  virtual void Lose(bool withPopupLose) = 0;
  virtual void GoHome() = 0;
  virtual void NextLevel() = 0;
};
