#pragma once
// Loom: the one road from other threads to the frame loop. Native replies (adverts,
// purchases) arrive on threads of their own, but game state may only be touched on the
// frame loop, so they queue their work here and it runs at step 5 of the next frame, in
// the order it was queued.
//
// The dispatcher belongs to the engine, not to a scene: it is made on the frame loop before
// the first native thread starts and goes only when the engine itself goes, after every
// scene (and after the app has joined the threads that answer through it). No scene change,
// no Shutdown of the scenes, drops what is queued.
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {
class Engine;
}

class Loom {
 public:
  using Action = std::function<void()>;

  ~Loom();
  Loom(const Loom&) = delete;
  Loom& operator=(const Loom&) = delete;

  // The dispatcher of the running engine, made (and handed to the engine to keep) on first
  // use on the frame loop. A thread that asks while no engine runs (before the game starts
  // or after it has closed) gets a stand-by that drops its work with a log line: there is no
  // frame loop left to run it.
  static Loom* Instance();

  // Callable from any thread: queues on the dispatcher. The dispatcher cannot be destroyed
  // between being found and the append, as it could be when a thread holds the pointer
  // Instance() gave (a reply that comes while the game closes).
  static void Queue(Action action);

  // Callable from any thread on a dispatcher known to live. The lock is held only for the
  // append.
  void QueueOnMainThread(Action action);

 private:
  struct StandBy {};
  explicit Loom(engine::Engine& engine);
  explicit Loom(StandBy) : standBy_(true) {}
  static Loom* StandByInstance();
  static bool OnFrameLoop();

  void RunQueued();  // the frame task

  static Loom* s_instance;                                // guarded by s_instanceLock
  static std::mutex s_instanceLock;
  static std::atomic<std::thread::id> s_frameLoopThread;  // where the dispatcher was made

  engine::Engine* engine_ = nullptr;
  std::vector<Action> _actions;
  std::mutex _actionsLock;              // the lock of _actions
  std::vector<Action> _currentActions;  // reused from frame to frame
  int frameTask_ = 0;
  bool standBy_ = false;
};
