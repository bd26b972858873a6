/*
 * Exercises the tween system from the easing formulas up to the node shortcuts, with time supplied
 * by hand so that each expected value can be worked out. A manager creates tweens from a getter, a
 * setter and an end value, and its Update takes scaled and unscaled time, steps the tweens and
 * runs their callbacks. Handles refer to tweens without keeping them alive, and sequences take
 * over unstarted tweens and place them on a timeline. The value tests use a manager of their own,
 * while the shortcut tests first install one as the current manager, because the shortcuts take no
 * manager argument.
 */
#include "engine/tween.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/display.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/tween_shortcuts.h"

namespace engine {
namespace {

// ---------------------------------------------------------------------------------------
// Eases

TEST(TweenEase, KnownPoints) {
  struct Case {
    Ease ease;
    float t, expected;
  };
  // The values follow from the formulas: OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, InOutCubic at
  // 0.25 is 4 * 0.25^3 = 0.0625, and InExpo at 0.5 is 2^-5 = 1/32. OutBounce first touches 1 at
  // 1/2.75, the end of its first arc.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},          {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InQuad, 0.5f, 0.25f},         {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},    {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InSine, 0.5f, 1 - std::sqrt(0.5f)}, {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
      {Ease::InOutSine, 0.5f, 0.5f},       {Ease::InExpo, 0.5f, 1 / 32.f},
      {Ease::OutExpo, 0.5f, 1 - 1 / 32.f}, {Ease::InOutExpo, 0.5f, 0.5f},
      {Ease::OutBounce, 1 / 2.75f, 1.f},   {Ease::InOutBounce, 0.5f, 0.5f},
      {Ease::InOutBack, 0.5f, 0.5f},       {Ease::InOutElastic, 0.5f, 0.5f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-5f) << "ease " << int(c.ease) << " at " << c.t;
}

TEST(TweenEase, EveryCurveEndsExactlyAndClamps) {
  // The loop walks the enum by number, so it covers just the eases declared from Linear to
  // InOutBounce. One added outside that range would go unchecked.
  for (int e = int(Ease::Linear); e <= int(Ease::InOutBounce); ++e) {
    Ease ease = Ease(e);
    // The comparison is exact because some formulas miss their ends by themselves: a plain 2^(10(t
    // - 1)) gives about 0.001 at 0, so the ends need to be handled apart from the curve.
    EXPECT_EQ(EvaluateEase(ease, 0), 0.f) << e;
    EXPECT_EQ(EvaluateEase(ease, 1), 1.f) << e;
    EXPECT_EQ(EvaluateEase(ease, -0.5f), 0.f) << e;
    EXPECT_EQ(EvaluateEase(ease, 1.5f), 1.f) << e;
  }
}

// Finds the highest or lowest value at 999 points strictly inside the range. The ends are left
// out, so a result above 1 or below 0 comes from the curve's own overshoot. The starting value of
// -10 or 10 lies beyond the curves and is replaced by the first sample.
float Extreme(Ease ease, bool highest) {
  float best = highest ? -10.f : 10.f;
  for (int i = 1; i < 1000; ++i) {
    float v = EvaluateEase(ease, i / 1000.f);
    best = highest ? std::max(best, v) : std::min(best, v);
  }
  return best;
}

TEST(TweenEase, OvershootingCurvesLeaveTheRangeAndOthersDoNot) {
  EXPECT_GT(Extreme(Ease::OutBack, true), 1.09f);  // overshoot 1.70158 peaks near 1.1
  EXPECT_LT(Extreme(Ease::OutBack, true), 1.11f);
  EXPECT_LT(Extreme(Ease::InBack, false), -0.09f);
  EXPECT_GT(Extreme(Ease::OutElastic, true), 1.f);
  EXPECT_LT(Extreme(Ease::InElastic, false), 0.f);
  for (Ease e : {Ease::OutBounce, Ease::InBounce, Ease::InOutBounce, Ease::OutQuad, Ease::InOutSine}) {
    EXPECT_GE(Extreme(e, false), 0.f) << int(e);
    EXPECT_LE(Extreme(e, true), 1.f) << int(e);
  }
}

// ---------------------------------------------------------------------------------------
// Value tweens

class TweenTest : public ::testing::Test {
 protected:
  // The getter and setter refer to v itself, so v must live as long as the tween can still be
  // stepped. No ease is set here, so tests that need straight-line values ask for Linear.
  Tween& Float(float& v, float end, float duration) {
    return tweens.To([&v] { return v; }, [&v](float x) { v = x; }, end, duration);
  }
  void Frames(int n, float dt) {
    for (int i = 0; i < n; ++i) tweens.Update(dt, dt);
  }
  TweenManager tweens;
};

TEST_F(TweenTest, DefaultEaseIsOutQuadAndEndValueIsExact) {
  float v = 0.1f;
  int completed = 0;
  TweenHandle h = Float(v, 0.7f, 1.f).OnComplete([&] { ++completed; });
  tweens.Update(0.5f, 0.5f);
  // Halfway in time OutQuad has covered 0.75 of the way: 0.1 + 0.6 * 0.75 = 0.55.
  EXPECT_NEAR(v, 0.1f + 0.6f * 0.75f, 1e-6f);
  EXPECT_TRUE(h.IsPlaying());
  tweens.Update(0.6f, 0.6f);
  // The frames add up to 1.1 s, past the end. The value must be the given end itself, since start
  // plus difference can be off by a rounding error.
  EXPECT_EQ(v, 0.7f);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(h.IsActive());
  Frames(3, 0.1f);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
  float v = 0;
  Float(v, 10, 1).SetDelay(0.5f).SetEase(Ease::Linear);
  tweens.Update(0.3f, 0.3f);
  EXPECT_EQ(v, 0);
  v = 4;  // moved by someone else while the tween waits
  tweens.Update(0.3f, 0.3f);  // 0.1 s into the tween
  // The frames add up to 0.6 s, of which the delay takes 0.5 s. The start is the 4 found at that
  // moment, so a tenth of the way to 10 gives 4.6; with the 0 from creation it would be 1.
  EXPECT_NEAR(v, 4 + 6 * 0.1f, 1e-5f);
}

TEST_F(TweenTest, VectorAndColourTweensMoveEveryComponent) {
  Vec2 a{0, 0};
  Vec3 b{1, 1, 1};
  Color c{0, 0, 0, 0};
  tweens.To([&] { return a; }, [&](Vec2 x) { a = x; }, Vec2{2, -2}, 1).SetEase(Ease::Linear);
  tweens.To([&] { return b; }, [&](Vec3 x) { b = x; }, Vec3{3, 5, -1}, 1).SetEase(Ease::Linear);
  tweens.To([&] { return c; }, [&](Color x) { c = x; }, Color{1, 0.5f, 0.25f, 1}, 1).SetEase(Ease::Linear);
  tweens.Update(0.5f, 0.5f);
  // Halves and quarters are exact in binary, so these midpoints can be compared for equality.
  EXPECT_EQ(a, (Vec2{1, -1}));
  EXPECT_EQ(b, (Vec3{2, 3, 0}));
  EXPECT_EQ(c, (Color{0.5f, 0.25f, 0.125f, 0.5f}));
  tweens.Update(0.5f, 0.5f);
  EXPECT_EQ(b, (Vec3{3, 5, -1}));
}

TEST_F(TweenTest, CustomCurve) {
  float v = 0;
  // A function can stand in for a named ease; at half time it returns 0.125, and an eighth of 10
  // is 1.25.
  Float(v, 10, 1).SetEase([](float t) { return t * t * t; });
  tweens.Update(0.5f, 0.5f);
  EXPECT_FLOAT_EQ(v, 1.25f);
}

TEST_F(TweenTest, LoopsHandLeftoverTimeToTheNextPass) {
  struct Case {
    LoopType type;
    std::vector<float> expected;  // after each 0.7 s frame of a linear 0 -> 10 over 1 s, 3 passes
  };
  // After two frames 1.4 s have passed, 0.4 s into the second pass. Restart begins again and gives
  // 4, Yoyo comes back from 10 and gives 6, and Incremental continues from 10 and gives 14. The
  // fifth frame reaches 3.5 s, beyond the three passes, so each ends on its final value.
  const Case cases[] = {
      {LoopType::Restart, {7, 4, 1, 8, 10}},
      {LoopType::Yoyo, {7, 6, 1, 8, 10}},
      {LoopType::Incremental, {7, 14, 21, 28, 30}},
  };
  for (const Case& c : cases) {
    TweenManager m;
    float v = 0;
    int passes = 0, done = 0;
    m.To([&] { return v; }, [&](float x) { v = x; }, 10.f, 1.f)
        .SetEase(Ease::Linear)
        .SetLoops(3, c.type)
        .OnStepComplete([&] { ++passes; })
        .OnComplete([&] { ++done; });
    for (float e : c.expected) {
      m.Update(0.7f, 0.7f);
      EXPECT_NEAR(v, e, 1e-4f) << "loop type " << int(c.type);
    }
    // The third pass counts as a step too, so the last pass fires both OnStepComplete and
    // OnComplete.
    EXPECT_EQ(passes, 3);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(m.ActiveCount(), 0u);
  }
}

TEST_F(TweenTest, EndlessYoyoRunsUntilKilledAndCompleteEndsThePass) {
  float v = 0;
  int done = 0;
  TweenHandle h = Float(v, 1, 0.25f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++done; });
  // 0.125 s is exact in binary, so 800 frames are exactly 100 s and the count of 400 passes of
  // 0.25 s cannot drift.
  Frames(800, 0.125f);  // 400 passes
  EXPECT_TRUE(h.IsPlaying());
  EXPECT_GE(v, 0.f);
  EXPECT_LE(v, 1.f);
  EXPECT_EQ(h.Get()->CompletedLoops(), 400);
  tweens.Update(0.0625f, 0.0625f);  // into an even pass, heading for 1
  // An endless tween has no last pass to jump to, so Complete finishes the current one. Pass 400,
  // counted from 0, runs forwards and therefore ends at 1.
  h.Complete();
  EXPECT_EQ(v, 1.f);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, ZeroDurationCompletesOnTheFirstUpdate) {
  float v = 0;
  int done = 0;
  Float(v, 3, 0).OnComplete([&] { ++done; });
  Float(v, 3, 0).SetLoops(-1).OnStepComplete([&] { ++done; });  // one pass a frame, never a hang
  // Even a step of zero seconds finishes a tween of zero length. The endless one would fit any
  // number of passes into no time, so it is limited to one per update; each tween adds one to
  // done.
  tweens.Update(0, 0);
  EXPECT_EQ(v, 3);
  EXPECT_EQ(done, 2);
}

TEST_F(TweenTest, PauseStopsTheClockAndPlayResumes) {
  float v = 0;
  TweenHandle h = Float(v, 10, 1).SetEase(Ease::Linear);
  tweens.Update(0.2f, 0.2f);
  h.Pause();
  // The pause lasts 1 s, as long as the whole tween. Had the clock kept running, v would be 10
  // here and not 2.
  Frames(5, 0.2f);
  EXPECT_FLOAT_EQ(v, 2);
  EXPECT_FALSE(h.IsPlaying());
  h.Play();
  tweens.Update(0.2f, 0.2f);
  EXPECT_FLOAT_EQ(v, 4);
  // Elapsed time counts the two played frames of 0.2 s and leaves the pause out.
  EXPECT_FLOAT_EQ(h.Elapsed(), 0.4f);
  EXPECT_FLOAT_EQ(h.Duration(), 1);
}

TEST_F(TweenTest, KeptTweenRestartsFromItsStartValue) {
  float v = 2;
  int done = 0;
  TweenHandle h = Float(v, 10, 1).SetAutoKill(false).SetDelay(0.5f).SetEase(Ease::Linear).OnComplete([&] { ++done; });
  Frames(4, 0.5f);
  EXPECT_EQ(v, 10);
  // With auto-kill off, a finished tween stays active without playing, which is what lets the
  // handle restart it.
  EXPECT_TRUE(h.IsActive());
  EXPECT_FALSE(h.IsPlaying());
  h.Restart();
  // Restart puts the start value back at once, before any update.
  EXPECT_EQ(v, 2);
  Frames(2, 0.5f);  // the delay runs again first
  // Of the next 1 s, the delay takes 0.5 s and the tween is halfway from 2 to 10.
  EXPECT_FLOAT_EQ(v, 6);
  Frames(2, 0.5f);
  EXPECT_EQ(done, 2);
}

TEST_F(TweenTest, UnscaledTweensIgnoreTimeScale) {
  float scaled = 0, unscaled = 0;
  Float(scaled, 1, 1).SetEase(Ease::Linear);
  // SetUpdate(true) makes the tween step by the second argument of Update instead of the first.
  Float(unscaled, 1, 1).SetEase(Ease::Linear).SetUpdate(true);
  tweens.Update(0, 0.5f);  // time scale 0, as under a full-screen advert
  EXPECT_EQ(scaled, 0);
  EXPECT_FLOAT_EQ(unscaled, 0.5f);
}

// ---------------------------------------------------------------------------------------
// Kill and complete

TEST_F(TweenTest, KillWithAndWithoutCompletion) {
  for (bool complete : {false, true}) {
    float v = 0;
    int done = 0, killed = 0;
    TweenHandle h = Float(v, 10, 1).SetEase(Ease::Linear).OnComplete([&] { ++done; }).OnKill([&] { ++killed; });
    tweens.Update(0.25f, 0.25f);
    // A quarter of the way v is 2.5. A plain kill leaves it there and skips OnComplete; a
    // completing kill first jumps to 10 and runs it. OnKill runs once in both cases.
    h.Kill(complete);
    EXPECT_EQ(v, complete ? 10.f : 2.5f);
    EXPECT_EQ(done, complete ? 1 : 0);
    EXPECT_EQ(killed, 1);
    EXPECT_FALSE(h.IsActive());
    // Another update shows that the dead tween no longer writes to v.
    tweens.Update(0.25f, 0.25f);
    EXPECT_EQ(v, complete ? 10.f : 2.5f);
  }
}

TEST_F(TweenTest, CompletingAnUnstartedTweenReadsItsStartFirst) {
  float v = 0, other = 0;
  int target;
  int done = 0;
  Float(v, 10, 1).SetDelay(5).SetLoops(2, LoopType::Yoyo).SetTarget(&target).OnComplete([&] { ++done; });
  Float(other, 1, 1);
  v = 3;
  // Complete skips the remaining 5 s delay, so the start value is read now, as 3 and not the 0 at
  // creation. Two yoyo passes end where they began. The target's address serves only as a key, so
  // the variable needs no value.
  EXPECT_EQ(tweens.Complete(&target), 1);
  EXPECT_EQ(v, 3);  // there and back again, from where it stood
  EXPECT_EQ(done, 1);
  // The completed tween is already gone, so a second call finds nothing. The tween without this
  // target is left alone.
  EXPECT_EQ(tweens.Complete(&target), 0);
  EXPECT_EQ(tweens.ActiveCount(), 1u);
}

TEST_F(TweenTest, KillByTarget) {
  int a, b;
  float x = 0, y = 0, z = 0;
  int aDone = 0;
  Float(x, 1, 1).SetTarget(&a).OnComplete([&] { ++aDone; });
  Float(y, 1, 1).SetTarget(&a).SetDelay(3);
  Float(z, 1, 1).SetTarget(&b);
  tweens.Update(0.5f, 0.5f);
  EXPECT_TRUE(tweens.IsTweening(&a));
  // Both tweens of the target are counted, including y, which is still in its delay and yet ends
  // on its final value.
  EXPECT_EQ(tweens.Kill(&a, true), 2);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 1);
  EXPECT_EQ(aDone, 1);
  EXPECT_FALSE(tweens.IsTweening(&a));
  EXPECT_TRUE(tweens.IsTweening(&b));
  EXPECT_EQ(tweens.Kill(&a), 0);
  // A null target matches nothing, so z keeps running until its own target is killed. By then it
  // is halfway in time, which OutQuad turns into 0.75.
  EXPECT_EQ(tweens.Kill(nullptr), 0);
  EXPECT_EQ(tweens.Kill(&b), 1);
  EXPECT_NEAR(z, 0.75f, 1e-6f);
}

