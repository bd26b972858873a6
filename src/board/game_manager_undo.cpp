// Undo: the model takes the newest move back at once; the blocks follow block by block, the
// destination's top block first, so they land in the source in the order they had before.
#include <algorithm>

#include "board/ball.h"
#include "board/game_manager.h"
#include "board/tube.h"

bool GameManager::UndoLastMove() { return Apply(board::Move::Undo()).status == PlayReply::Status::Played; }

bool GameManager::PlayUndo() {
  // A won board stays won: its state is Wait from the win on, and so is a board under a popup.
  if (mGameState == GameState::Wait || isMoving || moveHistory.empty() || !rules_) return false;
  Move last = std::move(moveHistory.back());
  moveHistory.pop_back();
  const bool destinationWasComplete = rules_->StackComplete(position_, last.undo.to);
  rules_->Undo(position_, last.undo);
  // A run still held is lowered when the blocks are back; the rules hold it no longer.
  ClearHeld();
  isMoving = true;
  StartCoroutine(UndoMoveSequentially(std::move(last), destinationWasComplete));
  MovePlayed(board::Move::Undo());
  return true;
}

engine::Routine GameManager::UndoMoveSequentially(Move lastMove, bool destinationWasComplete) {
  isMoving = true;
  Tube* source = lastMove.sourceTube;
  Tube* destination = lastMove.destinationTube;
  // A transition still running would advance its stack after the block was taken out of the
  // finished layer, leaving that layer one block short: let it finish first.
  if (source->isTransitionLayering || destination->isTransitionLayering)
    co_await engine::WaitUntil([source, destination] {
      return !source->isTransitionLayering && !destination->isTransitionLayering;
    });

  std::reverse(lastMove.balls.begin(), lastMove.balls.end());
  for (Ball* b : lastMove.balls) {
    destination->ReturnBall(b, destinationWasComplete);
    destinationWasComplete = false;  // the first block out takes the sorted look back
    destination->UpdateViewArrow(false);
    destination->ReloadPosSignal();
    source->BackBall(b);
    if (source->tubeType == TubeType::Spawner) source->UpdateTextTubeSpawner();
    b->SetParent(source, true);
    auto& layer = source->ballsInTube();
    const auto k = int32_t(std::find(layer.begin(), layer.end(), b) - layer.begin());
    const int32_t slot = k < int32_t(layer.size()) ? k : -1;  // a block BackBall could not place
    b->Deselect();
    b->MoveTo(source->GetBallPosition(slot), destination, source);
    if (b->_spriteRenderer) b->_spriteRenderer->color = engine::Color::White();
    co_await engine::Wait(delayBetweenBallMoves);
  }
  // A run still picked up would otherwise stay lifted above its slots.
  const std::vector<Ball*> picked = selectedBalls;
  DeselectAllBalls();
  for (Ball* b : picked) {
    Tube* t = TubeOf(b);
    if (!t || b->IsFlying()) continue;
    auto& layer = t->ballsInTube();
    b->SetWorldPosition(t->GetBallPosition(int32_t(std::find(layer.begin(), layer.end(), b) - layer.begin())));
  }
  isMoving = false;
}
