#include "framework/sfeedbacks.h"

void SFeedbacks::PlayFeedbacks() {
  for (engine::ParticleBurst* p : particleSystems)
    if (p) p->Play();
}