TEST_F(TweenTest, CompletionCallbacksMayRestartTheTargetDuringKill) {
  // A panel's closing tween, completed by Kill, starts the next tween of the same frame;
  // that one survives the Kill that caused it.
  int frame;
  float scale = 0;
  // The callback runs while Kill is still at work on the same target and calls Kill again. The
  // tween being completed must not be finished twice, and the new one must not be swept up.
  Float(scale, 1, 0.25f).SetTarget(&frame).OnComplete([&] {
    tweens.Kill(&frame);
    Float(scale, 0, 0.25f).SetTarget(&frame);
  });
  // Only the tween that existed when the call began is counted. The scale is still 1 because the
  // new tween has not been stepped yet.
  EXPECT_EQ(tweens.Kill(&frame, true), 1);
  EXPECT_EQ(scale, 1);
  EXPECT_TRUE(tweens.IsTweening(&frame));
}

// ---------------------------------------------------------------------------------------
// Callbacks during Update

TEST_F(TweenTest, CallbacksMayKillAndStartTweensMidUpdate) {
  float a = 0, b = 0, c = 0, d = 0;
  TweenHandle hb, hd;
  int target;
  Float(a, 1, 1).OnUpdate([&] {
    hb.Kill();                          // later in the list: must not step this frame
    tweens.Kill(&target);               // itself, by target
    Float(d, 1, 1).SetEase(Ease::Linear);  // new: first step next frame
  }).SetTarget(&target);
  hb = Float(b, 1, 1);
  Float(c, 1, 0.1f).OnComplete([&] { hd = Float(d, 5, 1); });
  // In this update the tween on a kills itself and the one on b, and the one on c finishes, since
  // 0.5 s exceeds its 0.1 s.
  tweens.Update(0.5f, 0.5f);
  EXPECT_GT(a, 0);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(c, 1);
  EXPECT_EQ(d, 0);
  EXPECT_FALSE(hb.IsActive());
  // The two left are the tweens on d, one started from OnUpdate and the other from OnComplete.
  // Both wait for the next update, which is why d is still 0.
  EXPECT_EQ(tweens.ActiveCount(), 2u);
  tweens.Update(0.5f, 0.5f);
  EXPECT_GT(d, 0);
  EXPECT_EQ(tweens.ActiveCount(), 2u);
}

