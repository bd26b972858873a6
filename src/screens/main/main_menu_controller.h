#pragma once
// MainMenuController: the main scene's controller, the root named "MainMenuController" the
// loading manager waits for. Once per visit it charges the life of a level left unfinished in
// the previous run, shows the resource bar, runs the day check and plays the coin animation
// after a victory; its PlayGame starts the player's level, or opens the more-lives popup
// when no life is left.
#include "engine/behaviour.h"
#include "engine/routine.h"

class MainMenuController : public engine::Behaviour {
 public:
  static constexpr int kFlyingCoins = 8;

  MainMenuController() : Behaviour("MainMenuController") {}

  // The controller of the main scene while it is up (the run's).
  static MainMenuController* Instance();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void Initialize();
  void PlayGame();
  // The victory coin animation; does nothing unless a victory asked for it.
  engine::Routine Effcoin();

  // True once the quit-during-level rule has charged a life in this visit (for the dump).
  bool chargedQuitLife = false;

 private:
  static engine::Weak<MainMenuController>& Cached();
};
