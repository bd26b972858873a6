// A move, block by block: the model changes at once and the blocks fly after it. Then the
// destination may finish its layer, and the board checks for the win.
#include <algorithm>

#include "board/ball.h"
#include "board/game_manager.h"
#include "board/tube.h"
#include "engine/log.h"

void GameManager::ForgetFromHistory(Ball* ball, Tube* source, Tube* destination) {
  for (auto it = moveHistory.rbegin(); it != moveHistory.rend(); ++it) {
    if (it->sourceTube != source || it->destinationTube != destination) continue;
    auto& balls = it->balls;
    balls.erase(std::remove(balls.begin(), balls.end(), ball), balls.end());
    if (balls.empty()) moveHistory.erase(std::next(it).base());
    return;
  }
}

engine::Routine GameManager::MoveBallsSequentially(std::vector<Ball*> ballsToMove, Tube* sourceTube,
                                                  Tube* destinationTube) {
  isMoving = true;
  if (_IsTutorial) HideAllMarkers();
  for (Ball* b : ballsToMove) {
    // The count was decided by the tap rules; a block the destination would still refuse
    // stays where it is rather than leaving one stack without joining the other.
    if (!destinationTube->CanAddBall(b)) {
      engine::Log::Error("MoveBallsSequentially: Tube '" + destinationTube->Name() + "' refused ball " +
                         std::to_string(b->id) + "; it stays in Tube '" + sourceTube->Name() + "'.");
      b->Deselect();
      sourceTube->ReloadPosition(true, true);
      ForgetFromHistory(b, sourceTube, destinationTube);
      continue;
    }
    sourceTube->ThrowBall(b);
    const engine::Vec3 slot = destinationTube->AddBall(b);
    b->Deselect();
    b->MoveTo(slot, sourceTube, destinationTube);
    co_await engine::Wait(delayBetweenBallMoves);
  }
  destinationTube->ReloadLayerBall();
  sourceTube->ReloadPosSignal();
  if (sourceTube->tubeType == TubeType::Hidden) sourceTube->ReloadHidden();
  CheckLevelCompletion();
  co_await engine::Wait(0.2);
  isMoving = false;
}

void GameManager::CheckLevelCompletion() {
  for (Tube* t : tubes) {
    switch (t->tubeType) {
      case TubeType::Storage:
      case TubeType::Spawner:
        if (!t->ballsInTube().empty()) return;
        break;
      case TubeType::Locker: break;
      default:
        if (!t->IsTubeFullyComplete()) return;
        break;
    }
  }
  StartCoroutine(_GoVictory());
}

engine::Routine GameManager::_GoVictory() {
  if (playStack == 0 && (mStage == 0 || mStage == 1) && multiLevel) {
    ++mStage;
    LoadLevel(mStage);
    co_return;
  }
  if (mGameState == GameState::Wait) co_return;  // this board's win was already taken
  mGameState = GameState::Wait;
  if (onLevelWon) onLevelWon();
  if (playScene) co_await Victory();
}
