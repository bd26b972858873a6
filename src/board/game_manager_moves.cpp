// A move the model has played, shown block by block: the blocks fly after it, then the
// destination shows its finished layer, the source its uncovered blocks, and a won board
// goes on to its victory.
#include <algorithm>

#include "board/ball.h"
#include "board/game_flow.h"
#include "board/game_manager.h"
#include "board/tube.h"
#include "engine/log.h"
#include "engine/time.h"
#include "framework/motion_settings.h"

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
  const double started = engine::Time::time();
  const float between = MotionSettings::Board(delayBetweenBallMoves);
  timing.StartMove(between);
  std::vector<engine::Weak<Ball>> flying;
  flying.reserve(ballsToMove.size());
  for (Ball* b : ballsToMove) {
    sourceTube->ThrowBall(b);
    const engine::Vec3 slot = destinationTube->PutBall(b);
    b->Deselect();
    b->MoveTo(slot, sourceTube, destinationTube);
    flying.emplace_back(b);
    co_await engine::Wait(between);
  }
  StartCoroutine(SettleTiming(std::move(flying), started));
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
  co_await engine::Wait(MotionSettings::Board(kAfterMoveSeconds));
  isMoving = false;
}

engine::Routine GameManager::SettleTiming(std::vector<engine::Weak<Ball>> blocks, double started) {
  auto landed = [&blocks] {
    return std::none_of(blocks.begin(), blocks.end(), [](const engine::Weak<Ball>& b) { return b && b->IsFlying(); });
  };
  const int32_t move = timing.moveNumber;
  co_await engine::WaitUntil(landed);
  if (timing.moveNumber == move) timing.settleSeconds = float(engine::Time::time() - started);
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
