// The main-thread dispatcher and the singleton base: ordering across threads, failures in
// queued work, finding, creating and keeping the one object across scene changes.
#include "device/loom.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/behaviour.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "framework/singleton.h"

using namespace engine;

namespace {

// Runs the main-thread dispatcher and the singleton base on a small engine that the tests step by
// hand, one frame at a time. Work is queued from the test's thread or from others and waits until
// Frame runs it on the test's thread, so a test queues, steps and then looks at what ran. The
// dispatcher is first asked for on the frame loop's thread, before other threads use it. The
// singleton tests share the engine fixture and add two small classes, one that is just looked up
// and one that claims its place and outlives its scene.
constexpr double kStep = 1.0 / 60;

class LoomTest : public ::testing::Test {
 protected:
  LoomTest() {
    e.Scenes().Register("S", [](Scene&) {});
    e.Scenes().Register("T", [](Scene&) {});
    e.Scenes().LoadScene("S");
    // This frame lets the load of "S" finish, so every test starts with an active scene to add
    // objects to.
    e.Frame(kStep);
  }
  Engine e;
};

TEST_F(LoomTest, KeepsEachThreadsOrderAndRunsEverythingOnTheFrameLoop) {
  constexpr int kThreads = 4, kPerThread = 200;
  // Asked for here so that the dispatcher exists before the threads start; the check at the end
  // shows that they all used this one.
  Loom* loom = Loom::Instance();
  std::vector<std::pair<int, int>> ran;  // (thread, number), touched on the frame loop only
  std::vector<std::thread::id> ranOn;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i)
        Loom::Instance()->QueueOnMainThread([&, t, i] {
          ran.emplace_back(t, i);
          ranOn.push_back(std::this_thread::get_id());
        });
    });
  for (auto& th : threads) th.join();
  EXPECT_TRUE(ran.empty()) << "queued work waits for the frame";

  e.Frame(kStep);
  // 4 threads with 200 actions each make 800, all run within a single frame.
  ASSERT_EQ(ran.size(), size_t(kThreads * kPerThread));
  std::vector<int> next(kThreads, 0);
  // Each thread's own numbers must come out as 0, 1, 2 and so on, but threads may interleave:
  // (0,0), (1,0), (0,1) passes, while (0,1) before (0,0) fails.
  for (auto [t, i] : ran) EXPECT_EQ(i, next[t]++) << "thread " << t << " out of order";
  for (auto id : ranOn) EXPECT_EQ(id, std::this_thread::get_id());
  EXPECT_EQ(Loom::Instance(), loom);
}

TEST_F(LoomTest, RunsRepliesInArrivalOrderAndWorkQueuedByWorkOneFrameLater) {
  std::vector<std::string> ran;
  Loom::Instance();  // the dispatcher exists on the frame loop before any native thread asks
  // Two native threads answering one after the other within a frame.
  std::thread([&] { Loom::Instance()->QueueOnMainThread([&] { ran.push_back("first reply"); }); }).join();
  std::thread([&] {
    Loom::Instance()->QueueOnMainThread([&] {
      ran.push_back("second reply");
      // Queued while the batch is running, so it belongs to the next frame. Work that queues
      // itself again therefore cannot keep a single frame going forever.
      Loom::Instance()->QueueOnMainThread([&] { ran.push_back("follow-up"); });
    });
  }).join();

  e.Frame(kStep);
  EXPECT_EQ(ran, (std::vector<std::string>{"first reply", "second reply"}));
  e.Frame(kStep);
  EXPECT_EQ(ran, (std::vector<std::string>{"first reply", "second reply", "follow-up"}));
  e.Frame(kStep);
  EXPECT_EQ(ran.size(), 3u) << "each action runs once";
}

TEST_F(LoomTest, AThrowingActionIsLoggedAndTheRestOfTheBatchStillRuns) {
  LogCapture log;
  std::vector<std::string> ran;
  Loom* loom = Loom::Instance();
  loom->QueueOnMainThread([&] { ran.push_back("advert result"); });
  loom->QueueOnMainThread([] { throw std::runtime_error("broken callback"); });
  // An int is not a std::exception, so a handler for that type alone would let this one escape and
  // lose the action behind it.
  loom->QueueOnMainThread([] { throw 42; });
  loom->QueueOnMainThread([&] { ran.push_back("purchase answer"); });

  e.Frame(kStep);
  EXPECT_EQ(ran, (std::vector<std::string>{"advert result", "purchase answer"}));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "broken callback")) << log.Text();
  EXPECT_EQ(log.Count("Loom: a queued action failed"), 2) << log.Text();
}

