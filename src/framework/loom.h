#pragma once
// Loom: the one road from other threads to the frame loop. Native replies (adverts,
// purchases) arrive on threads of their own, but game state may only be touched on the
// frame loop, so they queue their work here and it runs at step 5 of the next frame, in
// the order it was queued.
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/behaviour.h"
#include "engine/node.h"

class Loom : public engine::Behaviour {
 public:
  using Action = std::function<void()>;

  Loom() : Behaviour("Loom") {}
  ~Loom() override;

  // The dispatcher: the cached one, else the first Loom of the loaded scenes, else a new
  // scene object "Loom". Finding or creating is only possible on the frame loop; a thread
  // that asks before any dispatcher exists gets a stand-by that drops its work with a log
  // line instead of touching the scene from the wrong thread.
  static Loom* Instance();

  // Callable from any thread: queues on the dispatcher (Instance()). The dispatcher cannot
  // be destroyed between being found and the append, as it could be when a thread holds the
  // pointer Instance() gave (a reply that comes while the game closes).
  static void Queue(Action action);

  // Callable from any thread on a dispatcher known to live. The lock is held only for the
  // append.
  void QueueOnMainThread(Action action);

  bool HasLoaded() const { return m_HasLoaded; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  struct StandBy {};
  explicit Loom(StandBy);
  static Loom* StandByInstance();
  static Loom* FindOrCreate();
  static bool OnFrameLoop();

  void FirstFrameSetUp();
  void RunQueued();  // the frame task

  static engine::Weak<Loom> _instance;
  static std::mutex s_instanceLock;                       // guards _instance across threads
  static std::atomic<std::thread::id> s_frameLoopThread;  // where the dispatchers live

  bool m_HasLoaded = false;
  std::vector<Action> _actions;
  std::mutex _actionsLock;              // the lock of _actions
  std::vector<Action> _currentActions;  // reused from frame to frame
  int frameTask_ = 0;
  bool standBy_ = false;
};
