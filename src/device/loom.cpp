#include "device/loom.h"

#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "engine/engine.h"
#include "engine/log.h"

Loom* Loom::s_instance = nullptr;
std::mutex Loom::s_instanceLock;
std::atomic<std::thread::id> Loom::s_frameLoopThread{};

Loom::Loom(engine::Engine& engine) : engine_(&engine) {
  frameTask_ = engine.AddFrameTask([this] { RunQueued(); });
}

Loom::~Loom() {
  if (standBy_) return;
  {
    // First: a thread queueing through Queue holds this lock until its append is done, and
    // finds no dispatcher once it is let go.
    std::lock_guard lock(s_instanceLock);
    if (s_instance == this) s_instance = nullptr;
  }
  engine_->RemoveFrameTask(frameTask_);
  std::lock_guard lock(_actionsLock);
  if (!_actions.empty())
    engine::Log::Info("Loom: the game closed with " + std::to_string(_actions.size()) +
                      " queued action(s) not run");
}

Loom* Loom::Instance() {
  {
    std::lock_guard lock(s_instanceLock);
    if (s_instance) return s_instance;
  }
  // Other threads never look at the engine: it may be going away under them.
  if (!OnFrameLoop()) return StandByInstance();
  engine::Engine* e = engine::Engine::TryGet();
  if (!e) return StandByInstance();
  // Made here, on the frame loop; only the engine's end destroys it, so a pointer handed out
  // now stays good for the whole run.
  std::shared_ptr<Loom> made(new Loom(*e));
  e->KeepForLife(made);
  s_frameLoopThread.store(std::this_thread::get_id());
  std::lock_guard lock(s_instanceLock);
  s_instance = made.get();
  return s_instance;
}

bool Loom::OnFrameLoop() {
  // Before any dispatcher was made there is nothing to compare with; the caller is then
  // taken at its word that it is the frame loop.
  std::thread::id loop = s_frameLoopThread.load();
  return loop == std::thread::id{} || loop == std::this_thread::get_id();
}

Loom* Loom::StandByInstance() {
  static Loom standBy{StandBy{}};
  return &standBy;
}

void Loom::Queue(Action action) {
  if (!action) return;
  {
    std::lock_guard lock(s_instanceLock);
    if (s_instance) {
      s_instance->QueueOnMainThread(std::move(action));
      return;
    }
  }
  // None yet: on the frame loop one is made; elsewhere the stand-by drops the work with its
  // log line.
  Instance()->QueueOnMainThread(std::move(action));
}

void Loom::QueueOnMainThread(Action action) {
  if (!action) return;
  if (standBy_) {
    engine::Log::Warning("Loom: no game is running; queued work was dropped");
    return;
  }
  std::lock_guard lock(_actionsLock);
  _actions.push_back(std::move(action));
}

void Loom::RunQueued() {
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
