// Routine timing on the virtual clock: waits, nesting, stopping.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/behaviour.h"
#include "engine/engine.h"

using namespace engine;

namespace {

constexpr double kStep = 1.0 / 60;

class Host : public Behaviour {
 public:
  Host() : Behaviour("host") {}
};

class RoutineTest : public ::testing::Test {
 protected:
  // The member e is fully constructed before this body runs, so its persistent scene can already
  // take the host. The tests use host through a plain pointer into that scene.
  RoutineTest() { host = e.Scenes().PersistentScene()->AddRoot<Host>(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) e.Frame(kStep);
  }
  Engine e;
  Host* host;
};

// The routine keeps only the pointer in its frame, so the vector must outlive the routine. One
// entry means it is still waiting; two mean it has resumed.
Routine Record(std::vector<int64_t>* frames, double seconds) {
  frames->push_back(Time::frameCount());
  co_await Wait(seconds);
  frames->push_back(Time::frameCount());
}

TEST_F(RoutineTest, RunsAtOnceThenResumesWhenTheWaitIsOver) {
  std::vector<int64_t> frames;
  host->StartCoroutine(Record(&frames, 0.5));
  ASSERT_EQ(frames.size(), 1u) << "a started routine runs up to its first wait at once";
  EXPECT_EQ(frames[0], 0);
  Frames(29);
  EXPECT_EQ(frames.size(), 1u);
  Frames(2);  // 30/60 s is reached on frame 30 (floating point may need one more)
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_GE(frames[1], 30);
  EXPECT_LE(frames[1], 31);
}

TEST_F(RoutineTest, ZeroWaitAndNextFrameResumeOnTheNextFrame) {
  std::vector<int64_t> frames;
  host->StartCoroutine(Record(&frames, 0));
  // The first entry was written at frame 0 during the start. A wait of zero still suspends, so the
  // second entry belongs to frame 1 and not to the same call.
  e.Frame(kStep);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[1], 1);
}

Routine Inner(std::vector<std::string>* log) {
  log->push_back("inner start");
  co_await Wait(0.1);
  log->push_back("inner end");
}

Routine Outer(std::vector<std::string>* log) {
  log->push_back("outer start");
  // The inner routine starts inside this await, without a frame in between, and the outer one
  // continues in the same frame in which the inner one ends.
  co_await Inner(log);
  log->push_back("outer after inner");
  co_await NextFrame();
  log->push_back("outer end");
}

TEST_F(RoutineTest, AwaitingARoutineRunsItToItsEnd) {
  std::vector<std::string> log;
  auto h = host->StartCoroutine(Outer(&log));
  EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start"}));
  Frames(6);  // 0.1 s is six steps of 1/60 s
  // Frame 6 adds both "inner end" and "outer after inner" to the two entries from the start. The
  // NextFrame wait then holds back "outer end" for one more frame.
  EXPECT_EQ(log.size(), 4u);
  EXPECT_EQ(log[3], "outer after inner");
  EXPECT_TRUE(h.IsRunning());
  Frames(1);
  EXPECT_EQ(log.back(), "outer end");
  EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineTest, WaitUntilChecksOncePerFrame) {
  int checks = 0;
  bool go = false, done = false;
  // The lambda captures nothing and takes pointers as parameters. Parameters are copied into the
  // coroutine frame, but captures would stay in the temporary lambda object, which is gone by the
  // time the routine resumes.
  host->StartCoroutine([](int* c, bool* g, bool* d) -> Routine {
    co_await WaitUntil([=] { ++*c; return *g; });
    *d = true;
  }(&checks, &go, &done));
  Frames(3);
  // Three frames give three checks, so the start itself does not evaluate the predicate; if it
  // did, the count would be four.
  EXPECT_EQ(checks, 3);
  go = true;
  Frames(1);
  EXPECT_TRUE(done);
}

