#pragma once
// Tweens: values that travel from where they are to an end value over time, stepped once per
// frame by the TweenManager (step 4 of the frame). Nothing here reads a clock.
//
// Style. Builders return references so that options chain. A reference is good for the
// statement that built the tween; anything kept longer (a field such as `shakeTween`) is a
// TweenHandle, which a Tween& or Sequence& converts to and which goes inert once the tween
// has died:
//
//   moveYTween = Tweens().To(getY, setY, 2.f, 0.25f).SetEase(Ease::OutQuad).OnComplete(done);
//   moveYTween.Complete();  // safe whether the tween still runs or not
//
//   Sequence& s = Tweens().Seq();
//   s.Append(DOScale(node, 1.5f, 0.3f)).AppendCallback(hide).Join(DOFade(sprite, 0, 0.25f));
//
// Timing. A tween starts at the first Update after its delay and reads its start value then.
// Time left over when a pass ends mid-frame goes to its next loop, and a tween's leftover
// goes to whatever follows it in its sequence, so loops and sequences stay exact at any
// frame rate. A tween made inside a callback during Update takes its first step in the next
// Update.
//
// Lifetime. A finished tween is killed unless SetAutoKill(false); killed tweens are freed at
// the end of the next Update and their slots reused. Setters are called without a guard: a
// tween that writes into an object must use that object as its target, and whoever destroys
// the object kills the target's tweens first (nodes do so in their destructor).
//
// Callbacks may start, complete and kill tweens (the running one included) at any time. A
// callback must not replace itself (OnComplete from inside the OnComplete it set).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/ease.h"
#include "engine/math.h"

namespace engine {

class TweenManager;
class Sequence;
struct TweenTrack;

enum class LoopType {
  Restart,      // every pass runs start -> end
  Yoyo,         // passes alternate start -> end and end -> start
  Incremental,  // each pass continues from where the last ended (a sequence restarts instead)
};

// What every tween and sequence shares: its clock, loops, callbacks and control.
class TweenBase {
 public:
  virtual ~TweenBase();
  TweenBase(const TweenBase&) = delete;
  TweenBase& operator=(const TweenBase&) = delete;

  // Control. A tween inside a sequence is played by it: Pause, Play and Restart on it do
  // nothing, while Complete and Kill act on it alone.
  void Pause();
  void Play();
  // Back to the start values and the start of the delay, playing.
  void Restart();
  // Plays what is left at once: end values set, callbacks fired, OnComplete last. An endless
  // tween ends with its current pass.
  void Complete();
  // Stops where it is (or at the end, with `complete`), then OnKill. A sequence takes its
  // tweens with it.
  void Kill(bool complete = false);

  bool IsActive() const { return alive_; }
  bool IsPlaying() const { return alive_ && playing_ && !complete_; }
  bool IsComplete() const { return complete_; }
  bool IsNested() const { return nested_; }
  // Seconds played, loops included, delay excluded.
  float Elapsed() const { return elapsed_; }
  // Seconds of one pass.
  float Duration() const { return duration_; }
  // Passes in all (-1: endless) and passes finished so far.
  int Loops() const { return loops_; }
  int CompletedLoops() const { return pass_; }
  const void* Target() const { return target_; }

 protected:
  TweenBase(TweenManager& manager, uint32_t index) : manager_(manager), index_(index) {}

  // Reads the start values; called once when the tween starts.
  virtual void Capture() = 0;
  // Shows the state `passTime` seconds into pass number `pass`.
  virtual void Render(float passTime, int pass) = 0;
  // A restarting loop begins again (sequences put their tweens back).
  virtual void RewindPass() {}
  virtual void OnKilled() {}
  virtual void ResetForReuse();

  float FullDuration() const;
  void AssignTarget(const void* target);

  TweenManager& manager_;
  const uint32_t index_;
  uint32_t generation_ = 1;
  uint64_t serial_ = 0;

  // Options.
  const void* target_ = nullptr;
  float delay_ = 0;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  bool unscaled_ = false;
  bool autoKill_ = true;
  std::function<void()> onStart_, onUpdate_, onStepComplete_, onComplete_, onKill_;

