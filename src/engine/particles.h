#pragma once
// ParticleBurst: a small particle effect (sparks when a stack completes, snow on ice, confetti
// on a win). It simulates in its own Update on the frame's scaled time, so an effect runs the
// same in a test as in the window; the backend only draws what it holds.
//
// Storage is a fixed pool of `maxParticles`, taken once when the effect first plays: a
// running effect never allocates.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/math.h"

namespace engine {

enum class ParticleShape { Circle, Square, Star, Spark };

// World: particles stay where they were born while the emitter moves on (trails, sparks).
// Local: particles ride along with the emitter, rotation and scale included.
enum class ParticleSpace { World, Local };

struct Particle {
  Vec2 position;  // world (or canvas) units, or the emitter's local units in Local space
  Vec2 velocity;
  float age = 0;
  float lifetime = 1;
  float rotation = 0;       // degrees
  float rotationSpeed = 0;  // degrees per second
  float Progress() const { return lifetime > 0 ? Clamp01(age / lifetime) : 1; }
};

class ParticleBurst : public Behaviour {
 public:
  explicit ParticleBurst(std::string name = "Particles") : Behaviour(std::move(name)) {}

  // Emission. `count` particles are emitted per cycle: all at once when `duration` is 0,
  // otherwise evenly over `duration` seconds. A looping effect starts a new cycle every
  // `duration` seconds (every `lifetimeMax` seconds for a looping burst).
  int count = 20;
  float duration = 0;
  bool looping = false;
  bool playOnAwake = false;
  bool useUnscaledTime = false;
  int maxParticles = 256;

  // Each particle draws its lifetime, speed and spin uniformly from [min, max].
  float lifetimeMin = 0.6f, lifetimeMax = 1.0f;
  float speedMin = 1, speedMax = 3;           // units per second
  float direction = 90;                       // degrees, counter-clockwise from +x
  float spread = 360;                         // full width of the cone, degrees
  float emitRadius = 0;                       // particles start within this disc
  Vec2 gravity{0, 0};                         // units per second squared
  float drag = 0;                             // fraction of speed lost per second
  float startSize = 0.2f, endSize = 0;        // units
  Color startColor = Color::White();
  Color endColor = Color::White().WithAlpha(0);
  ParticleShape shape = ParticleShape::Circle;
  float rotationSpeedMin = 0, rotationSpeedMax = 0;
  ParticleSpace simulationSpace = ParticleSpace::World;

  std::string sortingLayer = "Effect";
  int sortingOrder = 0;

  // Non-zero: every Play restarts the same random sequence, so a run repeats exactly.
  // Zero: each Play takes a fresh sequence.
  uint32_t seed = 0;

  void Play();
  // Asked by every Play: false keeps the effect still (the player turned motion down).
  // Null: effects always play.
  static inline bool (*playAllowed)() = nullptr;
  // Plays that emitted, since the program started.
  static int64_t PlaysStarted() { return playsStarted_; }
  // Stops emitting; the particles already out live their lives.
  void Stop();
  // Removes every particle at once (emission state is kept).
  void Clear();
  // True while emitting or while any particle is alive.
  bool IsPlaying() const { return emitting_ || !particles_.empty(); }
  bool IsEmitting() const { return emitting_; }

  // Steps the simulation; Update calls it with the frame's time.
  void Advance(float dt);

  // What the renderer draws.
  size_t ParticleCount() const { return particles_.size(); }
  const Particle& ParticleAt(size_t i) const { return particles_[i]; }
  float SizeOf(const Particle& p) const { return Lerp(startSize, endSize, p.Progress()); }
  Color ColorOf(const Particle& p) const { return Lerp(startColor, endColor, p.Progress()); }
  // The particle's position in the space the emitter's node lives in (world or canvas).
  Vec2 PlacedPosition(const Particle& p) const;

  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  float CycleLength() const;
  void EmitDue();
  void Spawn();
  float Random01();
  float RandomRange(float lo, float hi) { return lo + (hi - lo) * Random01(); }

  std::vector<Particle> particles_;
  bool emitting_ = false;
  float cycleTime_ = 0;
  int emittedThisCycle_ = 0;
  uint32_t rng_ = 1;
  static inline int64_t playsStarted_ = 0;
};

}  // namespace engine
