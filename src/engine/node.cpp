/*
 * Keeps a tree in which a parent owns its children and a scene owns its roots. Positions,
 * rotations and scales are stored relative to the parent; world values are worked out by climbing
 * the parents at each call, so nothing needs refreshing after a move. Changes of place or of the
 * active flag first settle the tree and then call the hooks through PropagateLive or
 * PropagateActive.
 */
#include "engine/node.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/tween.h"

namespace engine {
namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.f;

// Turns v counter-clockwise about z and leaves z alone: (1, 0) by 90 degrees gives (0, 1).
Vec3 Rotate(Vec3 v, float degrees) {
  if (degrees == 0) return v;
  float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// A scale of 0 cannot be undone; giving 0 keeps the division from producing infinities or NaN.
float SafeDiv(float a, float b) { return b == 0 ? 0 : a / b; }

}  // namespace

Node::Node(std::string name) : name_(std::move(name)) {}

Node::~Node() {
  // A destroyed node takes its tweens with it, so no setter ever writes into freed memory.
  if (Engine* e = Engine::TryGet()) e->Tweens().Kill(this, false);
}

bool Node::ActiveInHierarchy() const {
  for (const Node* n = this; n; n = n->parent_)
    if (!n->active_) return false;
  return true;
}

void Node::SetActive(bool active) {
  if (active_ == active) return;
  // The flag alone does not decide: under an inactive ancestor was and now are both false, and no
  // hook runs.
  bool was = ActiveInHierarchy();
  active_ = active;
  bool now = ActiveInHierarchy();
  if (live_ && was != now) PropagateActive(was, now);
}

Scene* Node::OwnerScene() const {
  const Node* n = this;
  while (n->parent_) n = n->parent_;
  return n->scene_;
}

int Node::SiblingIndex() const {
  if (!parent_) {
    if (!scene_) return 0;
    auto& roots = scene_->Roots();
    for (size_t i = 0; i < roots.size(); ++i)
      if (roots[i].get() == this) return int(i);
    return 0;
  }
  auto& sib = parent_->children_;
  for (size_t i = 0; i < sib.size(); ++i)
    if (sib[i].get() == this) return int(i);
  return 0;
}

void Node::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  int from = SiblingIndex();
  index = std::clamp(index, 0, int(sib.size()) - 1);
  if (from == index) return;
  // The index is the final place, counted with the node taken out: in A, B, C, D, moving A to 2
  // gives B, C, A, D.
  auto self = std::move(sib[from]);
  sib.erase(sib.begin() + from);
  sib.insert(sib.begin() + index, std::move(self));
}

void Node::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Node::SetAsFirstSibling() { SetSiblingIndex(0); }

Node* Node::Adopt(std::unique_ptr<Node> child) {
  assert(child && !child->parent_);
  Node* raw = child.get();
  raw->parent_ = this;
  raw->scene_ = nullptr;
  children_.push_back(std::move(child));
  if (live_) raw->PropagateLive(true);
  return raw;
}

// Gives the caller ownership, so dropping the result destroys the node. live_ keeps its value and
// PropagateLive is not run here. The result is null when the node has neither a parent nor a
// scene.
std::unique_ptr<Node> Node::Detach() {
  std::unique_ptr<Node> self;
  if (parent_) {
    auto& sib = parent_->children_;
    auto it = std::find_if(sib.begin(), sib.end(), [&](auto& c) { return c.get() == this; });
    assert(it != sib.end());
    self = std::move(*it);
    sib.erase(it);
    parent_ = nullptr;
  } else if (scene_) {
    self = scene_->ReleaseRoot(this);
  }
  return self;
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
  if (parent == parent_ && (parent || scene_)) return;
  for (Node* p = parent; p; p = p->parent_)
    assert(p != this && "a node cannot become its own descendant");
  // World values, state and home scene must be read before Detach cuts the link to the old
  // parents.
  Vec3 wp = WorldPosition();
  float wr = WorldRotation();
  Vec3 ws = WorldScale();
  bool wasActive = ActiveInHierarchy();
  bool wasLive = live_;
  Scene* homeScene = OwnerScene();

  std::unique_ptr<Node> self = Detach();
  if (!self) return;  // an orphan that nobody owns cannot move
  if (parent) {
    self->parent_ = parent;
    parent->children_.push_back(std::move(self));
  } else {
    Scene* target = homeScene;
    if (!target) {
      Engine* e = Engine::TryGet();
      target = e ? e->Scenes().ActiveScene() : nullptr;
    }
    assert(target);
    target->roots_.push_back(std::move(self));
    scene_ = target;
  }
  if (worldPositionStays) {
    Vec3 ps = parent ? parent->WorldScale() : Vec3::One();
    float pr = parent ? parent->WorldRotation() : 0;
    // With a world rotation of 90 under a parent at 30, the local one becomes 60; a world scale of
    // 2 under 4 becomes 0.5.
    localRotation_ = wr - pr;
    localScale_ = {SafeDiv(ws.x, ps.x), SafeDiv(ws.y, ps.y), SafeDiv(ws.z, ps.z)};
    SetWorldPosition(wp);
  }
  bool nowLive = parent ? parent->live_ : (scene_ && scene_->IsLive());
  if (nowLive != wasLive) {
    PropagateLive(nowLive);
  } else if (live_) {
    bool nowActive = ActiveInHierarchy();
    if (nowActive != wasActive) PropagateActive(wasActive, nowActive);
  }
}

