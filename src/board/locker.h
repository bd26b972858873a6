#pragma once
// Locker: the lock on one slot of a Locker stack. The stack keeps its locks bottom first and
// opens the lowest one per Key booster.
#include <array>

#include "engine/behaviour.h"
#include "engine/display.h"
#include "engine/particles.h"

class Locker : public engine::Behaviour {
 public:
  explicit Locker(std::string name = "Locker") : Behaviour(std::move(name)) {}

  engine::ParticleBurst* mFx = nullptr;        // the sparks of the unlock
  engine::Sprite* mLockObj = nullptr;          // the padlock picture
  engine::Sprite* sprFrame = nullptr;          // the bars over the slot
  std::array<engine::ArtRef, 2> sprVisuals{};  // 0: the topmost lock, 1: the others

  // The topmost lock of a stack looks different from those under it.
  void SetVisual(bool isTop);
  // Sparks, the padlock swells and vanishes, then the bars fade away.
  void Unlock();
};

// The lock template: a Locker with its pictures under `parent`.
Locker* CreateLocker(engine::Node* parent);
