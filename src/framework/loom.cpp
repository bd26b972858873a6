#include "framework/loom.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene.h"

engine::Weak<Loom> Loom::_instance;
std::mutex Loom::s_instanceLock;
std::atomic<std::thread::id> Loom::s_frameLoopThread{};

Loom::Loom(StandBy) : Behaviour("Loom (stand-by)"), standBy_(true) {}

Loom::~Loom() {
  {
    // First: a thread queueing through Queue holds this lock until its append is done, and
    // finds no dispatcher once it is let go.
    std::lock_guard lock(s_instanceLock);
    if (_instance.get() == this) _instance.reset();
  }
  if (frameTask_ != 0)
    if (engine::Engine* e = engine::Engine::TryGet()) e->RemoveFrameTask(frameTask_);
}

Loom* Loom::Instance() {
  {
    std::lock_guard lock(s_instanceLock);
    if (Loom* cached = _instance.get()) return cached;
  }
  if (!OnFrameLoop()) return StandByInstance();
  Loom* found = FindOrCreate();
  if (found->standBy_) return found;
  std::lock_guard lock(s_instanceLock);
  _instance = found;
  return found;
}

bool Loom::OnFrameLoop() {
  // Before any dispatcher has woken there is nothing to compare with; the caller is then
  // taken at its word that it is the frame loop.
  std::thread::id loop = s_frameLoopThread.load();
  return loop == std::thread::id{} || loop == std::this_thread::get_id();
}

Loom* Loom::StandByInstance() {
  static Loom standBy{StandBy{}};
  return &standBy;
}

Loom* Loom::FindOrCreate() {
  engine::Engine* e = engine::Engine::TryGet();
  if (!e) return StandByInstance();
  if (Loom* existing = e->FindObjectOfType<Loom>()) return existing;
  engine::SceneManager& scenes = e->Scenes();
  engine::Scene* scene = scenes.ActiveScene() ? scenes.ActiveScene() : scenes.PersistentScene();
  if (!scene) return StandByInstance();
  return scene->AddRoot<Loom>();
}

void Loom::Queue(Action action) {
  if (!action) return;
  {
    std::lock_guard lock(s_instanceLock);
    if (Loom* cached = _instance.get()) {
      cached->QueueOnMainThread(std::move(action));
      return;
    }
  }
  // None cached: on the frame loop one is found or made (and nothing destroys it meanwhile);
  // elsewhere the stand-by drops the work with its log line.
  Instance()->QueueOnMainThread(std::move(action));
}

void Loom::QueueOnMainThread(Action action) {
  if (!action) return;
  if (standBy_) {
    engine::Log::Warning("Loom: no dispatcher on the frame loop yet; queued work was dropped");
    return;
  }
  std::lock_guard lock(_actionsLock);
  _actions.push_back(std::move(action));
}

void Loom::Awake() {
  s_frameLoopThread.store(std::this_thread::get_id());
  std::lock_guard lock(s_instanceLock);
  if (!_instance.get()) _instance = this;
}

void Loom::OnEnable() {
  if (frameTask_ == 0) frameTask_ = engine::Engine::Get().AddFrameTask([this] { RunQueued(); });
}

void Loom::Start() {
  if (!m_HasLoaded) FirstFrameSetUp();
}

void Loom::OnDisable() {
  if (frameTask_ == 0) return;
  if (engine::Engine* e = engine::Engine::TryGet()) e->RemoveFrameTask(frameTask_);
  frameTask_ = 0;
}

void Loom::FirstFrameSetUp() {
  m_HasLoaded = true;
  engine::Engine::Get().Scenes().DontDestroyOnLoad(this);
}

void Loom::RunQueued() {
  if (!m_HasLoaded) FirstFrameSetUp();
  {
    // Swapping keeps both lists' storage, so neither side allocates in a steady state,
    // and the lock covers nothing but the exchange.
    std::lock_guard lock(_actionsLock);
    _currentActions.clear();
    std::swap(_currentActions, _actions);
  }
  for (Action& action : _currentActions) {
    // One failing action must not take the rest of the batch with it: a purchase answer
    // queued behind a broken advert callback still has to reach the player.
    try {
      action();
    } catch (const std::exception& ex) {
      engine::Log::Error(std::string("Loom: a queued action failed: ") + ex.what());
    } catch (...) {
      engine::Log::Error("Loom: a queued action failed with an unknown exception");
    }
  }
  _currentActions.clear();  // let the captured state go now, not a frame later
}
