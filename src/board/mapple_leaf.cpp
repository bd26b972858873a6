/*
 * Mirrors and animates one maple leaf; CreateMappleLeaf sets the skeleton that the clips play on.
 */
#include "board/mapple_leaf.h"

#include "board/board_art.h"
#include "framework/motion_settings.h"

// Indexes 0, 2, 4 are flipped in x; odd ones keep their scale.
void MappleLeaf::InitData(int32_t idx) {
  if (idx % 2 == 0)
    if (engine::Node* child = GetChild(0)) child->SetLocalScale({-1, 1, 1});
}

// Unlike PlayAnim, this still plays under reduce motion.
void MappleLeaf::Fall() {
  if (!anim) return;
  anim->timeScale = MotionSettings::SpeedFactor();
  anim->SetAnimation("end", false);
}

void MappleLeaf::PlayAnim() {
  // The tap's wiggle is a shake: reduce motion keeps the leaves still.
  if (!anim || !MotionSettings::Lively()) return;
  anim->timeScale = MotionSettings::SpeedFactor();
  anim->SetAnimation("click", false);
}

MappleLeaf* CreateMappleLeaf(engine::Node* parent) {
  auto* leaf = parent->AddChild<MappleLeaf>("MappleLeaf");
  leaf->anim = board_art::CreateMappleLeafVisual(leaf);
  return leaf;
}
