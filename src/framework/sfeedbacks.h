#pragma once
// SFeedbacks: a set of particle effects fired together (sparks, glow and confetti of one
// moment), so callers play "the feedback" instead of each effect.
#include <vector>

#include "engine/behaviour.h"
#include "engine/particles.h"

class SFeedbacks : public engine::Behaviour {
 public:
  explicit SFeedbacks(std::string name = "SFeedbacks") : Behaviour(std::move(name)) {}

  // Scene value.
  std::vector<engine::ParticleBurst*> particleSystems;

  // Starts every effect of the list, in order.
  void PlayFeedbacks();
};

// The gold sparkle a counter plays when flying coins land on it: a star burst at `at`
// (in `parent`'s space) wrapped in a feedback named "fbCoin".
SFeedbacks* AddCoinSparkle(engine::Node* parent, engine::Vec3 at, uint32_t seed = 11);
