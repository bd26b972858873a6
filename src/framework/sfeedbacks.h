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
