// A block's motion on the virtual clock: the lift and shake, the three-leg flight and its
// leg timing, the trail, ice and hidden cover, the done effect, and the logged failures.
#include "board/ball.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "board/ball_template.h"
#include "board/tube.h"
#include "board/tube_template.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "support/harness.h"

namespace {

using engine::Vec3;

// Tolerance for positions that are sums of floats; exact comparison is kept for places the block
// is set to directly.
constexpr float kEps = 1e-4f;

class BallTest : public ::testing::Test {
 protected:
  BallTest() {
    board = h.Engine().Scenes().PersistentScene()->AddRoot<engine::Node>("Board");
    h.Frames(1);  // routines started from here read a real frame duration, as in Update
  }

  // The tube starts with one empty layer, so its capacity and type are set while the blocks are
  // left to Put. Tests space tubes out by x to tell them apart.
  Tube* MakeTube(const char* name, float x, int capacity, TubeType type = TubeType::Normal) {
    Tube* t = CreateTube(board, name);
    t->SetLocalPosition({x, 0, 0});
    TubeData d;
    d.tubeType = int32_t(type);
    d.maxBallCapacity = capacity;
    d.layers.push_back({});
    t->InitData(d);
    return t;
  }

  // A block of game colour `color` standing in the next slot of `tube`.
  Ball* Put(Tube* tube, int color) {
    // The block has to be in the tube before ReloadPosition runs, since that call gives the tube's
    // blocks their places.
    Ball* b = CreateBall(tube, color);
    tube->AddBall(b);
    tube->ReloadPosition(false, true);
    return b;
  }

  // Runs frames until `done`, at most `limit`; the number of frames, or -1.
  int FramesUntil(const std::function<bool()>& done, int limit = 200) {
    // The frame runs before the check, so the smallest answer is 1 and the condition is evaluated
    // once per frame; tests use that to record a path. At 60 frames a second the default limit is
    // a little over 3 seconds.
    for (int i = 1; i <= limit; ++i) {
      h.Frames(1);
      if (done()) return i;
    }
    return -1;
  }