  // State.
  bool alive_ = false;
  bool pooled_ = false;
  bool nested_ = false;
  const TweenBase* parent_ = nullptr;  // the sequence holding a nested tween
  bool started_ = false;
  bool playing_ = true;
  bool complete_ = false;
  bool completing_ = false;  // Complete() in progress: an endless tween ends with this pass
  bool jumping_ = false;     // JumpTo in progress: show states, fire nothing
  float delayLeft_ = 0;
  float duration_ = 0;
  float passPos_ = 0;
  float elapsed_ = 0;
  int pass_ = 0;

 private:
  friend class TweenManager;
  friend class Sequence;
  friend class TweenHandle;

  bool Running() const { return alive_ && !complete_; }
  void Step(float dt);
  void Startup();
  // Moves the play head forward, firing callbacks; returns the time left once the last
  // pass has ended (0 while still running).
  float PlayForward(float dt);
  // Shows the state at `time` (loops included) without firing anything.
  void JumpTo(float time);
  void Finish();
  void KillNow();
  void Fire(const std::function<void()>& fn) { if (fn && alive_) fn(); }
};

// Options that return the derived type, so that chains keep their Tween& or Sequence&.
template <class Self>
class TweenOptions : public TweenBase {
 public:
  Self& SetDelay(float seconds) {
    delay_ = seconds > 0 ? seconds : 0;
    if (!started_) delayLeft_ = delay_;
    return self();
  }
  // `count` passes in all; -1 repeats forever. Inside a sequence an endless tween plays once.
  Self& SetLoops(int count, LoopType type = LoopType::Restart) {
    if (!nested_) loops_ = count < 0 ? -1 : (count == 0 ? 1 : count);
    loopType_ = type;
    return self();
  }
  // The object the tween belongs to, for Kill(target) and friends.
  Self& SetTarget(const void* target) { AssignTarget(target); return self(); }
  // true: run on unscaled time (a paused game's interface still moves).
  Self& SetUpdate(bool unscaled) { unscaled_ = unscaled; return self(); }
  // false: stay alive after completing, for Restart().
  Self& SetAutoKill(bool autoKill) { autoKill_ = autoKill; return self(); }
  Self& OnStart(std::function<void()> fn) { onStart_ = std::move(fn); return self(); }
  Self& OnUpdate(std::function<void()> fn) { onUpdate_ = std::move(fn); return self(); }
  // At the end of every pass, before OnComplete on the last one.
  Self& OnStepComplete(std::function<void()> fn) { onStepComplete_ = std::move(fn); return self(); }
  Self& OnComplete(std::function<void()> fn) { onComplete_ = std::move(fn); return self(); }
  Self& OnKill(std::function<void()> fn) { onKill_ = std::move(fn); return self(); }

 protected:
  using TweenBase::TweenBase;

 private:
  Self& self() { return static_cast<Self&>(*this); }
};

// A value tween: float, vector or colour through a getter and a setter, or a punch, shake
// or jump built on them.
class Tween final : public TweenOptions<Tween> {
 public:
  ~Tween() override;
  Tween& SetEase(Ease ease) { ease_ = ease; curve_ = nullptr; return *this; }
  Tween& SetEase(EaseCurve curve) { curve_ = std::move(curve); return *this; }
  // The tween's curve at `t` (0..1).
  float Evaluate(float t) const;

 private:
  friend class TweenManager;
  Tween(TweenManager& manager, uint32_t index);
  void Capture() override;
  void Render(float passTime, int pass) override;
  void ResetForReuse() override;

  Ease ease_ = kDefaultEase;
  EaseCurve curve_;
  std::unique_ptr<TweenTrack> track_;
};

// A timeline of tweens, intervals and callbacks. Build it in one go before it starts (at the
// next Update); set a tween's duration, delay and loops before handing it over. A tween's
// delay becomes a gap before it on the timeline. The timeline runs linearly (ease the tweens
// inside it instead). Timeline callbacks fire whenever the play head crosses them, so a yoyo
// sequence fires them on the way back as well.
class Sequence final : public TweenOptions<Sequence> {
 public:
  ~Sequence() override;
  // At the end of the timeline.
  Sequence& Append(TweenBase& tween);
  // With the last thing appended, joined or inserted.
  Sequence& Join(TweenBase& tween);
  Sequence& Insert(float at, TweenBase& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float at, std::function<void()> fn);

 private:
  friend class TweenManager;
  struct Item {
    float start = 0, end = 0;
    TweenBase* tween = nullptr;
    std::function<void()> callback;
  };

