// Maple leaves cover a stack (of any kind) until a neighbouring stack finishes a layer (the
// model decides which); while they cover it, a tap on the stack only makes them shiver.
#include "board/mapple_leaf.h"
#include "board/tube.h"
#include "board/tube_internal.h"

using namespace tube_detail;

void Tube::SetupMapple() {
  if (mappleData != 1 || !mappleHolder) {
    SetShown(mappleHolder, false);
    return;
  }
  for (int32_t k = 0; k < maxBallCapacity; ++k) {
    MappleLeaf* leaf = CreateMappleLeaf(mappleHolder);
    leaf->SetWorldPosition(GetBallPosition(k));
    leaf->InitData(k);
    mappleLeaves.push_back(leaf);
  }
  mappleHolder->SetActive(true);
}

bool Tube::OpenMapple() {
  if (mappleData != 1 || !IsShown(mappleHolder)) return false;
  // Falling leaves leave the holder so that hiding it does not hide them mid-fall.
  for (MappleLeaf* leaf : mappleLeaves) {
    if (!leaf) continue;
    leaf->SetParent(this, true);
    leaf->Fall();
  }
  mappleHolder->SetActive(false);
  return true;
}

void Tube::PlayLeafAnim() {
  for (MappleLeaf* leaf : mappleLeaves)
    if (leaf) leaf->PlayAnim();
}
