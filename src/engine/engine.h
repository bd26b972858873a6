#pragma once
// The engine: owns the scenes, the clock, the input state, the tweens and routines, and
// runs one frame in a fixed order:
//   1 input (filled by the host before Frame), 2 UI events then Update of every enabled
//   behaviour, 3 routines, 4 tweens, 5 frame tasks (main-thread work, web completions),
//   6 scene change and deferred destructions, 7 end-of-frame tasks (the saves the frame
//   asked for are written here, together). Drawing is the host's.
// One engine is current at a time; game code reaches it through the static accessors. The
// engine owns the services of its run that the engine layer defines (the preference store),
// so a new engine is a new run: nothing of the previous one carries over but the files.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/event_system.h"
#include "engine/input.h"
#include "engine/node.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "engine/time.h"

namespace engine {

class Behaviour;
class Canvas;
class Prefs;
class PrefsHolder;
class TweenManager;

struct ScreenInfo {
  int width = 540, height = 960;  // window pixels
  float dpi = 96;
  // Safe-area insets in pixels (0 on the desktop unless a setting gives them).
  int safeLeft = 0, safeRight = 0, safeTop = 0, safeBottom = 0;
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Get();           // the current engine (asserts there is one)
  static Engine* TryGet();

  // Run one frame of `realDelta` seconds. The host fills Input() first.
  void Frame(double realDelta);

  TimeState& TimeNow() { return time_; }
  InputState& Input() { return input_; }
  SceneManager& Scenes() { return scenes_; }
  RoutineScheduler& Routines() { return routines_; }
  TweenManager& Tweens() { return *tweens_; }
  EventSystem& Events() { return events_; }
  ScreenInfo& Screen() { return screen_; }

  // Reference layout of the interface and the scale that fits it into the window.
  static constexpr float kReferenceWidth = 1080, kReferenceHeight = 1920;
  float CanvasScale() const;   // window pixels per canvas unit
  Vec2 CanvasSize() const;     // the canvas in canvas units (one side matches the reference)

  // Local wall-clock seconds at start (whole seconds since 1970 of the local clock) and the
  // offset of the local clock from UTC; both clocks then run with unscaled time.
  void SetClockOrigin(int64_t localSecondsAtStart, int64_t utcOffsetSeconds);
  int64_t LocalSeconds() const;
  int64_t UtcSeconds() const;

  // Work run at step 5 of every frame, in registration order, until removed.
  int AddFrameTask(std::function<void()> task);
  void RemoveFrameTask(int id);
  // Work run at step 7, once the frame's scene change and destructions are done.
  int AddFrameEndTask(std::function<void()> task);
  void RemoveFrameEndTask(int id);
  // True from the start of Frame() to the end of its last step, and before the first frame
  // (while the run's services and first scene are set up): work asked for now can wait for
  // the end of the frame running or coming.
  bool FrameEndComing() const { return inFrame_ || time_.frameCount == 0; }

  // Destruction requests, carried out at step 6 (immediately due, or after a delay).
  void RequestDestroy(Node* node, float delay);
  // Every live behaviour gets the pause / focus message.
  void SetApplicationPaused(bool paused);
  void SetApplicationFocus(bool focused);

  // Finds the first live node of type T (persistent scene first).
  template <class T>
  T* FindObjectOfType() const;
  void ForEachLiveRoot(const std::function<void(Node&)>& fn) const;
  // The canvases that are not inside another canvas, under the live roots, in no particular
  // order. Reuses `out`; walks the canvases, not the nodes.
  void TopLevelCanvases(std::vector<Canvas*>& out) const;

  // Destroy every scene now, with OnDisable / OnDestroy, as at quit.
  void Shutdown();

  // The preference store of this run's data folder (what Prefs::Get() gives while this engine
  // is current), opened on first use; saved and closed by ClosePreferences(), and at the
  // engine's end after the scenes and the services kept for life.
  Prefs& Preferences();
  void ClosePreferences();

  // Services that must outlast every scene, Shutdown included (the dispatcher that other
  // threads answer through): released last of all when the engine goes, newest first.
  void KeepForLife(std::shared_ptr<void> service);

 private:
  friend class Behaviour;
  void Register(Behaviour* b);
  void Unregister(Behaviour* b);
  void RunUpdates();
  void CarryOutDestructions();

  TimeState time_;
  InputState input_;
  SceneManager scenes_;
  RoutineScheduler routines_;
  std::unique_ptr<TweenManager> tweens_;
  EventSystem events_;
  ScreenInfo screen_;
  int64_t localAtStart_ = 0, utcOffset_ = 0;

  std::vector<Behaviour*> behaviours_;
  std::vector<Canvas*> canvasScratch_;
  mutable std::vector<const Node*> liveRootScratch_;
  std::vector<Behaviour*> updateCopy_;
  struct Task { int id; std::function<void()> fn; };
  static void RunTasks(std::vector<Task>& tasks);
  std::vector<Task> tasks_;
  std::vector<Task> endTasks_;
  int nextTaskId_ = 1;
  bool inFrame_ = false;
  struct PendingDestroy { Weak<Node> node; double at; };
  std::vector<PendingDestroy> destroys_;
  std::vector<PendingDestroy> destroysDue_;
  Engine* previous_ = nullptr;
  std::vector<std::shared_ptr<void>> keptForLife_;
  std::unique_ptr<PrefsHolder> prefs_;
};

template <class T>
T* Engine::FindObjectOfType() const {
  T* found = nullptr;
  ForEachLiveRoot([&](Node& root) {
    if (found) return;
    if (auto* t = dynamic_cast<T*>(&root)) { found = t; return; }
    found = root.template FindChildOfType<T>();
  });
  return found;
}

}  // namespace engine