TEST_F(TweenTest, ATweenMayCompleteItselfFromItsOwnUpdate) {
  float v = 0;
  int done = 0, updates = 0;
  TweenHandle h;
  // The callback refers to h, which is assigned once the chain has returned. That is early enough,
  // because callbacks run from Update and not while the tween is being set up.
  h = Float(v, 4, 1).OnUpdate([&] { ++updates; h.Complete(); }).OnComplete([&] { ++done; });
  tweens.Update(0.1f, 0.1f);
  EXPECT_EQ(v, 4);
  // Completing from inside its own step must still run OnComplete just once, and the step must not
  // carry on with the ended tween.
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(h.IsActive());
}

// ---------------------------------------------------------------------------------------
// Handles and the pool

TEST_F(TweenTest, HandlesOfDeadTweensStaySafeWhenTheirSlotIsReused) {
  float v = 0, w = 0;
  TweenHandle old = Float(v, 1, 0.1f);
  tweens.Update(0.2f, 0.2f);  // done and freed
  EXPECT_FALSE(old.IsActive());
  TweenHandle fresh = Float(w, 1, 1);
  // The finished tween's slot is used again, so the old and the new handle now refer to the same
  // place in the pool and must be told apart by more than the slot.
  EXPECT_EQ(tweens.PoolSize(), 1u);  // same slot
  // These calls on the old handle must do nothing. If one reached the slot's new tween, w would
  // jump to 1 or stop moving, and the checks below would fail.
  old.Kill(true);
  old.Complete();
  old.Pause();
  EXPECT_EQ(old.Elapsed(), 0);
  EXPECT_TRUE(fresh.IsActive());
  tweens.Update(0.5f, 0.5f);
  EXPECT_GT(w, 0);
  EXPECT_LT(w, 1);
  // A handle that was never given a tween accepts calls too and converts to false.
  TweenHandle empty;
  empty.Kill();
  EXPECT_FALSE(empty);
}

