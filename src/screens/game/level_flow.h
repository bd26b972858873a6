#pragma once
// LevelFlow: a player's level in the play scene around its board. It opens the level (the
// lesson gifts, the board, the game screen, the lessons and banners), shows the stage
// sequence, takes the victory and what it pays, giving up and retrying. The board
// controller owns it and calls it through GameFlow.
#include <cstdint>
#include <functional>

#include "board/game_flow.h"

class GameManager;

class LevelFlow final : public GameFlow {
 public:
  explicit LevelFlow(GameManager& gm) : gm_(gm) {}

  void Open() override;
  void StageShown(int32_t stage) override;
  void BoardBuilt() override;
  void MovesCounted(int32_t moves) override;
  engine::Routine Won() override;

  engine::Routine QueueAction() override;
  engine::Routine ActiveLevelSpecial(std::function<void()> onComplete) override;
  engine::Routine VisualizeStage() override;

  void Retry() override;
  void Lose(bool withPopupLose) override;
  void GoHome() override;
  void NextLevel() override;

 private:
  engine::Routine ForcedTap(int32_t tube);
  void InitBoosterBar();
  void ShowBackground();
  void ReloadScene();

  GameManager& gm_;
};
