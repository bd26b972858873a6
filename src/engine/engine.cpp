#include "engine/engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/behaviour.h"
#include "engine/display.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/tween.h"

namespace engine {
namespace {
Engine* g_current = nullptr;
}

Engine::Engine() : tweens_(std::make_unique<TweenManager>()), prefs_(std::make_unique<PrefsHolder>()) {
  previous_ = g_current;
  g_current = this;
  TweenManager::SetCurrent(tweens_.get());
}

Engine::~Engine() {
  Shutdown();
  while (!keptForLife_.empty()) keptForLife_.pop_back();
  // What the scenes' last words and the released services set is written before the run ends.
  prefs_->Close();
  // Scenes are gone; nothing may reach this engine from here on.
  if (g_current == this) g_current = previous_;
  TweenManager::SetCurrent(g_current ? &g_current->Tweens() : nullptr);
}

Engine& Engine::Get() {
  assert(g_current && "no engine is running");
  return *g_current;
}

Engine* Engine::TryGet() { return g_current; }

void Engine::Shutdown() {
  scenes_.Clear();
  destroys_.clear();
}

Prefs& Engine::Preferences() { return prefs_->ForFolder(Platform::DataFolder()); }

void Engine::ClosePreferences() { prefs_->Close(); }

void Engine::KeepForLife(std::shared_ptr<void> service) {
  if (service) keptForLife_.push_back(std::move(service));
}

float Engine::CanvasScale() const {
  return std::min(screen_.width / kReferenceWidth, screen_.height / kReferenceHeight);
}

// The side with room to spare grows beyond the reference: a 1080 x 2400 window has scale 1 and a
// canvas of 1080 x 2400.
Vec2 Engine::CanvasSize() const {
  float s = CanvasScale();
  // A window with no area would divide by zero, so the reference size stands in.
  if (s <= 0) return {kReferenceWidth, kReferenceHeight};
  return {screen_.width / s, screen_.height / s};
}

void Engine::SetClockOrigin(int64_t localSecondsAtStart, int64_t utcOffsetSeconds) {
  localAtStart_ = localSecondsAtStart;
  utcOffset_ = utcOffsetSeconds;
}

int64_t Engine::LocalSeconds() const { return localAtStart_ + int64_t(std::floor(time_.unscaledTime)); }

int64_t Engine::UtcSeconds() const { return LocalSeconds() - utcOffset_; }

// Ids start at 1 and come from one counter shared with the end tasks, so an id never matches an
// entry in the other list.
int Engine::AddFrameTask(std::function<void()> task) {
  tasks_.push_back({nextTaskId_, std::move(task)});
  return nextTaskId_++;
}

void Engine::RemoveFrameTask(int id) {
  for (auto& t : tasks_)
    if (t.id == id) t.fn = nullptr;  // removed after the pass, so a task can remove itself
}

int Engine::AddFrameEndTask(std::function<void()> task) {
  endTasks_.push_back({nextTaskId_, std::move(task)});
  return nextTaskId_++;
}

void Engine::RemoveFrameEndTask(int id) {
  for (auto& t : endTasks_)
    if (t.id == id) t.fn = nullptr;
}

void Engine::RunTasks(std::vector<Task>& tasks) {
  // The size is read again at each step, so a task added during the pass runs in this same pass.
  for (size_t i = 0; i < tasks.size(); ++i)
    if (tasks[i].fn) {
      auto fn = tasks[i].fn;  // a task may add tasks and move the vector
      fn();
    }
  std::erase_if(tasks, [](const Task& t) { return !t.fn; });
}

void Engine::Register(Behaviour* b) { behaviours_.push_back(b); }

void Engine::Unregister(Behaviour* b) {
  auto it = std::find(behaviours_.begin(), behaviours_.end(), b);
  if (it != behaviours_.end()) behaviours_.erase(it);
  // The update pass works on a copy; make sure it never touches a freed behaviour.
  for (auto& u : updateCopy_)
    if (u == b) u = nullptr;
}

// An undelayed request flags the whole subtree at once, though the nodes live on until
// CarryOutDestructions. A delayed one leaves them unflagged until it falls due: asked for at time
// 10 with delay 2.5, it is carried out in the first frame whose time reaches 12.5.
void Engine::RequestDestroy(Node* node, float delay) {
  if (!node || node->IsDestroyed()) return;
  if (delay <= 0) {
    node->destroyPending_ = true;
    node->ForEachDescendant([](Node& n) { n.destroyPending_ = true; });
  }
  destroys_.push_back({Weak<Node>(node), time_.time + std::max(0.f, delay)});
}

void Engine::SetApplicationPaused(bool paused) {
  // A handler may unregister other behaviours, so each pointer from the copy is looked up in the
  // live list before it is used. Behaviours registered during the pass don't get this message.
  std::vector<Behaviour*> copy = behaviours_;
  for (Behaviour* b : copy)
    if (std::find(behaviours_.begin(), behaviours_.end(), b) != behaviours_.end()) b->OnApplicationPause(paused);
}

void Engine::SetApplicationFocus(bool focused) {
  std::vector<Behaviour*> copy = behaviours_;
  for (Behaviour* b : copy)
    if (std::find(behaviours_.begin(), behaviours_.end(), b) != behaviours_.end()) b->OnApplicationFocus(focused);
}

void Engine::ForEachLiveRoot(const std::function<void(Node&)>& fn) const {
  // Persistent first, then the active scene; no list is built, as this runs every frame.
  for (Scene* s : {scenes_.PersistentScene(), scenes_.ActiveScene()})
    if (s)
      for (size_t i = 0; i < s->Roots().size(); ++i) fn(*s->Roots()[i]);
}

void Engine::TopLevelCanvases(std::vector<Canvas*>& out) const {
  out.clear();
  liveRootScratch_.clear();
  ForEachLiveRoot([this](Node& r) { liveRootScratch_.push_back(&r); });
  for (Canvas* c : Canvas::All()) {
    // A canvas inside another canvas is laid out by its parent, not by the window.
    const Node* root = c;
    // The climb stops at the first enclosing canvas; otherwise root ends as the topmost ancestor,
    // which must be among the live roots for the canvas to count.
    bool nested = false;
    for (const Node* p = c->Parent(); p && !nested; p = p->Parent()) {
      nested = p->IsCanvas();
      root = p;
    }
    if (!nested && std::find(liveRootScratch_.begin(), liveRootScratch_.end(), root) != liveRootScratch_.end())
      out.push_back(c);
  }
}

void Engine::Frame(double realDelta) {
  // Frame makes this engine current for its duration and then gives the place back; if none was
  // current, this one stays.
  Engine* outer = g_current;
  g_current = this;
  TweenManager::SetCurrent(tweens_.get());

  inFrame_ = true;
  time_.Advance(realDelta);
  Vec2 canvas = CanvasSize();
  // Top-level canvases take the window's size in canvas units; nested ones keep their own.
  TopLevelCanvases(canvasScratch_);
  // Sizes are set before the events, so hit tests already use this frame's window size.
  for (Canvas* c : canvasScratch_) c->size = canvas;
  events_.Process();
  RunUpdates();
  routines_.Step(time_.frameCount, time_.time, time_.unscaledTime);
  tweens_->Update(float(time_.deltaTime), float(time_.unscaledDeltaTime));
  RunTasks(tasks_);
  scenes_.ApplyPending();
  CarryOutDestructions();
  inFrame_ = false;  // what the end tasks ask for is done at once
  RunTasks(endTasks_);

  g_current = outer ? outer : this;
}

// Behaviours registered during the pass are not in the copy and wait for the next frame.
void Engine::RunUpdates() {
  updateCopy_.assign(behaviours_.begin(), behaviours_.end());
  for (size_t i = 0; i < updateCopy_.size(); ++i) {
    Behaviour* b = updateCopy_[i];
    if (!b || !b->enabled_ || b->IsDestroyed()) continue;
    // Start is put off until the behaviour is first found enabled, and runs once, right before its
    // first Update.
    if (!b->started_) {
      b->started_ = true;
      b->Start();
      // Start may have unregistered this behaviour, which empties its slot; the slot must be
      // tested before b is touched, as b may be gone.
      if (!updateCopy_[i] || !b->enabled_) continue;
    }
    b->Update();
  }
  updateCopy_.clear();
}

void Engine::CarryOutDestructions() {
  // Due requests move to a list of their own, because the callbacks below may call RequestDestroy
  // and grow destroys_. Such new requests wait for the next frame.
  destroysDue_.clear();
  for (auto& d : destroys_)
    if (d.at <= time_.time) destroysDue_.push_back(d);
  std::erase_if(destroys_, [&](const PendingDestroy& d) { return d.at <= time_.time; });
  for (auto& d : destroysDue_) {
    Node* n = d.node.get();
    if (!n) continue;  // already gone with an ancestor
    std::vector<Node*> nodes;
    nodes.push_back(n);
    n->ForEachDescendant([&](Node& c) { nodes.push_back(&c); });
    // Three separate passes: every node of the subtree is flagged before any callback runs, and
    // all are deactivated before the first OnDestroying.
    for (Node* x : nodes) x->destroyPending_ = true;
    for (Node* x : nodes) x->OnDeactivated();
    for (Node* x : nodes) x->OnDestroying();
    // Detach hands over ownership of the node, so the reset frees it; a later request for the same
    // node then finds its weak reference empty.
    auto owned = n->Detach();
    owned.reset();
  }
  destroysDue_.clear();
}

}  // namespace engine
