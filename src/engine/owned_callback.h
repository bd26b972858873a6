#pragma once
// OwnedCallback: work handed to something that may call it after its owner is gone — an
// advert's result, a reply from another thread, a tween's or a timer's callback, the flight of
// coins that lands after the popup closed. The callback carries its owner's life: once the
// owner node has been destroyed, calling it does nothing, so no call site needs a check of
// its own and no callback reaches a freed panel.
//
// The function is handed its owner as the first argument, so it needs no pointer of its own:
//
//   ads->ShowReward({this, &PopupVictory::CallbackAds}, ...);
//   vfx->AddVisualMove(..., {this, [](ScreenGame& self) { self.ReloadItem(); }}, ...);
//
// Made and called on the frame loop, where nodes are destroyed; a thread's reply reaches it
// through the main-thread queue. Work that touches nothing that can be destroyed (a toast
// through its singleton, a static) is made with Free().
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/node.h"

namespace engine {

// Whether an owner node still lives, readable after the node is gone.
class OwnerLife {
 public:
  OwnerLife() = default;  // no owner: always alive
  explicit OwnerLife(const Node* owner) : owned_(true) {
    if (owner) life_ = owner->LifeToken();
  }
  bool Alive() const { return !owned_ || !life_.expired(); }

 private:
  bool owned_ = false;
  std::weak_ptr<char> life_;
};

template <class Sig>
class OwnedCallback;

template <class... Args>
class OwnedCallback<void(Args...)> {
 public:
  OwnedCallback() = default;
  OwnedCallback(std::nullptr_t) {}

  // `fn` is a member function of T or a callable taking (T&, Args...).
  template <class T, class F>
  OwnedCallback(T* owner, F fn)
      : life_(static_cast<const Node*>(owner)), fn_([owner, fn = std::move(fn)](Args... args) mutable {
          std::invoke(fn, *owner, std::forward<Args>(args)...);
        }) {}

  // For work that touches no object that can be destroyed under it.
  template <class F>
  static OwnedCallback Free(F fn) {
    OwnedCallback c;
    c.fn_ = std::move(fn);
    return c;
  }

  // Set, and its owner still lives.
  explicit operator bool() const { return fn_ && life_.Alive(); }
  bool OwnerGone() const { return !life_.Alive(); }

  // Does nothing once the owner is gone (or when empty).
  void operator()(Args... args) const {
    if (fn_ && life_.Alive()) fn_(std::forward<Args>(args)...);
  }

 private:
  OwnerLife life_;
  std::function<void(Args...)> fn_;
};

}  // namespace engine