// A plain name is looked for among the direct children first and then depth-first below them. In
// "a/b" the part "a" must be a direct child, but "b" may lie anywhere below it; if the first "a"
// has no such "b", the next child named "a" is tried.
Node* Node::Find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (auto& c : children_) {
    if (c->name_ != head) continue;
    if (slash == std::string_view::npos) return c.get();
    if (Node* n = c->Find(path.substr(slash + 1))) return n;
  }
  if (slash == std::string_view::npos) {
    for (auto& c : children_)
      if (Node* n = c->Find(path)) return n;
  }
  return nullptr;
}

// fn sees a node before its children. It must not add or remove children along the walk, since
// that would invalidate the running loop.
void Node::ForEachDescendant(const std::function<void(Node&)>& fn) const {
  for (auto& c : children_) {
    fn(*c);
    c->ForEachDescendant(fn);
  }
}

Vec3 Node::AnchorOffset() const {
  if (!parent_) return {};
  Vec2 ps = parent_->size;
  // With a parent of 200 by 100, pivot (0.5, 0.5) and anchor (1, 0), the offset is (100, -50).
  return {(anchor.x - parent_->pivot.x) * ps.x, (anchor.y - parent_->pivot.y) * ps.y, 0};
}

Vec3 Node::TransformPoint(Vec3 local) const {
  Vec3 inParent = localPosition_ + AnchorOffset() + Rotate(Vec3::Scale(localScale_, local), localRotation_);
  return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint in reverse order: the parents first, then the offset, the rotation and
// last the scale.
Vec3 Node::InverseTransformPoint(Vec3 world) const {
  Vec3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
  Vec3 v = Rotate(inParent - localPosition_ - AnchorOffset(), -localRotation_);
  return {SafeDiv(v.x, localScale_.x), SafeDiv(v.y, localScale_.y), SafeDiv(v.z, localScale_.z)};
}

Vec3 Node::WorldPosition() const { return TransformPoint({0, 0, 0}); }

void Node::SetWorldPosition(Vec3 p) {
  Vec3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
  localPosition_ = inParent - AnchorOffset();
}

float Node::WorldRotation() const { return localRotation_ + (parent_ ? parent_->WorldRotation() : 0); }

Vec3 Node::WorldScale() const {
  return parent_ ? Vec3::Scale(parent_->WorldScale(), localScale_) : localScale_;
}

namespace {

// Scratch lists for the subtree walks below. Hooks run during a walk may start another walk
// (an Awake that builds children), so each depth gets a list of its own; they are kept, so
// building a board does not allocate a list per node.
class ScratchList {
 public:
  ScratchList() {
    if (depth_ == pool_.size()) pool_.push_back(std::make_unique<std::vector<Node*>>());
    list_ = pool_[depth_++].get();
    list_->clear();
  }
  ~ScratchList() { --depth_; }
  std::vector<Node*>& operator*() { return *list_; }

 private:
  static thread_local std::vector<std::unique_ptr<std::vector<Node*>>> pool_;
  static thread_local size_t depth_;
  std::vector<Node*>* list_;
};
thread_local std::vector<std::unique_ptr<std::vector<Node*>>> ScratchList::pool_;
thread_local size_t ScratchList::depth_ = 0;

// In hierarchy order: a node, then each child's subtree in sibling order.
void CollectSubtree(Node* node, std::vector<Node*>& out) {
  out.push_back(node);
  for (auto& c : node->Children()) CollectSubtree(c.get(), out);
}

}  // namespace

void Node::PropagateLive(bool live) {
  if (children_.empty()) {  // the common case when a template adds its parts one by one
    live_ = live;
    if (!live) OnDeactivated();
    else if (ActiveInHierarchy()) OnBecameLive();
    return;
  }
  // Snapshot first: hooks may add or move nodes while we walk.
  ScratchList scratch;
  std::vector<Node*>& nodes = *scratch;
  CollectSubtree(this, nodes);
  // All flags change before the first hook, so a hook sees the whole subtree in its new state.
  for (Node* n : nodes) n->live_ = live;
  if (live) {
    // Checked again for each node, as an earlier hook may have switched it off. The list holds raw
    // pointers, so hooks must not free a node still in it.
    for (Node* n : nodes)
      if (n->live_ && n->ActiveInHierarchy()) n->OnBecameLive();
  } else {
    for (Node* n : nodes) n->OnDeactivated();
  }
}

void Node::PropagateActive(bool wasActive, bool isActive) {
  std::vector<Node*> nodes;
  // Only nodes whose own flag is on change state; an inactive child stays inactive.
  std::function<void(Node*)> collect = [&](Node* n) {
    nodes.push_back(n);
    for (auto& c : n->children_)
      if (c->active_) collect(c.get());
  };
  // Starts with this node whatever its own flag, which may already be off when deactivating.
  collect(this);
  for (Node* n : nodes) {
    if (isActive) {
      if (n->live_ && n->ActiveInHierarchy()) n->OnActivated();
    } else {
      n->OnDeactivated();
    }
  }
}

void Destroy(Node* node, float delay) {
  if (!node) return;
  // Without an engine this does nothing, and the node stays alive.
  if (Engine* e = Engine::TryGet()) e->RequestDestroy(node, delay);
}

}  // namespace engine
