#pragma once
// Behaviour: a node with the lifecycle of a game object.
//
// Awake runs once, the first time the node is active in a live scene; OnEnable follows it
// and runs again whenever the node becomes active in the hierarchy; Start runs before the
// first Update; OnDisable when it becomes inactive or is destroyed; OnDestroy once, when a
// destruction is carried out at the end of a frame.
#include "engine/node.h"
#include "engine/routine.h"

namespace engine {

class Behaviour : public Node {
 public:
  explicit Behaviour(std::string name = "Behaviour") : Node(std::move(name)) {}
  ~Behaviour() override;

  bool IsBehaviour() const override { return true; }
  bool HasAwoken() const { return awoken_; }
  bool HasStarted() const { return started_; }
  bool IsEnabled() const { return enabled_; }  // awake, live and active in the hierarchy

  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle h);
  void StopAllCoroutines();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationFocus(bool focused) {}

 protected:
  void OnBecameLive() override;
  void OnActivated() override;
  void OnDeactivated() override;
  void OnDestroying() override;

 private:
  friend class Engine;
  void Wake();
  bool awoken_ = false;
  bool started_ = false;
  bool enabled_ = false;
  bool registered_ = false;
};

}  // namespace engine
