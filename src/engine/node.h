#pragma once
// Node: the one kind of scene object. Game objects derive from Behaviour (a Node with
// lifecycle hooks); display parts (sprites, labels, particles) are child nodes.
//
// Ownership: a parent owns its children; scene roots are owned by their Scene. Game code
// keeps raw pointers for objects it knows outlive it, and Weak<T> where an object may be
// destroyed under it (a Weak reads as null once its node is gone).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace engine {

class Engine;
class Scene;

class Node {
 public:
  explicit Node(std::string name = "Node");
  virtual ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // Identity.
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // Activation. A node is active in the hierarchy when it and every ancestor is active.
  bool ActiveSelf() const { return active_; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);

  // Hierarchy.
  Node* Parent() const { return parent_; }
  Scene* OwnerScene() const;
  size_t ChildCount() const { return children_.size(); }
  Node* GetChild(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
  const std::vector<std::unique_ptr<Node>>& Children() const { return children_; }
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();

  // Attach a new child. The child wakes up (Awake/OnEnable) if this node is live.
  template <class T, class... Args>
  T* AddChild(Args&&... args) {
    auto child = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = child.get();
    Adopt(std::move(child));
    return raw;
  }
  Node* Adopt(std::unique_ptr<Node> child);
  // Move this node under another parent (nullptr: make it a root of its scene).
  // With worldPositionStays the world position, rotation and scale are kept.
  void SetParent(Node* parent, bool worldPositionStays = true);

  // Find a descendant by name, or by a path of names "a/b/c".
  Node* Find(std::string_view path) const;
  template <class T>
  T* FindChildOfType() const;  // first T among descendants (pre-order), not this node
  template <class T>
  T* FindParentOfType() const;  // nearest T among ancestors, starting with the parent
  // Every descendant (pre-order, this node excluded).
  void ForEachDescendant(const std::function<void(Node&)>& fn) const;

  // Transform. Positions are in world units (or canvas units under a Canvas); rotation in
  // degrees about the view axis, counter-clockwise.
  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) { localPosition_ = p; }
  float LocalRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees) { localRotation_ = degrees; }
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) { localScale_ = s; }
  void SetLocalScale(float s) { localScale_ = {s, s, s}; }

  Vec3 WorldPosition() const;
  void SetWorldPosition(Vec3 p);
  float WorldRotation() const;
  Vec3 WorldScale() const;
  // Map a point from this node's local space to world space and back.
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;

  // Rectangle, used by interface nodes and by sprites: the node's size, the point of the
  // parent's rectangle it is anchored to (0..1) and its own pivot (0..1). With anchor equal
  // to the parent's pivot (both 0.5 by default) the local position is relative to the
  // parent's origin, as for any world node.
  Vec2 size{0, 0};
  Vec2 anchor{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};

  // Lifecycle bookkeeping (driven by the engine).
  bool IsLive() const { return live_; }
  bool IsDestroyed() const { return destroyPending_; }
  // Made on first use: most nodes are never watched through a Weak.
  const std::shared_ptr<char>& LifeToken() const {
    if (!life_) life_ = std::make_shared<char>(0);
    return life_;
  }

  // Virtual hooks that Behaviour overrides; plain nodes ignore them.
  virtual bool IsBehaviour() const { return false; }
  // Answered without a cast: the frame loop and the interface's hit test ask these of many
  // nodes. A canvas; the canvas group this node is, if it is one; whether taps land on it.
  virtual bool IsCanvas() const { return false; }
  virtual class CanvasGroup* AsCanvasGroup() { return nullptr; }
  virtual bool IsTapTarget() const { return false; }

 protected:
  // Called by the engine when this node (and its subtree) joins or leaves a live scene,
  // or changes its active-in-hierarchy state.
  virtual void OnBecameLive() {}
  virtual void OnActivated() {}
  virtual void OnDeactivated() {}
  virtual void OnDestroying() {}

 private:
  friend class Engine;
  friend class Scene;
  friend class SceneManager;

  Vec3 AnchorOffset() const;
  void PropagateLive(bool live);
  void PropagateActive(bool wasActive, bool isActive);
  std::unique_ptr<Node> Detach();

  std::string name_;
  bool active_ = true;
  bool live_ = false;
  bool destroyPending_ = false;
  Node* parent_ = nullptr;
  Scene* scene_ = nullptr;  // set on roots; children ask their root
  std::vector<std::unique_ptr<Node>> children_;
  Vec3 localPosition_{};
  float localRotation_ = 0;
  Vec3 localScale_{1, 1, 1};
  mutable std::shared_ptr<char> life_;
};

// A reference that reads as null once its node has been destroyed.
template <class T>
class Weak {
 public:
  Weak() = default;
  Weak(T* p) : p_(p), life_(p ? std::weak_ptr<char>(p->LifeToken()) : std::weak_ptr<char>()) {}
  T* get() const { return (p_ && !life_.expired()) ? p_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const T* other) const { return get() == other; }
  void reset() { p_ = nullptr; life_.reset(); }

 private:
  T* p_ = nullptr;
  std::weak_ptr<char> life_;
};

template <class T>
T* Node::FindChildOfType() const {
  for (auto& c : children_) {
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
    if (auto* t = c->template FindChildOfType<T>()) return t;
  }
  return nullptr;
}

template <class T>
T* Node::FindParentOfType() const {
  for (Node* p = parent_; p; p = p->parent_)
    if (auto* t = dynamic_cast<T*>(p)) return t;
  return nullptr;
}

// Destroy a node at the end of this frame (or after `delay` seconds of scaled time).
void Destroy(Node* node, float delay = 0);

}  // namespace engine
