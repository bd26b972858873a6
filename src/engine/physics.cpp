#include "engine/physics.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"

namespace engine {

bool BoxCollider2D::Contains(Vec2 world) const {
  Vec3 local = InverseTransformPoint({world.x, world.y, 0});
  return std::fabs(local.x - offset.x) <= size.x * 0.5f && std::fabs(local.y - offset.y) <= size.y * 0.5f;
}

namespace {

std::vector<BoxCollider2D*>& ColliderList() {
  static std::vector<BoxCollider2D*> list;
  return list;
}

// The node's place in a walk of the live scenes (persistent first, each tree in order): the
// root's index, then the child index at every level down. Empty when the node is in no
// live scene.
std::vector<size_t> TreePlace(const Engine& e, const Node& n) {
  std::vector<size_t> place;
  const Node* at = &n;
  for (const Node* p = at->Parent(); p; at = p, p = p->Parent()) {
    const auto& kids = p->Children();
    size_t i = 0;
    while (i < kids.size() && kids[i].get() != at) ++i;
    place.push_back(i);
  }
  size_t rootIndex = 0;
  bool found = false;
  e.ForEachLiveRoot([&](Node& root) {
    if (found) return;
    if (&root == at) found = true;
    else ++rootIndex;
  });
  if (!found) return {};
  place.push_back(rootIndex);
  std::reverse(place.begin(), place.end());
  return place;
}

}  // namespace

BoxCollider2D::BoxCollider2D(std::string name) : Node(std::move(name)) { ColliderList().push_back(this); }

BoxCollider2D::~BoxCollider2D() { std::erase(ColliderList(), this); }

const std::vector<BoxCollider2D*>& BoxCollider2D::All() { return ColliderList(); }

BoxCollider2D* Physics2D::OverlapPoint(Vec2 world) {
  Engine* e = Engine::TryGet();
  if (!e) return nullptr;
  // Of the colliders that hold the point, the highest order wins, and among equals the one
  // a walk of the live trees meets last.
  BoxCollider2D* best = nullptr;
  std::vector<size_t> bestPlace;
  for (BoxCollider2D* c : ColliderList()) {
    if (!c->enabled || c->IsDestroyed() || !c->ActiveInHierarchy()) continue;
    if (best && c->order < best->order) continue;
    if (!c->Contains(world)) continue;
    std::vector<size_t> place = TreePlace(*e, *c);
    if (place.empty()) continue;
    if (!best || c->order > best->order || place > bestPlace) {
      best = c;
      bestPlace = std::move(place);
    }
  }
  return best;
}

}  // namespace engine
