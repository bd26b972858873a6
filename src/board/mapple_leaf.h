#pragma once
// MappleLeaf: one leaf over one slot of a stack covered by maple leaves. The leaves shiver
// when the covered stack is tapped and fall for good when a neighbour finishes a layer.
#include <cstdint>

#include "engine/behaviour.h"
#include "engine/skeleton.h"

class MappleLeaf : public engine::Behaviour {
 public:
  explicit MappleLeaf(std::string name = "MappleLeaf") : Behaviour(std::move(name)) {}

  engine::SkeletonAnim* anim = nullptr;  // child 0: the leaf picture and its clips

  // Leaves alternate their direction so a column of them does not look stamped.
  void InitData(int32_t idx);
  void Fall();
  void PlayAnim();
};

// The leaf template: a MappleLeaf with its picture under `parent`.
MappleLeaf* CreateMappleLeaf(engine::Node* parent);