  Sequence(TweenManager& manager, uint32_t index);
  bool Adopt(TweenBase& tween);
  bool Locked() const;
  void Place(Item item);
  void Capture() override {}
  void Render(float passTime, int pass) override;
  void RewindPass() override;
  void OnKilled() override;
  void ResetForReuse() override;
  void MoveHead(float t);
  void MoveForward(float from, float t);
  void MoveBackward(float from, float t);

  std::vector<Item> items_;  // by start time; equal starts keep their order
  float lastStart_ = 0;
  float head_ = -1;  // timeline position shown; -1 before the first step of a pass
};

// A reference to a tween that stays safe after the tween died (it then does nothing and
// reads as inactive), and after its manager is gone.
class TweenHandle {
 public:
  TweenHandle() = default;
  TweenHandle(TweenBase& tween);  // implicit: builders assign straight into a handle

  // The tween while it is alive, otherwise null.
  TweenBase* Get() const;
  bool IsActive() const { return Get() != nullptr; }
  bool IsPlaying() const;
  explicit operator bool() const { return IsActive(); }

  void Kill(bool complete = false);
  void Complete();
  void Pause();
  void Play();
  void Restart();
  float Elapsed() const;
  float Duration() const;
  void Reset() { *this = TweenHandle(); }

 private:
  TweenManager* manager_ = nullptr;
  std::weak_ptr<const char> managerLife_;
  uint32_t index_ = 0;
  uint32_t generation_ = 0;
};

// Owns every live tween. The engine calls Update once per frame; tests make their own.
class TweenManager {
 public:
  TweenManager();
  ~TweenManager();  // frees every tween without callbacks
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // The manager that Tweens() and the node shortcuts use.
  static void SetCurrent(TweenManager* manager);
  static TweenManager* Current();

  void Update(float scaledDt, float unscaledDt);

  Tween& To(std::function<float()> get, std::function<void(float)> set, float end, float duration);
  Tween& To(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, float duration);
  Tween& To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float duration);
  Tween& To(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration);

  // Springs out by `punch` and back to the start value, swinging `vibrato` times a second;
  // `elasticity` (0..1) scales the swings past the start.
  Tween& Punch(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 punch, float duration,
               int vibrato = 10, float elasticity = 1);
  // Shakes around the start value and comes back to it: `strength` is the largest offset
  // per axis, `vibrato` the shakes per second, `randomness` (0..180 degrees) how far each
  // shake strays from the opposite of the last one; `fadeOut` calms it down towards the end.
  // The waypoints are drawn from the manager's seeded generator when the tween is made.
  Tween& Shake(std::function<Vec3()> get, std::function<void(Vec3)> set, float duration, Vec3 strength,
               int vibrato = 10, float randomness = 90, bool fadeOut = true);
  // Travels to `end` while hopping `jumps` times `power` high (along y); the ease shapes the
  // whole journey.
  Tween& Jump(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float power, int jumps,
              float duration);

  Sequence& Seq();

  // Every tween with this target (those inside sequences too), completed first when asked.
  // Returns how many were killed.
  int Kill(const void* target, bool complete = false);
  // Returns how many were completed.
  int Complete(const void* target);
  bool IsTweening(const void* target) const;
  void KillAll();

  // Live tweens, those inside sequences included.
  size_t ActiveCount() const;
  // Tween objects held, live or kept for reuse.
  size_t PoolSize() const { return slots_.size(); }

  // The generator behind shakes; the same seed gives the same shakes.
  void Seed(uint32_t seed);
  float Random01();

 private:
  friend class TweenBase;
  friend class TweenHandle;
  friend class Sequence;

  template <class T>
  T& Make(std::vector<uint32_t>& freeList);
  Tween& MakeTween(std::unique_ptr<TweenTrack> track, float duration);
  TweenBase* Resolve(uint32_t index, uint32_t generation) const;
  void Collect();
  void Release(TweenBase& tween);

  std::vector<std::unique_ptr<TweenBase>> slots_;
  // Each slot's target, side by side, so that the search a node's destruction makes stays
  // a walk over one small array.
  std::vector<const void*> targets_;
  std::vector<uint32_t> freeTweens_, freeSequences_;
  std::vector<uint32_t> running_;  // top-level tweens, oldest first
  uint64_t nextSerial_ = 1;
  int updating_ = 0;
  uint64_t rng_ = 0;
  std::shared_ptr<const char> life_ = std::make_shared<const char>(0);

  static inline TweenManager* current_ = nullptr;
};

// The current manager.
TweenManager& Tweens();

}  // namespace engine
