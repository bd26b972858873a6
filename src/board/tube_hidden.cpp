// Hidden stacks: blocks start under covers (which ones is the model's), and covers come off
// as the model takes them off: the next run after a move out of the stack, one block per
// Hidden booster.
#include "board/ball.h"
#include "board/tube.h"

void Tube::UncoverSlot(int32_t slot, bool withEff) {
  // The model's slots are those of its current layer; a stack still showing another layer
  // (a transition not yet through) has nothing of it to uncover.
  if (ModelLayer() != idLayerBall) return;
  auto& balls = ballsInTube();
  if (slot < 0 || slot >= int32_t(balls.size()) || !balls[size_t(slot)]) return;
  balls[size_t(slot)]->BreakHidden(withEff);
}
