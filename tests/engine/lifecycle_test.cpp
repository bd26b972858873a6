// Lifecycle order, activation, deferred destruction and scene changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/engine.h"

using namespace engine;

namespace {

// Runs an Engine frame by frame over small trees of nodes and checks which callbacks come, and in
// what order. Probe nodes append "name.Callback" to g_log, and tests compare the whole log or just
// its last entry. Nodes go into the persistent scene or are made by the builders registered for
// named scenes, and Frame(kStep) moves everything on. Where a node may be destroyed, a Weak handle
// tells whether it still exists.
std::vector<std::string> g_log;

// A node that leaves a trace of its callbacks. Updates are counted instead of logged, so frames do
// not fill g_log and its last entry stays a lifecycle event.
class Probe : public Behaviour {
 public:
  explicit Probe(std::string n) : Behaviour(std::move(n)) {}
  void Awake() override { g_log.push_back(Name() + ".Awake"); }
  void OnEnable() override { g_log.push_back(Name() + ".OnEnable"); }
  void Start() override { g_log.push_back(Name() + ".Start"); }
  void Update() override {
    ++updates;
    if (onUpdate) onUpdate();
  }
  void OnDisable() override { g_log.push_back(Name() + ".OnDisable"); }
  void OnDestroy() override { g_log.push_back(Name() + ".OnDestroy"); }
  int updates = 0;
  // Runs inside the engine's update pass, which lets a test destroy or add nodes in the middle of
  // it. When empty, Update just counts.
  std::function<void()> onUpdate;
};

constexpr double kStep = 1.0 / 60;

class LifecycleTest : public ::testing::Test {
 protected:
  // The Engine is new for each test but g_log is global, so entries from an earlier test are
  // dropped here.
  void SetUp() override { g_log.clear(); }
  Engine e;
};

TEST_F(LifecycleTest, AwakeEnableStartUpdateInOrder) {
  auto* a = e.Scenes().PersistentScene()->AddRoot<Probe>("a");
  auto* b = a->AddChild<Probe>("b");
  // Nodes wake inside AddRoot and AddChild, before any frame has run. Start waits for the frame
  // below, which also gives both nodes their first update.
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
  e.Frame(kStep);
  EXPECT_EQ(g_log.back(), "b.Start");
  EXPECT_EQ(a->updates, 1);
  EXPECT_EQ(b->updates, 1);
}

TEST_F(LifecycleTest, InactiveNodesSleepUntilActivated) {
  auto* root = e.Scenes().PersistentScene()->AddRoot<Node>("root");
  root->SetActive(false);
  auto* p = root->AddChild<Probe>("p");
  e.Frame(kStep);
  EXPECT_TRUE(g_log.empty());
  EXPECT_EQ(p->updates, 0);
  root->SetActive(true);
  // The whole subtree wakes inside SetActive; no frame is needed in between.
  EXPECT_EQ(g_log, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
  root->SetActive(false);
  EXPECT_EQ(g_log.back(), "p.OnDisable");
  root->SetActive(true);
  EXPECT_EQ(g_log.back(), "p.OnEnable");
  // An inactive child stays asleep while its parent wakes.
  auto sleeper = std::make_unique<Probe>("q");
  // root is active here, so the probe is switched off before it is adopted. Its own flag has to
  // keep it asleep when root goes off and on again.
  sleeper->SetActive(false);
  auto* q = static_cast<Probe*>(root->Adopt(std::move(sleeper)));
  root->SetActive(false);
  root->SetActive(true);
  EXPECT_FALSE(q->HasAwoken());
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
  auto* a = e.Scenes().PersistentScene()->AddRoot<Probe>("a");
  auto* b = e.Scenes().PersistentScene()->AddRoot<Probe>("b");
  Weak<Probe> wb(b);
  bool bAliveDuringPass = false;
  int bUpdates = 0;
  b->onUpdate = [&] { ++bUpdates; };
  a->onUpdate = [&] {
    // a was added first and updates first, so b is destroyed before its turn. The handle is read
    // straight afterwards to show that the object is still there.
    Destroy(b);
    bAliveDuringPass = wb.get() != nullptr;
  };
  e.Frame(kStep);
  EXPECT_TRUE(bAliveDuringPass);
  EXPECT_EQ(bUpdates, 0) << "a node destroyed earlier in the pass is not updated";
  EXPECT_FALSE(wb);
  EXPECT_EQ(g_log.back(), "b.OnDestroy");
}

TEST_F(LifecycleTest, DelayedDestroyWaitsScaledTime) {
  auto* a = e.Scenes().PersistentScene()->AddRoot<Probe>("a");
  Weak<Probe> w(a);
  Destroy(a, 0.5f);
  // 29 frames make 29/60 = 0.483 s, just short of the delay.
  for (int i = 0; i < 29; ++i) e.Frame(kStep);
  EXPECT_TRUE(w);
  // The 30th frame lands on 0.5 s give or take rounding, so one more is run before the check.
  e.Frame(kStep);
  e.Frame(kStep);
  EXPECT_FALSE(w);
}

TEST_F(LifecycleTest, BehavioursAddedDuringUpdateStartNextFrame) {
  auto* a = e.Scenes().PersistentScene()->AddRoot<Probe>("a");
  Probe* added = nullptr;
  a->onUpdate = [&] {
    // The test for null adds a single child, although this hook runs again in the second frame.
    if (!added) added = a->AddChild<Probe>("late");
  };
  e.Frame(kStep);
  ASSERT_TRUE(added);
  EXPECT_EQ(added->updates, 0);
  e.Frame(kStep);
  EXPECT_EQ(added->updates, 1);
}

TEST_F(LifecycleTest, SceneChangeKeepsPersistentNodes) {
  Probe* inScene = nullptr;
  e.Scenes().Register("One", [&](Scene& s) { inScene = s.AddRoot<Probe>("one"); });
  e.Scenes().Register("Two", [&](Scene& s) { s.AddRoot<Probe>("two"); });
  e.Scenes().LoadScene("One");
  e.Frame(kStep);
  ASSERT_TRUE(inScene);
  Weak<Probe> w(inScene);
  // Created in scene One, so it would go with that scene if it were not moved out by the next
  // call.
  auto* keeper = e.Scenes().ActiveScene()->AddRoot<Probe>("keeper");
  e.Scenes().DontDestroyOnLoad(keeper);
  Weak<Probe> wk(keeper);
  e.Frame(kStep);
  // Cleared so that the log holds the change alone. That no "keeper" entry appears in it shows the
  // moved node was neither disabled nor woken again.
  g_log.clear();
  e.Scenes().LoadScene("Two");
  e.Frame(kStep);
  EXPECT_FALSE(w);
  EXPECT_TRUE(wk);
  // The old scene's OnDestroy runs before the new scene wakes.
  EXPECT_EQ(g_log, (std::vector<std::string>{"one.OnDisable", "one.OnDestroy", "two.Awake", "two.OnEnable"}));
  EXPECT_EQ(e.Scenes().ActiveScene()->Name(), "Two");
}

TEST_F(LifecycleTest, AsyncLoadWaitsForActivation) {
  e.Scenes().Register("Next", [&](Scene& s) { s.AddRoot<Probe>("next"); });
  auto op = e.Scenes().LoadSceneAsync("Next");
  ASSERT_TRUE(op);
  // Set before the first frame, so the load cannot activate early. It then waits at 0.9 however
  // many frames pass.
  op->allowSceneActivation = false;
  for (int i = 0; i < 5; ++i) e.Frame(kStep);
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  EXPECT_TRUE(g_log.empty()) << "a scene loading in the background stays asleep";
  op->allowSceneActivation = true;
  e.Frame(kStep);
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(g_log.front(), "next.Awake");
}

TEST_F(LifecycleTest, UnknownSceneIsRefused) {
  EXPECT_FALSE(e.Scenes().LoadScene("Nowhere"));
  EXPECT_EQ(e.Scenes().LoadSceneAsync("Nowhere"), nullptr);
}

TEST_F(LifecycleTest, ReparentingKeepsWorldTransform) {
  auto* a = e.Scenes().PersistentScene()->AddRoot<Node>("a");
  a->SetLocalPosition({2, 3, 0});
  a->SetLocalScale(2);
  a->SetLocalRotation(90);
  auto* b = e.Scenes().PersistentScene()->AddRoot<Node>("b");
  b->SetLocalPosition({5, 5, 1});
  // With true, b stays in place and its local values must change. Its offset (3, 2) from a, turned
  // back by 90 degrees and halved, becomes (1, -1.5), with local scale 0.5 and rotation -90.
  b->SetParent(a, true);
  Vec3 w = b->WorldPosition();
  EXPECT_NEAR(w.x, 5, 1e-4);
  EXPECT_NEAR(w.y, 5, 1e-4);
  EXPECT_NEAR(w.z, 1, 1e-4);
  EXPECT_NEAR(b->WorldScale().x, 1, 1e-5);
  EXPECT_NEAR(b->WorldRotation(), 0, 1e-4);
  // Local offset (1,0) under a parent turned 90 degrees points up.
  auto* c = a->AddChild<Node>("c");
  c->SetLocalPosition({1, 0, 0});
  // The parent's scale makes the offset 2 long, so c ends up at (2, 3) + (0, 2) = (2, 5).
  EXPECT_NEAR(c->WorldPosition().x, 2, 1e-4);
  EXPECT_NEAR(c->WorldPosition().y, 5, 1e-4);
}

TEST_F(LifecycleTest, FindByPathAndType) {
  auto* root = e.Scenes().PersistentScene()->AddRoot<Node>("root");
  auto* mid = root->AddChild<Node>("mid");
  auto* leaf = mid->AddChild<Probe>("leaf");
  EXPECT_EQ(root->Find("mid/leaf"), leaf);
  // A bare name is found at any depth shown here, not just among direct children: leaf is a
  // grandchild of root.
  EXPECT_EQ(root->Find("leaf"), leaf);
  EXPECT_EQ(root->Find("mid/none"), nullptr);
  EXPECT_EQ(root->FindChildOfType<Probe>(), leaf);
  EXPECT_EQ(e.FindObjectOfType<Probe>(), leaf);
}

}  // namespace