TEST(TweenHandle, OutlivesItsManager) {
  TweenHandle h;
  {
    TweenManager m;
    float v = 0;
    // The tween refers to v, which goes out of scope together with the manager. The Kill after the
    // block must therefore find out that the manager is gone and call neither the getter nor the
    // setter.
    h = m.To([&] { return v; }, [&](float x) { v = x; }, 1.f, 1.f);
    EXPECT_TRUE(h.IsActive());
  }
  EXPECT_FALSE(h.IsActive());
  h.Kill(true);
}

TEST_F(TweenTest, SteadyStateReusesSlots) {
  float v = 0;
  for (int frame = 0; frame < 200; ++frame) {
    Float(v, 1, 0.05f);
    tweens.Seq().Append(Float(v, 0, 0.05f)).AppendCallback([] {});
    // Each frame adds a lone tween, a sequence and the sequence's child, and 0.1 s finishes them
    // all. Without reuse the pool would grow to at least 600 slots over the loop; the limit of 6
    // equals two frames' worth of these three.
    tweens.Update(0.1f, 0.1f);
  }
  EXPECT_EQ(tweens.ActiveCount(), 0u);
  EXPECT_LE(tweens.PoolSize(), 6u);
}

// ---------------------------------------------------------------------------------------
// Sequences

TEST_F(TweenTest, SequenceIsExactAcrossUnevenFrames) {
  // Two legs on one value: the second reads the first's exact end value as its start.
  float y = 0;
  std::vector<std::string> log;
  Sequence& s = tweens.Seq();
  // Both legs drive y. The second starts at the 3 left by the first, so overlapping them or
  // reading the start at creation, when y was 0, would give a different path.
  s.Append(Float(y, 3, 0.3f).SetEase(Ease::Linear).OnComplete([&] { log.push_back("up"); }))
      .AppendCallback([&] { log.push_back("top"); })
      .Append(Float(y, 1, 0.2f).SetEase(Ease::Linear).OnComplete([&] { log.push_back("down"); }))
      .AppendCallback([&] { log.push_back("end"); })
      .OnComplete([&] { log.push_back("sequence"); });
  TweenHandle h = s;
  EXPECT_FLOAT_EQ(h.Duration(), 0.5f);
  int frames = 0;
  while (h.IsActive()) {
    tweens.Update(0.07f, 0.07f);
    ++frames;
    if (frames == 5) { EXPECT_NEAR(y, 3 - 2 * (0.05f / 0.2f), 1e-4f);  }  // 0.35 s: 0.05 s into leg 2
    // This limit ends the test if the sequence never finishes, instead of looping without end.
    ASSERT_LT(frames, 20);
  }
  EXPECT_EQ(frames, 8);  // 7 frames are 0.49 s, the 8th crosses 0.5 s
  EXPECT_EQ(y, 1);
  // At a shared moment the tween's own callback comes first, then the timeline callback behind it,
  // and the sequence's OnComplete comes last.
  EXPECT_EQ(log, (std::vector<std::string>{"up", "top", "down", "end", "sequence"}));
}

