#pragma once
// 2D box colliders and the point query taps use.
#include <vector>

#include "engine/node.h"

namespace engine {

// A tap target in the world: the node's size (world units, scaled and rotated with the
// node) about its position plus `offset`.
class BoxCollider2D : public Node {
 public:
  explicit BoxCollider2D(std::string name = "box2d");
  ~BoxCollider2D() override;
  Vec2 offset{0, 0};
  bool enabled = true;
  int order = 0;  // among overlapping colliders the highest order wins, then the later in the tree
  bool Contains(Vec2 world) const;
  // Every collider in existence, in no particular order: a query walks these, not the nodes.
  static const std::vector<BoxCollider2D*>& All();
};

struct Physics2D {
  // The topmost enabled collider of the live scenes that contains the point, or null.
  static BoxCollider2D* OverlapPoint(Vec2 world);
};

}  // namespace engine
