// Hidden stacks: blocks start under covers, except the top block and the blocks of its
// colour. Covers come off as the stack is played down, or one per Hidden booster.
#include "board/ball.h"
#include "board/tube.h"

void Tube::ApplyHiddenCoverRule(BallLayer& layer) {
  if (layer.ballsInTube.empty()) return;
  const Ball* top = layer.ballsInTube.back();
  for (Ball* b : layer.ballsInTube)
    if (b) b->SetCovered(!(b == top || (top && b->id == top->id)));
}

bool Tube::OpenHidden() {
  auto& balls = ballsInTube();
  for (auto it = balls.rbegin(); it != balls.rend(); ++it) {
    Ball* b = *it;
    // A block whose cover is still fading was already paid for by an earlier press.
    if (b && b->IsCovered() && !b->IsUncovering()) {
      b->BreakHidden(true);
      return true;
    }
  }
  return false;
}

void Tube::ReloadHidden() {
  auto& balls = ballsInTube();
  if (balls.empty() || !balls.back() || !balls.back()->IsCovered()) return;
  const int32_t color = balls.back()->id;
  for (auto it = balls.rbegin(); it != balls.rend() && *it && (*it)->id == color; ++it) (*it)->BreakHidden(false);
}