TEST_F(TweenTest, SequenceCallbacksFireOnceEvenInOneBigFrame) {
  float a = 0, b = 0;
  std::vector<std::string> log;
  // On the timeline a runs from 0 to 0.2 s and b from 0.1 to 0.5 s because of its delay. The
  // inserted tween takes over a from 0.15 to 0.25 s, overlapping the first.
  tweens.Seq()
      .InsertCallback(0, [&] { log.push_back("start"); })
      .Append(Float(a, 1, 0.2f))
      .Join(Float(b, 2, 0.4f).SetDelay(0.1f))  // joined: starts 0.1 s after the append
      .InsertCallback(0.45f, [&] { log.push_back("0.45"); })
      .Insert(0.15f, Float(a, 5, 0.1f))
      .AppendInterval(0.5f)
      .AppendCallback([&] { log.push_back("end"); });
  tweens.Update(0.08f, 0.08f);
  EXPECT_EQ(b, 0);  // still in its gap
  EXPECT_EQ(log, (std::vector<std::string>{"start"}));
  tweens.Update(0.17f, 0.17f);  // 0.25: the insert has played out
  EXPECT_EQ(a, 5);
  // One step covers the rest of the timeline. The callbacks passed on the way run once each in
  // time order, and a stays at 5 because the earlier, finished tween does not write to it again.
  tweens.Update(10, 10);
  EXPECT_EQ(a, 5);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(log, (std::vector<std::string>{"start", "0.45", "end"}));
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, SequenceLoopsRewindOrReverseTheirTweens) {
  struct Case {
    LoopType type;
    float midSecondPass;  // value 0.25 s into the second pass
    float end;
    int callbacks;        // timeline callbacks fired over both passes
  };
  // Restart goes back to the first leg's start; yoyo walks the timeline backwards, and its
  // end callback is not crossed again on the turn.
  for (Case c : {Case{LoopType::Restart, 5, 4, 4}, Case{LoopType::Yoyo, 7, 0, 3}}) {
    TweenManager m;
    float v = 0;
    int calls = 0, passes = 0;
    auto leg = [&](float end) -> Tween& {
      // Both legs are created while v is 0, but the second has to start from the 10 that the first
      // one leaves.
      return m.To([&] { return v; }, [&](float x) { v = x; }, end, 0.5f).SetEase(Ease::Linear);
    };
    m.Seq()
        .AppendCallback([&] { ++calls; })
        .Append(leg(10))
        .Append(leg(4))
        .AppendCallback([&] { ++calls; })
        .SetLoops(2, c.type)
        .OnStepComplete([&] { ++passes; });
    m.Update(0.75f, 0.75f);
    // 0.75 s is halfway through the second leg, from 10 to 4, so v is 7 in the first pass for both
    // loop types.
    EXPECT_NEAR(v, 7, 1e-4f);
    m.Update(0.5f, 0.5f);  // 1.25 s: 0.25 s into pass 2
    // In the second pass Restart is halfway through the first leg, at 5. Yoyo has gone 0.25 s back
    // from the end, so it is in the middle of the second leg again, at 7.
    EXPECT_NEAR(v, c.midSecondPass, 1e-4f) << int(c.type);
    m.Update(0.75f, 0.75f);
    EXPECT_EQ(v, c.end) << int(c.type);
    // Restart passes the start and end callbacks in both passes, giving 4. Yoyo passes start and
    // end once, then only the start on its way back, giving 3.
    EXPECT_EQ(calls, c.callbacks) << int(c.type);
    EXPECT_EQ(passes, 2);
    EXPECT_EQ(m.ActiveCount(), 0u);
  }
}

TEST_F(TweenTest, KillingOrCompletingASequenceActsOnItsTweens) {
  float a = 0, b = 0;
  int bDone = 0, bKilled = 0;
  Tween& first = Float(a, 1, 1);
  TweenHandle ha = first;
  Sequence& s1 = tweens.Seq();
  s1.Append(first).Append(Float(b, 1, 1));
  tweens.Update(0.5f, 0.5f);
  TweenHandle seq1 = s1;
  // Killing the sequence kills the tweens it holds. The first stops where it stood, and the
  // second, whose turn had not come, leaves b untouched.
  seq1.Kill();
  EXPECT_FALSE(ha.IsActive());
  tweens.Update(1, 1);
  EXPECT_LT(a, 1);
  EXPECT_EQ(b, 0);

  a = b = 0;
  int owner;
  tweens.Seq().SetTarget(&owner).Append(Float(a, 2, 1)).Append(
      Float(b, 3, 1).OnComplete([&] { ++bDone; }).OnKill([&] { ++bKilled; }));
  // Only the sequence has this target, so the count is 1 although two tweens are completed with
  // it. The children still run their own OnComplete and OnKill.
  EXPECT_EQ(tweens.Kill(&owner, true), 1);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 3);
  EXPECT_EQ(bDone, 1);
  EXPECT_EQ(bKilled, 1);
}