  // The harness owns the engine and its scenes, and board points to a node of the persistent
  // scene, so that pointer is good only while h lives.
  testing_support::Harness h;
  engine::Node* board = nullptr;
};

// ---- Legs ---------------------------------------------------------------------------------

struct LegCase {
  // Distance to travel in world units.
  float length;
  float duration;  // seconds at the default speed
  int minFrames, maxFrames;
};

class BallLegTest : public BallTest, public ::testing::WithParamInterface<LegCase> {};

TEST_P(BallLegTest, LegIsLinearAtSpeedEightAndCappedAtAFifthOfASecond) {
  // Duration is length / 8, held between two bounds: 0.8 gives 0.1 s or 6 frames, 5 would give
  // 0.625 s and is capped at 0.2 s or 12 frames. A length of 0 counts as 0.01, so the linear step
  // never divides by zero.
  const LegCase c = GetParam();
  Ball* b = CreateBall(board, 0);
  b->SetWorldPosition({1, 2, 0});
  const Vec3 target{1 + c.length, 2, 0};
  EXPECT_NEAR(b->LegDuration(c.length), c.duration, 1e-6);

  // Starting the routine must not move the block yet; its first step belongs to the next frame.
  b->StartCoroutine(b->MoveToPosition(target));
  EXPECT_EQ(b->WorldPosition(), (Vec3{1, 2, 0})) << "the first frame of a leg shows its start";
  std::vector<float> xs;
  int frames = FramesUntil([&] {
    xs.push_back(b->WorldPosition().x);
    return b->WorldPosition() == target;
  });
  // One frame of play is allowed, because rounding may let the sum of frame times reach the
  // duration a frame sooner.
  EXPECT_GE(frames, c.minFrames);
  EXPECT_LE(frames, c.maxFrames);
  // Linear: after k frames the block has covered k frames' worth of the leg.
  for (int k = 1; k < frames; ++k)
    EXPECT_NEAR(xs[size_t(k - 1)] - 1, c.length * (float(k) / 60.f) / c.duration, 1e-3) << "frame " << k;
}

INSTANTIATE_TEST_SUITE_P(Lengths, BallLegTest,
                         ::testing::Values(LegCase{0.8f, 0.1f, 5, 6},   // 0.8 / 8
                                           LegCase{5.f, 0.2f, 11, 12},  // capped
                                           LegCase{0.f, 0.01f / 8, 1, 1}));

// ---- Flight -------------------------------------------------------------------------------

struct FlightCase {
  int sourceCapacity, destinationCapacity;
};

class BallFlightTest : public BallTest, public ::testing::WithParamInterface<FlightCase> {};

TEST_P(BallFlightTest, RisesToTheHigherPeakCrossesAtThatHeightAndLandsInTheSlot) {
  const FlightCase c = GetParam();
  Tube* source = MakeTube("S", -1, c.sourceCapacity);
  Tube* destination = MakeTube("D", 3, c.destinationCapacity);
  Ball* b = Put(source, 2);
  // The higher of the two peaks is the lowest height at which the block clears both stacks.
  const float cruise = std::max(source->GetPeakPosition().y, destination->GetPeakPosition().y);

  // The order matters: the block leaves the source, then the destination takes it and names its
  // slot, and only then does the flight to that slot begin.
  source->ThrowBall(b);
  const Vec3 slot = destination->AddBall(b);
  b->Deselect();
  b->MoveTo(slot, source, destination);
  // The block belongs to the destination from the start of the flight, although it is still seen
  // at the source. The rules of the board can count it there at once.
  EXPECT_EQ(b->Parent(), destination);
  // The layer differs for the time of the flight and goes back to "Ball" on landing.
  EXPECT_EQ(b->sortingGroup->sortingLayer, "ballmove");
  EXPECT_TRUE(b->IsFlying());

  std::vector<Vec3> path;
  int frames = FramesUntil([&] {
    path.push_back(b->WorldPosition());
    return !b->IsFlying();
  });
  // A result of -1 would mean that the flight never ended. Three capped legs take 3 x 12 = 36
  // frames, and the bound of 38 used below leaves two for the changes between legs.
  ASSERT_GT(frames, 0);
  EXPECT_EQ(b->WorldPosition(), slot);
  EXPECT_EQ(b->sortingGroup->sortingLayer, "Ball");
  for (const Vec3& p : path) {
    EXPECT_LE(p.y, cruise + kEps);
    // Between the two stacks the block keeps to the cruise height: it never cuts a stack.
    if (p.x > -1 + kEps && p.x < 3 - kEps) {
      EXPECT_NEAR(p.y, cruise, kEps) << "at x " << p.x;
    }
  }
  // Three legs of at most 0.2 s: a flight never takes more than about 0.6 s.
  EXPECT_LE(frames, 38);
}

// The source is lower, higher and equal in turn, so both tubes get to set the cruise height.
INSTANTIATE_TEST_SUITE_P(Heights, BallFlightTest,
                         ::testing::Values(FlightCase{2, 6}, FlightCase{6, 2}, FlightCase{4, 4}));

TEST_F(BallTest, NewFlightEndsTheOneStillRunningAndAPickUpLandsItFirst) {
  Tube* a = MakeTube("A", 0, 4);
  Tube* b = MakeTube("B", 4, 4);
  Ball* ball = Put(a, 1);
  a->ThrowBall(ball);
  Vec3 slotB = b->AddBall(ball);
  ball->MoveTo(slotB, a, b);
  // Four frames are well short of a whole flight, so the block is surely in the air when it is
  // sent back.
  h.Frames(4);
  ASSERT_TRUE(ball->IsFlying());
  // Sent back while still in the air (an undo): one flight, to the new slot.
  b->ThrowBall(ball);
  Vec3 slotA = a->AddBall(ball);
  ball->MoveTo(slotA, b, a);
  ASSERT_GT(FramesUntil([&] { return !ball->IsFlying(); }), 0);
  // Half a second more gives a first flight that was not stopped the time to drag the block back
  // towards B.
  h.Frames(30);
  EXPECT_EQ(ball->WorldPosition(), slotA);

  // Picked up while landing: it is put in its slot and lifted from there.
  a->ThrowBall(ball);
  slotB = b->AddBall(ball);
  ball->MoveTo(slotB, a, b);
  h.Frames(3);
  // Select during a flight has to end the flight itself; otherwise lift and flight would both
  // write the position.
  ball->Select();
  EXPECT_FALSE(ball->IsFlying());
  h.RunFor(0.3);
  // The height is measured from the slot and not from the point of the pick-up, which shows that
  // the block was landed before it was lifted.
  EXPECT_NEAR(ball->WorldPosition().y, slotB.y + ball->selectYOffset, kEps);
  EXPECT_NEAR(ball->WorldPosition().x, slotB.x, kEps);
}

// ---- Picking up and lowering ----------------------------------------------------------------

TEST_F(BallTest, SelectLiftsShakesAndOutlinesDeselectKeepsHeightAndRestores) {
  Tube* t = MakeTube("T", 0, 4);
  Ball* b = Put(t, 4);
  b->SetSprite(b->_spriteRenderer->art);
  const float restY = b->LocalPosition().y;

  b->Select();
  EXPECT_EQ(b->sortingGroup->sortingLayer, "ballmove");
  EXPECT_TRUE(b->objOutline->ActiveSelf());
  EXPECT_TRUE(b->objMoveEff->ActiveSelf());
  // Half of the 0.25 s lift. Out-quad gives 1 - 0.5 x 0.5 = 0.75 of the one unit, where a linear
  // lift would be at 0.5 and fail the bound of 0.6.
  h.RunFor(0.125);
  float midY = b->LocalPosition().y - restY;
  EXPECT_GT(midY, 0.6f) << "out-quad: well past half way at half time";
  EXPECT_LT(midY, 1.f);
  // Together with the first half this makes 0.275 s, just past the end of the lift.
  h.RunFor(0.15);
  EXPECT_NEAR(b->LocalPosition().y, restY + 1, kEps);
  // A shake swings through zero, so a single reading proves nothing; the largest tilt over one
  // second is taken.
  float maxTilt = 0;
  for (int i = 0; i < 60; ++i) {
    h.Frames(1);
    maxTilt = std::max(maxTilt, std::fabs(b->LocalRotation()));
  }
  EXPECT_GT(maxTilt, 0.5f) << "a picked-up block shakes";
  EXPECT_LE(maxTilt, 10.f + kEps);

  b->Deselect();
  EXPECT_EQ(b->sortingGroup->sortingLayer, "Ball");
  EXPECT_FALSE(b->objOutline->ActiveSelf());
  EXPECT_NEAR(b->LocalPosition().y, restY + 1, kEps) << "the stack places it, not Deselect";
  // The tilt runs back to zero over a short time and not at once, so it is checked only after a
  // wait.
  h.RunFor(0.3);
  EXPECT_NEAR(b->LocalRotation(), 0, kEps);
  EXPECT_NEAR(b->LocalPosition().y, restY + 1, kEps);
}

TEST_F(BallTest, TrailComesWithTheFirstPickUpAndStaysShown) {
  Tube* a = MakeTube("A", 0, 4);
  Tube* c = MakeTube("C", 2, 4);
  Ball* b = Put(a, 7);
  b->SetSprite(b->_spriteRenderer->art);
  EXPECT_EQ(b->objMoveEff, nullptr) << "a block at rest carries no trail yet";
  b->Select();
  ASSERT_NE(b->objMoveEff, nullptr);
  EXPECT_NEAR(b->objMoveEff->LocalPosition().y, 0.5f, kEps);
  // Kept to compare the pointer later: a second pick-up must reuse this node and not build another
  // on top of it.
  engine::Node* trail = b->objMoveEff;
  b->Deselect();
  // Deselect leaves the block at its lifted height, so the stack has to set it down before the
  // next pick-up starts from the slot.
  a->ReloadPosition(true, true);
  b->SetSprite(b->_spriteRenderer->art);
  b->Select();
  EXPECT_EQ(b->objMoveEff, trail) << "one trail per block";
  b->Deselect();
  a->ReloadPosition(true, true);

  // Pick-ups of 0.1 s are broken off before the lift ends, which must not leave the trail switched
  // off.
  for (int i = 0; i < 3; ++i) {
    b->Select();
    h.RunFor(0.1);
    b->Deselect();
    a->ReloadPosition(true, true);
    EXPECT_TRUE(b->objMoveEff->ActiveSelf()) << "pick-up " << i;
  }
  b->Select();
  a->ThrowBall(b);
  Vec3 slot = c->AddBall(b);
  b->Deselect();
  b->MoveTo(slot, a, c);
  ASSERT_GT(FramesUntil([&] { return !b->IsFlying(); }), 0);
  EXPECT_TRUE(b->objMoveEff->ActiveSelf());
}

// ---- Ice ------------------------------------------------------------------------------------

TEST_F(BallTest, IceShowsOnlyOnceLandedInIceAndThawsOnceLandedElsewhere) {
  Tube* normal = MakeTube("N", 0, 4);
  Tube* ice = MakeTube("I", 3, 4, TubeType::Ice);
  Ball* b = Put(normal, 3);
  normal->ThrowBall(b);
  b->MoveTo(ice->AddBall(b), normal, ice);
  // The condition doubles as a check on every frame of the flight: the parent is already the ice
  // tube, yet the block may not look frozen before it lands.
  int landed = FramesUntil([&] {
    if (b->IsFlying()) {
      EXPECT_FALSE(b->IsFrozen()) << "frozen mid-air";
    }
    return !b->IsFlying();
  });
  // More than one frame means that the check in the air ran at least once.
  ASSERT_GT(landed, 1);
  EXPECT_TRUE(b->IsFrozen());

  // The way back is the mirror case: the ice must stay until the block has landed in the normal
  // tube.
  ice->ThrowBall(b);
  b->MoveTo(normal->AddBall(b), ice, normal);
  ASSERT_GT(FramesUntil([&] {
              if (b->IsFlying()) {
                EXPECT_TRUE(b->IsFrozen()) << "thawed mid-air";
              }
              return !b->IsFlying();
            }),
            1);
  EXPECT_FALSE(b->IsFrozen());
}

// ---- Hidden cover ---------------------------------------------------------------------------

int CountRoots(engine::Scene* scene, const std::string& prefix) {
  int n = 0;
  // Destroyed nodes are passed over, since one may still be in the list of roots after it was
  // destroyed.
  for (auto& r : scene->Roots())
    if (r->Name().rfind(prefix, 0) == 0 && !r->IsDestroyed()) ++n;
  return n;
}

// Two blocks in one tube are uncovered at the same moment, one without and one with the flying
// effect, so their times can be compared on one clock.
TEST_F(BallTest, CoveredUntilTheFadeEndsWithoutAndWithTheFlyingEffect) {
  Tube* t = MakeTube("H", 0, 4, TubeType::Hidden);
  Ball* quiet = Put(t, 0);
  Ball* struck = Put(t, 8);
  quiet->SetCovered(true);
  struck->SetCovered(true);
  engine::Scene* scene = h.Engine().Scenes().PersistentScene();

  quiet->BreakHidden(false);
  struck->BreakHidden(true);
  EXPECT_EQ(CountRoots(scene, "fxMoveHid_2"), 1) << "colour 8 flies effect 2";
  // Taken before any frame runs, so the effect is held to where the block stood when it was
  // struck.
  const Vec3 impactAt = struck->WorldPosition() + Vec3{0, 0.5f, 0};

  // The value -1 means not seen yet; each time is written once, on the first frame that shows the
  // change.
  double quietOff = -1, struckOff = -1, impactSeen = -1;
  for (int i = 1; i <= 90; ++i) {
    h.Frames(1);
    double now = i / 60.0;
    if (quietOff < 0 && !quiet->IsCovered()) quietOff = now;
    if (struckOff < 0 && !struck->IsCovered()) struckOff = now;
    for (auto& r : scene->Roots())
      if (impactSeen < 0 && r->Name() == "fxImpact_2") {
        impactSeen = now;
        EXPECT_NEAR(r->WorldPosition().x, impactAt.x, kEps);
        EXPECT_NEAR(r->WorldPosition().y, impactAt.y, kEps);
        // The burst goes off on the block, not where the effect was made.
        auto* burst = dynamic_cast<engine::ParticleBurst*>(r.get());
        ASSERT_NE(burst, nullptr);
        // An empty burst would pass the distance loop without testing anything.
        ASSERT_GT(burst->ParticleCount(), 0u);
        for (size_t p = 0; p < burst->ParticleCount(); ++p)
          EXPECT_LT(engine::Distance(burst->PlacedPosition(burst->ParticleAt(p)), impactAt), 0.5f);
      }
  }
  // The fade takes 0.25 s. The struck block waits 0.5 s for the effect to arrive and then fades,
  // 0.5 + 0.25 = 0.75 s. The tolerances are in frames, with one more for the longer chain.
  EXPECT_NEAR(quietOff, 0.25, 2.5 / 60);
  EXPECT_NEAR(impactSeen, 0.5, 2.5 / 60);
  EXPECT_NEAR(struckOff, 0.75, 3.5 / 60);
  EXPECT_EQ(CountRoots(scene, "fxMoveHid_"), 0) << "the flying effect is gone on arrival";
  // The impact appeared about a second before this wait, so its 2 s are well over at the end of
  // it.
  h.RunFor(2.1);
  EXPECT_EQ(CountRoots(scene, "fxImpact_"), 0) << "the impact lives 2 s";

  // Nothing happens to a block that is not covered.
  struck->BreakHidden(true);
  EXPECT_EQ(CountRoots(scene, "fxMoveHid_"), 0);
}

TEST_F(BallTest, ASecondUncoveringDuringTheFadeChangesNothing) {
  Tube* t = MakeTube("H", 0, 4, TubeType::Hidden);
  Ball* b = Put(t, 1);
  b->SetCovered(true);
  b->BreakHidden(false);
  // At 0.15 s the fade of 0.25 s is still running when the second call comes.
  h.RunFor(0.15);
  b->BreakHidden(true);
  EXPECT_EQ(CountRoots(h.Engine().Scenes().PersistentScene(), "fxMoveHid_"), 0);
  // Now 0.3 s have passed in all. Had the second call started over with the flying effect, the
  // cover would stay until about 0.15 + 0.75 = 0.9 s.
  h.RunFor(0.15);
  EXPECT_FALSE(b->IsCovered());
}

// ---- Done effect ----------------------------------------------------------------------------

TEST_F(BallTest, DoneEffectLeavesTheBlockAndKeepsPlayingWhenItIsHidden) {
  Tube* t = MakeTube("T", 2, 4);
  Ball* b = Put(t, 5);
  b->PlayDone();
  ASSERT_NE(b->fxDone, nullptr);
  // The effect must not be a child of the block, because hiding the block would hide its children
  // with it.
  EXPECT_NE(b->fxDone->Parent(), b);
  EXPECT_NEAR(b->fxDone->WorldPosition().x, b->WorldPosition().x, kEps);
  EXPECT_NEAR(b->fxDone->WorldPosition().y, b->WorldPosition().y + 0.5f, kEps);
  b->SetActive(false);
  h.Frames(2);
  EXPECT_TRUE(b->fxDone->IsPlaying());
  EXPECT_GT(b->fxDone->ParticleCount(), 0u);
}

// ---- Failures -------------------------------------------------------------------------------

TEST_F(BallTest, MissingDestinationIsLoggedAndTheBlockSnapsToItsParent) {
  Tube* t = MakeTube("T", 2, 4);
  Ball* b = Put(t, 3);
  // Moved off its place first, so that the snap to the parent's origin can be seen.
  b->SetLocalPosition({0.3f, 2, 0});
  // The capture has to exist before the call whose message it should hold.
  engine::LogCapture log;
  b->MoveTo({5, 5, 0}, t, nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Lỗi: destinationTube là null khi gọi MoveTo cho bóng 3"));
  // Without a destination no slot is known, so the block ends at its parent's origin, and no
  // flight is left running.
  EXPECT_EQ(b->LocalPosition(), (Vec3{0, 0, 0}));
  EXPECT_FALSE(b->IsFlying());
}

TEST_F(BallTest, BlockWithoutPictureLogsAtCreationAndOnSetSpriteButStillGetsItsTrail) {
  engine::LogCapture log;
  // Added as a plain node and not through CreateBall, so it has no picture. The capture above is
  // already open because the first message comes during creation.
  auto* bare = board->AddChild<Ball>("Bare");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Không tìm thấy SpriteRenderer trên GameObject Bare"));
  bare->SetSprite(nullptr);
  EXPECT_TRUE(
      log.Contains(engine::LogLevel::Error, "Sprite Renderer vẫn là null trên Ball Bare. Không thể đặt Sprite."));
  // The missing picture must not stop a pick-up: the trail is made all the same.
  bare->Select();
  EXPECT_NE(bare->objMoveEff, nullptr);
}

}  // namespace