// A predicate that owns its state, named before the wait as routine.h asks (the sanitizer
// build catches the compiler's double destruction of an unnamed one).
TEST_F(RoutineTest, AnOwningPredicateLivesAsLongAsItsWait) {
  auto flag = std::make_shared<bool>(false);
  bool done = false;
  host->StartCoroutine([](std::shared_ptr<bool> f, bool* d) -> Routine {
    auto ready = [f] { return *f; };
    co_await WaitUntil(ready);
    *d = true;
  }(flag, &done));
  Frames(2);
  EXPECT_FALSE(done);
  *flag = true;
  Frames(1);
  EXPECT_TRUE(done);
  EXPECT_EQ(flag.use_count(), 1) << "the routine let go of everything it held";
}

TEST_F(RoutineTest, ScaledWaitsFollowTimeScaleAndRealWaitsDoNot) {
  bool scaled = false, real = false;
  host->StartCoroutine([](bool* f) -> Routine { co_await Wait(0.5); *f = true; }(&scaled));
  host->StartCoroutine([](bool* f) -> Routine { co_await WaitRealtime(0.5); *f = true; }(&real));
  Time::setTimeScale(0.5);
  // 32 frames are about 0.53 s of real time but only 0.27 s at half speed, so just the real wait
  // is over. The next 32 frames bring the scaled time to about 0.53 s as well.
  Frames(32);
  EXPECT_TRUE(real);
  EXPECT_FALSE(scaled);
  Frames(32);
  EXPECT_TRUE(scaled);
}

TEST_F(RoutineTest, StopsWhenItsBehaviourIsDisabledOrDestroyed) {
  int ticks = 0;
  auto forever = [](int* t) -> Routine {
    for (;;) {
      ++*t;
      co_await NextFrame();
    }
  };
  host->StartCoroutine(forever(&ticks));
  Frames(3);
  // One tick comes from the start and three from the frames.
  EXPECT_EQ(ticks, 4);
  host->SetActive(false);
  Frames(3);
  EXPECT_EQ(ticks, 4);
  // Disabling removes the routine instead of pausing it, so activating the host again does not
  // bring it back.
  EXPECT_EQ(e.Routines().Count(), 0u);
  host->SetActive(true);
  // A default-made Routine has no body to run, and starting it yields a handle that is not
  // running.
  EXPECT_FALSE(host->StartCoroutine(Routine()).IsRunning());
  host->StartCoroutine(forever(&ticks));  // ticks at once
  Destroy(host);                           // carried out at the end of the next frame,
  Frames(2);                               // after that frame's routine step
  // The fifth tick comes from the start and the sixth from the first frame, whose routine step
  // precedes the destruction. The second frame adds none.
  EXPECT_EQ(ticks, 6);
  EXPECT_EQ(e.Routines().Count(), 0u);
}

TEST_F(RoutineTest, ARoutineMayStopItselfAndFailuresEndOnlyThatRoutine) {
  RoutineHandle self;
  bool after = false;
  self = host->StartCoroutine([](Host* h, RoutineHandle* me, bool* a) -> Routine {
    // This wait is needed because the handle behind me is assigned only after StartCoroutine
    // returns. Before the first suspension it would still be empty, and there would be nothing to
    // stop.
    co_await NextFrame();
    h->StopCoroutine(*me);
    co_await NextFrame();
    *a = true;
  }(host, &self, &after));
  bool otherRan = false;
  host->StartCoroutine([](bool* o) -> Routine {
    co_await Wait(0.05);
    *o = true;
  }(&otherRan));
  host->StartCoroutine([]() -> Routine {
    co_await NextFrame();
    // The exception must not escape from Frame or disturb the neighbours: the routine waiting 0.05
    // s, three steps, still finishes, and the failed one is removed from the count.
    throw std::runtime_error("boom");
  }());
  Frames(6);
  EXPECT_FALSE(after);
  EXPECT_TRUE(otherRan);
  EXPECT_EQ(e.Routines().Count(), 0u);
}

TEST_F(RoutineTest, InactiveBehaviourCannotStartRoutines) {
  host->SetActive(false);
  bool ran = false;
  auto h = host->StartCoroutine([](bool* r) -> Routine { *r = true; co_return; }(&ran));
  // The body has no wait, so it would have set the flag during the start. A false flag shows that
  // the routine was refused before its first statement.
  EXPECT_FALSE(ran);
  EXPECT_FALSE(h.IsRunning());
}

}  // namespace