TEST_F(TweenTest, AKilledTweenInsideASequenceIsSkipped) {
  // A node destroyed mid-sequence kills its own tweens; the sequence runs on without them.
  float a = 0, b = 0;
  int node;
  bool ended = false;
  tweens.Seq().Append(Float(a, 1, 0.5f).SetTarget(&node)).Append(Float(b, 1, 0.5f)).OnComplete([&] { ended = true; });
  tweens.Update(0.25f, 0.25f);
  float frozen = a;
  // Killing by target reaches a tween inside a sequence, and here the child is counted, because
  // the target was set on it and not on the sequence.
  EXPECT_EQ(tweens.Kill(&node), 1);
  // This brings the timeline to 1.25 s, past its 1 s length. The killed leg writes nothing more,
  // while the leg after it plays to its end.
  tweens.Update(1, 1);
  EXPECT_EQ(a, frozen);
  EXPECT_EQ(b, 1);
  EXPECT_TRUE(ended);
}

TEST_F(TweenTest, ACallbackMayKillItsOwnSequence) {
  float a = 0;
  int later = 0;
  TweenHandle h;
  Sequence& s = tweens.Seq();
  // The handle is taken before the callback is added and is captured by reference, so it already
  // names this sequence when the callback runs.
  h = s;
  s.AppendCallback([&] { h.Kill(); }).Append(Float(a, 1, 0.1f)).AppendCallback([&] { ++later; });
  // The callback at time 0 kills the sequence in the middle of a step that would have covered the
  // whole timeline. The rest of that step must be dropped, including the tween and the later
  // callback.
  tweens.Update(1, 1);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(later, 0);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, SequencesRefuseTweensTheyCannotOwn) {
  LogCapture log;
  float v = 0;
  Tween& started = Float(v, 1, 1);
  tweens.Update(0.1f, 0.1f);
  Sequence& s = tweens.Seq();
  Tween& fresh = Float(v, 2, 1);
  // Only the first Append of fresh is accepted. The tween that has already run, the second Append
  // of fresh and the sequence itself are refused, and refusals add no time, so the length stays 1
  // s.
  s.Append(started).Append(fresh).Append(fresh).Append(s);
  EXPECT_FLOAT_EQ(s.Duration(), 1);
  Sequence& outer = tweens.Seq();
  outer.Append(s);
  s.Append(outer);  // would contain itself
  EXPECT_FLOAT_EQ(outer.Duration(), 1);
  // Three refusals come from the chain above and the fourth from putting outer into s, which outer
  // already holds.
  EXPECT_EQ(log.Count("a sequence takes only new, unstarted tweens"), 4);
}

