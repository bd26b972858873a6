// Ice stacks take blocks but never give them back: every block in one is frozen, and a tap
// that tries to pick one up only sets the snow going.
#include "board/tube.h"
#include "board/tube_internal.h"

using namespace tube_detail;

void Tube::SetupIce() {
  if (tubeType != TubeType::Ice) return;
  SetShown(objIce, true);
  SetShown(sprIceVisual, true);
  if (ppSnow) {
    ppSnow->SetActive(true);
    ppSnow->SetLocalPosition({0, SlotsHeight(), 0});
  }
}

void Tube::PlaySnow() {
  if (ppSnow) ppSnow->Play();
}
