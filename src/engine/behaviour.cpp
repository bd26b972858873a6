/*
 * Turns the node's live, activation and destruction hooks into lifecycle callbacks and ties its
 * coroutines to its enabled state. Both waking hooks lead to Wake, whose flags prevent repeated
 * callbacks. Destruction passes through deactivation first, so OnDisable comes before OnDestroy.
 */
#include "engine/behaviour.h"

#include "engine/engine.h"

namespace engine {

Behaviour::~Behaviour() {
  if (Engine* e = Engine::TryGet()) {
    e->Routines().StopAll(this);
    if (registered_) e->Unregister(this);
  }
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
  Engine* e = Engine::TryGet();
  // As in the engines this design follows, an inactive object cannot start routines.
  if (!e || !routine.Valid() || !IsEnabled() || IsDestroyed()) return {};
  return e->Routines().Start(this, std::move(routine));
}

void Behaviour::StopCoroutine(RoutineHandle h) {
  if (Engine* e = Engine::TryGet()) e->Routines().Stop(h);
}

void Behaviour::StopAllCoroutines() {
  if (Engine* e = Engine::TryGet()) e->Routines().StopAll(this);
}

void Behaviour::Wake() {
  if (!awoken_) {
    awoken_ = true;
    if (Engine* e = Engine::TryGet()) {
      e->Register(this);
      registered_ = true;
    }
    Awake();
  }
  // Tested after Awake has run, so a node that Awake itself deactivated or destroyed does not get
  // OnEnable.
  if (!enabled_ && IsLive() && ActiveInHierarchy() && !IsDestroyed()) {
    enabled_ = true;
    OnEnable();
  }
}

void Behaviour::OnBecameLive() { Wake(); }

void Behaviour::OnActivated() { Wake(); }

void Behaviour::OnDeactivated() {
  if (!enabled_) return;
  // Cleared before OnDisable, so StartCoroutine called from there returns an empty handle.
  enabled_ = false;
  StopAllCoroutines();
  OnDisable();
}

void Behaviour::OnDestroying() {
  OnDeactivated();
  if (awoken_) OnDestroy();
}

}  // namespace engine
