// The board's face of the level flow: the play scene's flow (GameFlow) does the work, a
// scene without one plays the board alone. Leaving the app in the middle of a level is the
// board's own: only the moves so far are logged.
#include "board/game_flow.h"
#include "board/game_manager.h"
#include "hub/world_messenger.h"
#include "device/game_helper.h"

namespace {

engine::Routine Nothing() { co_return; }

}  // namespace

void GameManager::Start() {
  if (playScene && flow) flow->Open();
}

bool GameManager::IsLevelHard() const {
  WorldMessenger* hub = WorldMessenger::Instance();
  return hub && hub->IsLevelHard(mLevel);
}

// mLevel counts from 0 and is checked against the list before indexing: with 10 entries, level 10
// is simply not special.
bool GameManager::IsLevelSpecial() const {
  WorldMessenger* hub = WorldMessenger::Instance();
  return hub && mLevel >= 0 && size_t(mLevel) < hub->listConfigLevels.size() &&
         hub->listConfigLevels[size_t(mLevel)] == WorldMessenger::CFG_LEVEL_SPECIAL;
}

engine::Routine GameManager::QueueAction() { return flow ? flow->QueueAction() : Nothing(); }

engine::Routine GameManager::ActiveLevelSpecial(std::function<void()> onComplete) {
  return flow ? flow->ActiveLevelSpecial(std::move(onComplete)) : Nothing();
}

engine::Routine GameManager::VisualizeStage() { return flow ? flow->VisualizeStage() : Nothing(); }

void GameManager::CountMove() {
  ++movesMade;
  if (flow) flow->MovesCounted(movesMade);
}

void GameManager::RetryGame() {
  if (flow) flow->Retry();
}

void GameManager::LoadNextLevel() {
  if (flow) flow->NextLevel();
}

void GameManager::GoHome() {
  if (flow) flow->GoHome();
}

void GameManager::OnLoseGame(bool withPopupLose) {
  if (flow) flow->Lose(withPopupLose);
}

// ---- Leaving the app -----------------------------------------------------------------------

void GameManager::OnApplicationFocus(bool focused) {
  // Only the loss of focus is noted here; the flag is set back when OnApplicationPause reports a
  // resume.
  if (!focused) isXFocus = false;
}

void GameManager::OnApplicationPause(bool paused) {
  if (paused) {
    // Logs only if focus was lost first and the board is not in Wait. Focus lost, then pause: one
    // log; after the resume, a pause without a new focus loss logs nothing.
    if (!isXFocus && mGameState != GameState::Wait) LogPlay();
  } else if (!isXFocus) {
    isXFocus = true;
  }
}

void GameManager::LogPlay() {
  // The bare board scene and designer levels report no play.
  if (!playScene || designerLevel) return;
  GameHelper::AddProcessPlay(mLevel, 0, 0, 0, 0, 0, "null");
}
