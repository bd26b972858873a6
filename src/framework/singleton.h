#pragma once
// SingletonX<T>: the lazy singleton base of the long-lived managers. Derive as
//   class AdsManager : public SingletonX<AdsManager> { ... };
// Instance() re-finds the object in the loaded scenes whenever the cached one is missing
// or was destroyed, so a scene that brings its own copy is picked up without wiring. The
// cached one belongs to the run (RunServices): a new run finds its own managers.
// Frame loop only.
#include "device/run_services.h"
#include "engine/behaviour.h"
#include "engine/engine.h"
#include "engine/node.h"

template <class T, class Base = engine::Behaviour>
class SingletonX : public Base {
 public:
  using Base::Base;

  static T* Instance() {
    engine::Weak<T>& instance = InstanceSlot();
    if (T* cached = instance.get()) return cached;
    engine::Engine* e = engine::Engine::TryGet();
    instance = e ? e->template FindObjectOfType<T>() : nullptr;
    return instance.get();
  }

 protected:
  // For managers that must exist once and for the whole run: call first thing in Awake.
  // The first copy becomes the instance (and, with `surviveSceneChanges`, is kept across
  // scene changes); a second copy destroys its own object and gets false, and should then
  // do nothing more.
  bool ClaimInstance(bool surviveSceneChanges = true) {
    engine::Weak<T>& instance = InstanceSlot();
    T* self = static_cast<T*>(this);
    T* current = instance.get();
    if (current && current != self && !current->IsDestroyed()) {
      engine::Destroy(this);
      return false;
    }
    instance = self;
    if (surviveSceneChanges)
      if (engine::Engine* e = engine::Engine::TryGet()) e->Scenes().DontDestroyOnLoad(this);
    return true;
  }

  // True when this object is the one instance (a second copy that destroyed itself is not).
  bool IsInstance() const { return InstanceSlot().get() == static_cast<const T*>(this); }

  // The run's cached instance.
  static engine::Weak<T>& InstanceSlot() { return RunServices::Current().Own<InstanceOfRun>().weak; }

 private:
  struct InstanceOfRun {
    engine::Weak<T> weak;
  };
};
