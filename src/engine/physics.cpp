#include "engine/physics.h"

#include <cmath>

#include "engine/engine.h"

namespace engine {

bool BoxCollider2D::Contains(Vec2 world) const {
  Vec3 local = InverseTransformPoint({world.x, world.y, 0});
  return std::fabs(local.x - offset.x) <= size.x * 0.5f && std::fabs(local.y - offset.y) <= size.y * 0.5f;
}

BoxCollider2D* Physics2D::OverlapPoint(Vec2 world) {
  Engine* e = Engine::TryGet();
  if (!e) return nullptr;
  BoxCollider2D* best = nullptr;
  auto consider = [&](Node& n) {
    auto* c = dynamic_cast<BoxCollider2D*>(&n);
    if (!c || !c->enabled || !c->ActiveInHierarchy() || c->IsDestroyed()) return;
    if (!c->Contains(world)) return;
    if (!best || c->order >= best->order) best = c;
  };
  e->ForEachLiveRoot([&](Node& root) {
    consider(root);
    root.ForEachDescendant(consider);
  });
  return best;
}

}  // namespace engine
