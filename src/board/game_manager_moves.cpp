// A move the model has played, shown block by block: the blocks fly after it, then the
// destination shows its finished layer, the source its uncovered blocks, and a won board
// goes on to its victory.
#include <algorithm>

#include "board/ball.h"
#include "board/game_flow.h"
#include "board/game_manager.h"
#include "board/tube.h"
#include "engine/log.h"

namespace {

bool Has(const board::Events& events, board::EventKind kind, int stack = -1) {
  return std::any_of(events.begin(), events.end(),
                     [&](const board::Event& e) { return e.kind == kind && (stack < 0 || e.stack == stack); });
}

}  // namespace

engine::Routine GameManager::MoveBallsSequentially(std::vector<Ball*> ballsToMove, Tube* sourceTube,
                                                  Tube* destinationTube, board::Events events) {
  isMoving = true;
  if (_IsTutorial) HideAllMarkers();
  for (Ball* b : ballsToMove) {
    sourceTube->ThrowBall(b);
    const engine::Vec3 slot = destinationTube->PutBall(b);
    b->Deselect();
    b->MoveTo(slot, sourceTube, destinationTube);
    co_await engine::Wait(delayBetweenBallMoves);
  }
  // What the layer the destination finished sets off is shown when its transition starts.
  const int32_t to = IndexOf(destinationTube), from = IndexOf(sourceTube);
  for (const board::Event& e : events)
    if (e.kind == board::EventKind::CurtainOpened || (e.kind == board::EventKind::LeavesFell && e.other == to))
      destinationTube->finishEffects.push_back(e);
  destinationTube->ReloadLayerBall(Has(events, board::EventKind::LayerSorted, to));
  sourceTube->ReloadPosSignal();
  for (const board::Event& e : events)
    if (e.kind == board::EventKind::CoverRemoved && e.stack == from) sourceTube->UncoverSlot(e.slot, false);
  if (Has(events, board::EventKind::LevelWon)) StartCoroutine(_GoVictory());
  co_await engine::Wait(0.2);
  isMoving = false;
}

void GameManager::CheckLevelCompletion() {
  if (rules_ && rules_->LevelWon(position_)) StartCoroutine(_GoVictory());
}

engine::Routine GameManager::_GoVictory() {
  // The designers' key wins a board the rules have not seen won.
  const bool wonByPlay = rules_ && rules_->LevelWon(position_);
  if (playStack == 0 && (mStage == 0 || mStage == 1) && multiLevel) {
    if (!wonByPlay) boardSkipped = true;
    ++mStage;
    LoadLevel(mStage);
    co_return;
  }
  if (mGameState == GameState::Wait) co_return;  // this board's win was already taken
  if (!wonByPlay) boardSkipped = true;
  mGameState = GameState::Wait;
  if (onLevelWon) onLevelWon();
  if (playScene && flow) co_await flow->Won();
}
