/*
 * Builds a star burst under a given parent and starts the effects a feedback holds, skipping null
 * entries in its list.
 */
#include "framework/sfeedbacks.h"

#include "framework/ui_kit.h"

void SFeedbacks::PlayFeedbacks() {
  for (engine::ParticleBurst* p : particleSystems)
    if (p) p->Play();
}

SFeedbacks* AddCoinSparkle(engine::Node* parent, engine::Vec3 at, uint32_t seed) {
  auto* sparkle = parent->AddChild<engine::ParticleBurst>("Sparkle");
  sparkle->SetLocalPosition(at);
  sparkle->count = 18;
  sparkle->lifetimeMin = 0.45f;
  sparkle->lifetimeMax = 0.8f;
  sparkle->speedMin = 220;
  sparkle->speedMax = 520;
  sparkle->gravity = {0, -600};
  sparkle->drag = 1.2f;
  sparkle->startSize = 46;
  sparkle->endSize = 12;
  sparkle->startColor = engine::Color::Hex(0xfff6b0);
  // Fades to zero alpha, so a star melts away instead of popping out.
  sparkle->endColor = ui_kit::palette::kGold.WithAlpha(0);
  sparkle->shape = engine::ParticleShape::Star;
  sparkle->rotationSpeedMin = -360;
  sparkle->rotationSpeedMax = 360;
  sparkle->seed = seed;
  // Sibling of the sparkle, holding only a plain pointer to it, so the two must be removed
  // together.
  auto* fb = parent->AddChild<SFeedbacks>("fbCoin");
  fb->particleSystems = {sparkle};
  return fb;
}