// The dispatcher is no scene object: a scene change straight after it is made (before any
// frame ran), or the scenes' Shutdown, leaves it and its queue alone.
TEST_F(LoomTest, TheDispatcherAndItsQueueOutliveSceneChangesAndTheScenesShutdown) {
  Loom* loom = Loom::Instance();
  int ran = 0;
  std::thread([&] { Loom::Queue([&] { ++ran; }); }).join();
  e.Scenes().LoadScene("T");
  e.Frame(kStep);
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(Loom::Instance(), loom);

  std::thread([&] { Loom::Queue([&] { ++ran; }); }).join();
  e.Scenes().LoadScene("S");
  e.Shutdown();
  e.Scenes().LoadScene("T");
  e.Frame(kStep);
  EXPECT_EQ(ran, 2) << "work queued before the scenes went still ran";
  EXPECT_EQ(Loom::Instance(), loom);
}

TEST(LoomStandByTest, AThreadAskingAfterTheGameClosedDropsItsWorkWithALogLine) {
  {
    Engine e;
    Loom::Instance();  // the frame loop is now known to be this thread
  }
  LogCapture log;
  bool ran = false;
  std::thread([&] { Loom::Instance()->QueueOnMainThread([&] { ran = true; }); }).join();
  EXPECT_FALSE(ran);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "queued work was dropped")) << log.Text();
}

// Replies still coming while the game closes: each is queued on the dispatcher or dropped by
// the stand-by, never written into a dispatcher being destroyed (the sanitizers' run sees it).
TEST(LoomStandByTest, RepliesWhileTheDispatcherIsDestroyedAreQueuedOrDropped) {
  LogCapture log;
  // Where the close falls among the replies differs from run to run, so the race is repeated.
  for (int round = 0; round < 20; ++round) {
    auto e = std::make_unique<Engine>();
    e->Scenes().Register("S", [](Scene&) {});
    e->Scenes().LoadScene("S");
    e->Frame(kStep);
    Loom::Instance();
    std::atomic<bool> closed{false};
    std::atomic<int> queued{0};
    std::vector<std::thread> replies;
    for (int t = 0; t < 2; ++t)
      replies.emplace_back([&] {
        // Goes on until the engine is gone and both threads together have queued 200. If the close
        // ends at 150, about 50 more still follow it and meet the stand-by.
        while (!closed.load() || queued.load() < 200) {
          // A pointer from Instance() could go stale between the lookup and the call while the
          // engine dies on the other thread; the static Queue leaves no such pointer in the
          // caller's hands.
          Loom::Queue([] {});
          ++queued;
        }
      });
    while (queued.load() < 100) std::this_thread::yield();
    // Both threads are still queueing here, since closed is set only after the engine has been
    // destroyed.
    e.reset();
    closed = true;
    for (std::thread& r : replies) r.join();
  }
  // Those after the close went to the stand-by, which says so.
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "queued work was dropped"));
}

// ---- SingletonX --------------------------------------------------------------------------

class Manager : public SingletonX<Manager> {
 public:
  Manager() : SingletonX("Manager") {}
};

// Kept outside the class because a refused copy destroys itself, and its claimed field is gone
// with it.
int g_refusedKeepers = 0;

class Keeper : public SingletonX<Keeper> {
 public:
  Keeper() : SingletonX("Keeper") {}
  void Awake() override {
    // The first copy is moved to the persistent scene and gets true; a later copy has its own
    // object destroyed and gets false, so Awake must look at the answer before it sets anything
    // up.
    claimed = ClaimInstance();
    if (!claimed) ++g_refusedKeepers;
  }
  bool claimed = false;
};

class SingletonTest : public LoomTest {};

TEST_F(SingletonTest, FindsTheObjectAndFindsAnotherAfterItIsDestroyed) {
  // Unlike Loom, this singleton is not created on demand: without an object in the scene the
  // answer is null.
  EXPECT_EQ(Manager::Instance(), nullptr);
  auto* first = e.Scenes().ActiveScene()->AddRoot<Node>("holder")->AddChild<Manager>();
  EXPECT_EQ(Manager::Instance(), first);

  engine::Destroy(first);
  e.Frame(kStep);
  EXPECT_EQ(Manager::Instance(), nullptr) << "a destroyed instance is not handed out";
  auto* second = e.Scenes().ActiveScene()->AddRoot<Manager>();
  EXPECT_EQ(Manager::Instance(), second);
}

TEST_F(SingletonTest, ClaimKeepsTheFirstCopyAcrossScenesAndASecondCopyDestroysItself) {
  g_refusedKeepers = 0;
  e.Scenes().Register("Start", [](Scene& s) { s.AddRoot<Keeper>(); });
  e.Scenes().LoadScene("Start");
  e.Frame(kStep);
  Weak<Keeper> first = Keeper::Instance();
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->claimed);
  EXPECT_EQ(first->OwnerScene(), e.Scenes().PersistentScene());

  e.Scenes().LoadScene("Start");  // brings a second copy
  e.Frame(kStep);
  EXPECT_EQ(g_refusedKeepers, 1);
  EXPECT_TRUE(e.Scenes().ActiveScene()->Roots().empty()) << "the second copy destroyed its own object";
  // One more frame shows that the second copy's removal does not take the first one with it.
  e.Frame(kStep);
  ASSERT_TRUE(first);
  EXPECT_EQ(Keeper::Instance(), first.get());
}

}  // namespace
