#include "engine/particles.h"

#include <algorithm>
#include <cmath>

#include "engine/time.h"

namespace engine {
namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.f;

// Unseeded effects still differ from each other, yet a whole run stays reproducible
// because the sequence of fresh seeds is itself fixed.
uint32_t NextFreshSeed() {
  static uint32_t counter = 0x9e3779b9u;
  counter += 0x6d2b79f5u;
  uint32_t z = counter;
  z = (z ^ (z >> 15)) * 0x2c1b3c6du;
  z = (z ^ (z >> 12)) * 0x297a2d39u;
  z ^= z >> 15;
  return z ? z : 1;
}

}  // namespace

void ParticleBurst::Awake() {
  if (playOnAwake) Play();
}

void ParticleBurst::Update() {
  Advance(float(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()));
}

void ParticleBurst::OnDisable() {
  // A hidden effect must not pop back mid-flight when it is shown again.
  emitting_ = false;
  Clear();
}

void ParticleBurst::Play() {
  if (playAllowed && !playAllowed()) return;
  ++playsStarted_;
  particles_.reserve(size_t(std::max(0, maxParticles)));  // no-op once the pool is there
  rng_ = seed ? seed : NextFreshSeed();
  emitting_ = true;
  cycleTime_ = 0;
  emittedThisCycle_ = 0;
  EmitDue();
}

void ParticleBurst::Stop() { emitting_ = false; }

void ParticleBurst::Clear() { particles_.clear(); }

float ParticleBurst::CycleLength() const { return duration > 0 ? duration : std::max(lifetimeMax, 0.01f); }

void ParticleBurst::Advance(float dt) {
  if (dt < 0) dt = 0;
  float keep = std::clamp(1.f - drag * dt, 0.f, 1.f);
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // Order among particles does not matter for drawing, so removal is a swap.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity = (p.velocity + gravity * dt) * keep;
    p.position = p.position + p.velocity * dt;
    p.rotation += p.rotationSpeed * dt;
    ++i;
  }
  if (!emitting_) return;
  cycleTime_ += dt;
  EmitDue();
}

void ParticleBurst::EmitDue() {
  while (emitting_) {
    float cycle = CycleLength();
    int due = count;
    if (duration > 0) due = int(std::floor(count * std::min(cycleTime_ / duration, 1.f) + 1e-4f));
    for (; emittedThisCycle_ < due; ++emittedThisCycle_) Spawn();
    if (cycleTime_ < cycle) return;
    if (!looping) {
      emitting_ = false;
      return;
    }
    cycleTime_ -= cycle;
    emittedThisCycle_ = 0;
  }
}

void ParticleBurst::Spawn() {
  // Draw every random number even when the pool is full, so a seeded run does not change
  // with the pool size.
  Particle p;
  float angle = (direction + (Random01() - 0.5f) * spread) * kDegToRad;
  float speed = RandomRange(speedMin, speedMax);
  p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
  float r = emitRadius * std::sqrt(Random01());
  float a = Random01() * 360 * kDegToRad;
  Vec2 offset{std::cos(a) * r, std::sin(a) * r};
  p.lifetime = std::max(RandomRange(lifetimeMin, lifetimeMax), 1e-4f);
  p.rotationSpeed = RandomRange(rotationSpeedMin, rotationSpeedMax);
  p.rotation = Random01() * 360;
  p.position = simulationSpace == ParticleSpace::World ? WorldPosition().xy() + offset : offset;
  if (particles_.size() < size_t(std::max(0, maxParticles))) particles_.push_back(p);
}

Vec2 ParticleBurst::PlacedPosition(const Particle& p) const {
  if (simulationSpace == ParticleSpace::World) return p.position;
  return TransformPoint(Vec3(p.position)).xy();
}

float ParticleBurst::Random01() {
  // xorshift32: tiny, fast and identical on every platform.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  return float(rng_ >> 8) * (1.f / 16777216.f);
}

}  // namespace engine