TEST_F(TweenTest, NestedSequencePlaysInsideItsParent) {
  float v = 0;
  std::vector<int> order;
  Sequence& inner = tweens.Seq();
  inner.Append(Float(v, 1, 0.2f).SetEase(Ease::Linear)).AppendCallback([&] { order.push_back(1); });
  tweens.Seq().Append(inner).AppendCallback([&] { order.push_back(2); }).Append(Float(v, 0, 0.2f));
  // Time reaches the inner sequence through its parent: 0.1 s is half of its 0.2 s tween.
  tweens.Update(0.1f, 0.1f);
  EXPECT_NEAR(v, 0.5f, 1e-5f);
  tweens.Update(0.5f, 0.5f);
  EXPECT_EQ(v, 0);
  // Both callbacks sit at 0.2 s, and the inner sequence finishes its own before the parent goes on
  // to the next.
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

// ---------------------------------------------------------------------------------------
// Punch, shake, jump

TEST_F(TweenTest, PunchSpringsOutAndSettlesAtTheStart) {
  Vec3 s{1, 1, 1};
  // The icon arrival: scale punch of 0.2 over 0.1 s, one vibration, elasticity 0.2.
  tweens.Punch([&] { return s; }, [&](Vec3 x) { s = x; }, {0.2f, 0.2f, 0.2f}, 0.1f, 1, 0.2f);
  float peak = 1;
  // Eleven steps of 0.01 s go past the 0.1 s length, so a rounding error in the sum cannot leave
  // the punch unfinished.
  for (int i = 0; i < 11; ++i) {
    tweens.Update(0.01f, 0.01f);
    peak = std::max(peak, s.x);
    EXPECT_GE(s.x, 1.f);  // two legs: out and back, no swing past the start
  }
  // The steps may fall to either side of the top, so the peak is compared loosely, while the
  // resting value below must be exact.
  EXPECT_NEAR(peak, 1.2f, 0.02f);
  EXPECT_EQ(s, (Vec3{1, 1, 1}));
}

TEST_F(TweenTest, PunchElasticitySwingsPastTheStart) {
  float low[2];
  for (float elasticity : {0.f, 1.f}) {
    TweenManager m;
    Vec3 p{};
    m.Punch([&] { return p; }, [&](Vec3 x) { p = x; }, {1, 0, 0}, 1, 10, elasticity).SetEase(Ease::Linear);
    float lowest = 0;
    // A step of 1/128 s is exact in binary, so 128 of them make exactly 1 s and the last one lands
    // on the end of the punch.
    for (int i = 0; i < 128; ++i) {
      m.Update(1 / 128.f, 1 / 128.f);
      lowest = std::min(lowest, p.x);
    }
    // The elasticity, 0 or 1, also serves as the index of its result. At 0 the value never drops
    // below its start; at 1 it swings more than half the punch to the other side.
    low[int(elasticity)] = lowest;
    EXPECT_EQ(p.x, 0);
  }
  EXPECT_EQ(low[0], 0);
  EXPECT_LT(low[1], -0.5f);
}

// Runs one shake from the given seed and returns the angle after each step. 32 steps of 0.0625 s
// make up its 2 s exactly, so the last entry is the value at rest. The angle travels in z, and the
// other two components have no strength.
std::vector<float> ShakeTrace(uint32_t seed, float randomness) {
  TweenManager m;
  m.Seed(seed);
  float rot = 30;
  m.Shake([&] { return Vec3{0, 0, rot}; }, [&](Vec3 v) { rot = v.z; }, 2, {0, 0, 10}, 2, randomness, false);
  std::vector<float> trace;
  for (int i = 0; i < 32; ++i) {
    m.Update(0.0625f, 0.0625f);
    trace.push_back(rot);
  }
  return trace;
}

TEST(TweenShake, RepeatableBoundedAndBackAtRest) {
  std::vector<float> a = ShakeTrace(7, 90), b = ShakeTrace(7, 90), c = ShakeTrace(8, 90);
  // Equal seeds must repeat the whole trace exactly, and another seed must change it.
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  for (float v : a) {
    // A strength of 10 around a start of 30 keeps each swing between 20 and 40.
    EXPECT_GE(v, 20.f);
    EXPECT_LE(v, 40.f);
  }
  EXPECT_EQ(a.back(), 30);
  // Without randomness every swing goes the full strength to alternate sides.
  std::vector<float> even = ShakeTrace(7, 0);
  EXPECT_NEAR(*std::max_element(even.begin(), even.end()), 40, 0.5f);
  EXPECT_NEAR(*std::min_element(even.begin(), even.end()), 20, 0.5f);
}

TEST(TweenShake, PositionShakeFadesOut) {
  TweenManager m;
  Vec3 p{};
  m.Shake([&] { return p; }, [&](Vec3 v) { p = v; }, 1, {1, 1, 0}, 20, 90, true).SetEase(Ease::Linear);
  // The split falls at step 38 of 128, which is about 0.3 s.
  float early = 0, late = 0;  // largest offsets in the first 30% and in the rest
  for (int i = 0; i < 128; ++i) {
    m.Update(1 / 128.f, 1 / 128.f);
    float& peak = i < 38 ? early : late;
    peak = std::max(peak, p.Length());
    // An axis with zero strength must stay still even though the swing direction is random.
    EXPECT_EQ(p.z, 0);
  }
  EXPECT_LT(late, early);
  EXPECT_EQ(p, Vec3{});
}

TEST_F(TweenTest, JumpHopsAndLandsExactly) {
  Vec3 p{0, 1, 0};
  tweens.Jump([&] { return p; }, [&](Vec3 v) { p = v; }, {4, 1, 0}, 2, 2, 1).SetEase(Ease::Linear);
  // Two hops in 1 s last 0.5 s each, so 0.25 s is the top of the first. x has covered a quarter of
  // 4, and y is the start height 1 plus the hop height 2.
  tweens.Update(0.25f, 0.25f);  // top of the first hop
  EXPECT_NEAR(p.x, 1, 1e-5f);
  EXPECT_NEAR(p.y, 3, 1e-5f);
  tweens.Update(0.25f, 0.25f);  // between hops
  EXPECT_NEAR(p.y, 1, 1e-5f);
  tweens.Update(0.5f, 0.5f);
  EXPECT_EQ(p, (Vec3{4, 1, 0}));
}

// ---------------------------------------------------------------------------------------
// Node shortcuts

class TweenShortcuts : public ::testing::Test {
 protected:
  void SetUp() override {
    // The shortcuts use the current manager, so this fixture puts its own in place. TearDown
    // restores the former one; otherwise the global pointer would still refer to a destroyed
    // manager when the next test runs.
    previous_ = TweenManager::Current();
    TweenManager::SetCurrent(&tweens);
  }
  void TearDown() override { TweenManager::SetCurrent(previous_); }
  void Frames(int n, float dt) {
    for (int i = 0; i < n; ++i) tweens.Update(dt, dt);
  }
  TweenManager tweens;
  TweenManager* previous_ = nullptr;
};

TEST_F(TweenShortcuts, AxisMovesComposeAndUseWorldSpace) {
  Node parent;
  Node* n = parent.AddChild<Node>("n");
  parent.SetLocalPosition({10, 0, 0});
  n->SetLocalPosition({1, 2, 3});
  // Two tweens drive the same position at once, one in local x and one in world y. Each must
  // change its own axis only, or the later one would undo the other's step.
  DOLocalMoveX(n, 5, 1);
  DOMoveY(n, -4, 1);
  Frames(2, 0.5f);
  EXPECT_EQ(n->LocalPosition(), (Vec3{5, -4, 3}));
  DOMove(n, {20, 0, 3}, 0.5f);
  DOScale(n, 2.f, 0.5f);
  DOLocalRotate(n, 90, 0.5f);
  Frames(1, 0.5f);
  // The parent stands at x = 10, so reaching world x = 20 means a local x of 10. A shortcut that
  // wrote the world value as a local one would end at 30.
  EXPECT_EQ(n->WorldPosition(), (Vec3{20, 0, 3}));
  EXPECT_EQ(n->LocalScale(), (Vec3{2, 2, 2}));
  EXPECT_EQ(n->LocalRotation(), 90);
}

TEST_F(TweenShortcuts, FadeKeepsTheColourAndColourTweensAllChannels) {
  Sprite sprite;
  sprite.color = Color{1, 0, 0, 1};
  Image image;
  TextLabel label;
  CanvasGroup group;
  // A fade changes the alpha and keeps the other channels, so the sprite stays red. On the image,
  // the fill and the colour are tweened at the same time without disturbing each other.
  DOFade(&sprite, 0, 0.25f);
  DOFade(&group, 0, 0.25f);
  DOColor(&label, Color{0, 0, 1, 0.5f}, 0.25f);
  DOFillAmount(&image, 0.5f, 0.25f);
  DOColor(&image, Color::Black(), 0.25f);
  Frames(1, 0.25f);
  EXPECT_EQ(sprite.color, (Color{1, 0, 0, 0}));
  EXPECT_EQ(group.alpha, 0);
  EXPECT_EQ(label.color, (Color{0, 0, 1, 0.5f}));
  EXPECT_EQ(image.fillAmount, 0.5f);
  EXPECT_EQ(image.color, Color::Black());
}

TEST_F(TweenShortcuts, TheBlockLiftAndShake) {
  // Pick up: lift and endless yoyo shake; drop: shake stopped where it is, lift completed.
  Node ball;
  TweenHandle moveYTween = DOLocalMoveY(&ball, ball.LocalPosition().y + 1, 0.25f).SetEase(Ease::OutQuad);
  TweenHandle shakeTween =
      DOShakeRotation(&ball, 2, Vec3{0, 0, 10}, 2, 90, false).SetEase(Ease::OutQuad).SetLoops(-1, LoopType::Yoyo);
  // These 6 s are far more than the lift's 0.25 s and cover three passes of the 2 s shake, which
  // still runs because its loop has no end.
  Frames(60, 0.1f);
  EXPECT_EQ(ball.LocalPosition().y, 1);
  EXPECT_TRUE(shakeTween.IsPlaying());
  EXPECT_LE(std::abs(ball.LocalRotation()), 10.f);
  EXPECT_TRUE(tweens.IsTweening(&ball));
  tweens.Update(0.05f, 0.05f);
  float rot = ball.LocalRotation();
  shakeTween.Kill();
  // The lift ended long ago, so this call goes to a handle without a live tween and changes
  // nothing.
  moveYTween.Complete();
  Frames(3, 0.1f);
  // A kill without completion leaves the angle where the shake had brought it, and later frames do
  // not move it.
  EXPECT_EQ(ball.LocalRotation(), rot);
  EXPECT_FALSE(tweens.IsTweening(&ball));
}

TEST_F(TweenShortcuts, PunchJumpAndShakeEndWhereTheyShould) {
  Node n;
  n.SetLocalPosition({1, 1, 0});
  DOPunchScale(&n, {0.2f, 0.2f, 0.2f}, 0.1f, 1, 0.2f);
  DOPunchRotation(&n, 15, 0.3f);
  DOShakePosition(&n, 0.3f, 0.5f);
  // 0.4 s outlasts all three effects, the longest of which take 0.3 s. Each has to bring its
  // property back to the exact start value.
  Frames(4, 0.1f);
  EXPECT_EQ(n.LocalScale(), Vec3::One());
  EXPECT_EQ(n.LocalRotation(), 0);
  EXPECT_EQ(n.LocalPosition(), (Vec3{1, 1, 0}));
  DOJump(&n, {5, 0, 0}, 1, 3, 0.6f);
  Frames(3, 0.1f);
  EXPECT_GT(n.LocalPosition().y, 0);
  Frames(3, 0.1f);
  EXPECT_EQ(n.WorldPosition(), (Vec3{5, 0, 0}));
}

TEST_F(TweenShortcuts, DOKillUsesTheNodeAsTarget) {
  Node n;
  Sprite* sprite = n.AddChild<Sprite>();
  DOScale(&n, 3.f, 1);
  DOLocalMove(&n, {2, 0, 0}, 1);
  DOFade(sprite, 0, 1);
  // The count covers the two tweens on the node itself. The sprite is its child but has its own
  // fade under its own target, so its alpha is still 1.
  EXPECT_EQ(DOKill(&n, true), 2);
  EXPECT_EQ(n.LocalScale(), (Vec3{3, 3, 3}));
  EXPECT_EQ(n.LocalPosition(), (Vec3{2, 0, 0}));
  EXPECT_EQ(sprite->color.a, 1);
  // Unlike a plain kill, completing takes the fade to its end value, and the call returns how many
  // tweens it finished.
  EXPECT_EQ(DOComplete(sprite), 1);
  EXPECT_EQ(sprite->color.a, 0);
}

TEST_F(TweenShortcuts, NullNodeStillRunsItsCallbacks) {
  bool done = false;
  // With no node there is nothing to move, but the tween still runs its time and calls OnComplete,
  // so code waiting for the callback is not left hanging.
  DOMove(nullptr, {1, 1, 1}, 0.2f).OnComplete([&] { done = true; });
  DOFade(static_cast<Sprite*>(nullptr), 0, 0.2f);
  Frames(3, 0.1f);
  EXPECT_TRUE(done);
}

TEST(TweenNodes, DestroyingANodeKillsItsTweens) {
  Engine engine;
  auto node = std::make_unique<Node>("block");
  auto* sprite = node->AddChild<Sprite>();
  TweenHandle move = DOLocalMoveY(node.get(), 1, 1);
  TweenHandle fade = DOFade(sprite, 0, 1);
  Sequence& s = Tweens().Seq();
  // These two tweens belong to the sequence but have the node as their target, so destroying the
  // node has to reach them inside it as well.
  s.Append(DOScale(node.get(), 2.f, 0.5f)).Append(DOLocalRotate(node.get(), 45, 0.5f));
  engine.Tweens().Update(0.1f, 0.1f);
  // The sprite is a child and is destroyed along with the node, which ends its fade too. A tween
  // left alive would write to freed memory on the next update.
  node.reset();
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(fade.IsActive());
  // The sequence lives on, with nothing left to drive.
  engine.Tweens().Update(1, 1);
  // The updates add up to 1.1 s, more than the sequence's 1 s, so it runs out and is removed
  // although both of its tweens are gone.
  EXPECT_EQ(engine.Tweens().ActiveCount(), 0u);
}

}  // namespace
}  // namespace engine
