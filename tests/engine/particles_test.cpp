// Particle effects simulated on the engine's clock: how many are born, how long they live,
// where they go, and that a seeded effect replays exactly.
#include "engine/particles.h"

#include <gtest/gtest.h>

#include "engine/engine.h"

using namespace engine;

namespace {

// Plays ParticleBurst nodes on a fresh Engine and inspects the particles they hold. Burst makes an
// emitter whose particles live between 0.5 and 1 second. Time then moves in one of two ways: Run
// steps the whole engine at 60 frames a second and so follows the time scale, while Advance moves
// one burst by a chosen step. Fields that shape the emission are set before Play, because a burst
// without a duration creates its particles inside that call.
class ParticlesTest : public ::testing::Test {
 protected:
  ParticleBurst* Burst() {
    auto* b = e.Scenes().PersistentScene()->AddRoot<ParticleBurst>();
    b->lifetimeMin = 0.5f;
    b->lifetimeMax = 1.0f;
    return b;
  }
  void Run(double seconds) {
    // Adding a half rounds to the nearest frame, so 0.65 s gives 39 frames even if the product
    // falls slightly below 39.
    for (int i = 0, n = int(seconds * 60 + 0.5); i < n; ++i) e.Frame(1.0 / 60);
  }
  // Copies the positions out, so that one frame can be compared with another after the particles
  // have moved on.
  static std::vector<Vec2> Positions(const ParticleBurst& b) {
    std::vector<Vec2> out;
    for (size_t i = 0; i < b.ParticleCount(); ++i) out.push_back(b.ParticleAt(i).position);
    return out;
  }
  Engine e;
};

TEST_F(ParticlesTest, ABurstSpawnsItsCountAndAllDieByTheLongestLifetime) {
  ParticleBurst* b = Burst();
  b->count = 25;
  EXPECT_FALSE(b->IsPlaying());
  b->Play();
  EXPECT_EQ(b->ParticleCount(), 25u);
  EXPECT_TRUE(b->IsPlaying());
  Run(0.4);  // shorter than the shortest life
  EXPECT_EQ(b->ParticleCount(), 25u);
  // Brings the total to 1.05 s, past the longest life of 1 s.
  Run(0.65);
  EXPECT_EQ(b->ParticleCount(), 0u);
  EXPECT_FALSE(b->IsPlaying());
}

TEST_F(ParticlesTest, ASeededRunRepeatsExactlyAndAnotherSeedDoesNot) {
  auto run = [&](uint32_t seed) {
    // Each run gets its own new emitter, so the seed is the one thing that differs between the
    // runs.
    ParticleBurst* b = Burst();
    b->count = 12;
    b->gravity = {0, -9};
    b->seed = seed;
    b->Play();
    std::vector<std::vector<Vec2>> frames;
    for (int i = 0; i < 20; ++i) {
      b->Advance(1 / 60.f);
      frames.push_back(Positions(*b));
    }
    return frames;
  };
  auto first = run(42), again = run(42), other = run(43);
  // Compared without a tolerance: a replay must match in every position of all 20 frames.
  EXPECT_EQ(first, again);
  EXPECT_NE(first, other);
}

TEST_F(ParticlesTest, EmissionOverADurationIsSpreadEvenly) {
  ParticleBurst* b = Burst();
  b->count = 30;
  b->duration = 1;
  // Lives far longer than the test mean that no particle dies, so the count equals the number
  // born.
  b->lifetimeMin = b->lifetimeMax = 5;
  b->Play();
  EXPECT_EQ(b->ParticleCount(), 0u);
  b->Advance(0.5f);
  // Half of the one-second duration has passed, so half of the 30 are out. The next step goes
  // beyond the end and must stop at 30.
  EXPECT_EQ(b->ParticleCount(), 15u);
  b->Advance(0.6f);
  EXPECT_EQ(b->ParticleCount(), 30u);
  EXPECT_FALSE(b->IsEmitting());
  // Emission is over, but the effect counts as playing while particles are still alive.
  EXPECT_TRUE(b->IsPlaying());
}

TEST_F(ParticlesTest, LoopingKeepsEmittingUntilStopped) {
  ParticleBurst* b = Burst();
  b->count = 4;
  b->looping = true;
  b->lifetimeMin = b->lifetimeMax = 0.25f;  // a looping burst repeats every longest lifetime
  b->Play();
  Run(1.0);
  EXPECT_TRUE(b->IsEmitting());
  EXPECT_GT(b->ParticleCount(), 0u);
  b->Stop();
  // Slightly longer than the 0.25 s life, so even a particle born just before Stop is gone.
  Run(0.3);
  EXPECT_EQ(b->ParticleCount(), 0u);
  EXPECT_FALSE(b->IsPlaying());
}

TEST_F(ParticlesTest, ThePoolNeverGrowsPastItsCapacity) {
  ParticleBurst* b = Burst();
  b->count = 50;
  b->maxParticles = 10;
  b->Play();
  EXPECT_EQ(b->ParticleCount(), 10u);
}

TEST_F(ParticlesTest, MotionFollowsSpeedDirectionGravityAndScaledTime) {
  ParticleBurst* b = Burst();
  b->count = 1;
  b->speedMin = b->speedMax = 2;
  b->direction = 0;
  b->spread = 0;
  b->gravity = {0, -10};
  b->SetLocalPosition({1, 1});
  b->Play();
  e.TimeNow().timeScale = 0.5;
  Run(0.5);  // 0.25 s of game time
  Vec2 p = b->ParticleAt(0).position;
  EXPECT_NEAR(p.x, 1 + 2 * 0.25f, 1e-3);
  // The exact fall is 0.3125, giving 0.6875. Adding up speed and position frame by frame can miss
  // that by about 10 * 0.25 / 120 / 2 = 0.01, so the tolerance is wider than for x.
  EXPECT_NEAR(p.y, 1 - 0.5f * 10 * 0.25f * 0.25f, 0.03f);
  EXPECT_NEAR(b->ParticleAt(0).age, 0.25f, 1e-4);
}

TEST_F(ParticlesTest, LocalParticlesRideWithTheEmitterWorldOnesStayBehind) {
  ParticleBurst* world = Burst();
  ParticleBurst* local = Burst();
  local->simulationSpace = ParticleSpace::Local;
  for (ParticleBurst* b : {world, local}) {
    b->count = 1;
    b->speedMin = b->speedMax = 0;
    b->Play();
  }
  // The emitters move after their particles were born, and no frame runs before the checks, so any
  // difference comes from the simulation space alone.
  world->SetLocalPosition({3, 0});
  local->SetLocalPosition({3, 0});
  EXPECT_EQ(world->PlacedPosition(world->ParticleAt(0)), Vec2(0, 0));
  EXPECT_EQ(local->PlacedPosition(local->ParticleAt(0)), Vec2(3, 0));
}

TEST_F(ParticlesTest, SizeAndColourRunFromStartToEnd) {
  ParticleBurst* b = Burst();
  b->count = 1;
  b->lifetimeMin = b->lifetimeMax = 1;
  b->startSize = 1;
  b->endSize = 0;
  b->startColor = Color(1, 0, 0, 1);
  b->endColor = Color(0, 0, 1, 0);
  b->Play();
  // A quarter of the one-second life: size, red and alpha each run from 1 to 0 and so stand at
  // 0.75.
  b->Advance(0.25f);
  const Particle& p = b->ParticleAt(0);
  EXPECT_NEAR(b->SizeOf(p), 0.75f, 1e-5);
  EXPECT_NEAR(b->ColorOf(p).r, 0.75f, 1e-5);
  EXPECT_NEAR(b->ColorOf(p).a, 0.75f, 1e-5);
}

TEST_F(ParticlesTest, HidingTheEffectClearsItAndPlayOnAwakeStartsIt) {
  ParticleBurst* b = Burst();
  b->count = 5;
  b->Play();
  b->SetActive(false);
  EXPECT_FALSE(b->IsPlaying());
  auto fresh = std::make_unique<ParticleBurst>();
  // Set before the node is handed over, because it wakes inside AdoptRoot and emits there, using
  // the count it has by then.
  fresh->playOnAwake = true;
  fresh->count = 3;
  auto* woken = static_cast<ParticleBurst*>(e.Scenes().PersistentScene()->AdoptRoot(std::move(fresh)));
  EXPECT_EQ(woken->ParticleCount(), 3u);
}

}  // namespace
