#pragma once
// Routines: multi-frame behaviour written as C++20 coroutines.
//
//   Routine Blink(Node* n) {
//     co_await Wait(0.5f);                       // scaled seconds
//     co_await WaitUntil([&] { return ready; }); // checked once per frame
//     co_await NextFrame();
//     co_await Other();                          // runs Other to its end first
//   }
//   behaviour->StartCoroutine(Blink(n));
//
// Compiler note: GCC 12 destroys a lambda temporary twice when it appears inside a co_await
// expression and captures something that owns memory (a shared_ptr, a Weak, a string). Name
// such a lambda first — `auto ready = [p] { return *p; }; co_await WaitUntil(ready);` —
// lambdas that capture only pointers, references or numbers are safe either way.
//
// A started routine runs at once up to its first wait. Waits resume in the routine step of
// a later frame, never in the frame that began them. Routines belong to a Behaviour and
// stop when it is disabled or destroyed.
#include "engine/coroutine_compat.h"
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Behaviour;

enum class WaitKind { None, NextFrame, Seconds, RealSeconds, Until };

// What the innermost awaiting coroutine of one started routine waits for.
struct RoutineState {
  WaitKind kind = WaitKind::None;
  double until = 0;                 // Seconds / RealSeconds: resume when the clock reaches this
  std::function<bool()> predicate;  // Until
  int64_t setFrame = -1;            // frame in which the wait began
  std::coroutine_handle<> leaf;     // the coroutine to resume
  bool failed = false;
};

class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    std::coroutine_handle<> continuation;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto& p = h.promise();
        // A failed routine does not hand control back to whoever awaited it.
        if (p.state && p.state->failed) return std::noop_coroutine();
        return p.continuation ? p.continuation : std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) { Reset(); h_ = std::exchange(o.h_, {}); }
    return *this;
  }
  ~Routine() { Reset(); }

  bool Valid() const { return bool(h_); }
  bool Done() const { return !h_ || h_.done(); }
  Handle Release() { return std::exchange(h_, {}); }

  // Awaiting a routine runs it inside the awaiting one, sharing its wait state.
  bool await_ready() const noexcept { return Done(); }
  template <class P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
    h_.promise().state = parent.promise().state;
    h_.promise().continuation = parent;
    return h_;
  }
  void await_resume() const noexcept {}

 private:
  void Reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

// Begins a wait of the innermost coroutine (used by the awaiters below).
void BeginWait(RoutineState* state, std::coroutine_handle<> h, WaitKind kind, double seconds,
               std::function<bool()> predicate);

struct WaitAwaiter {
  WaitKind kind;
  double seconds = 0;
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    BeginWait(h.promise().state, h, kind, seconds, std::move(predicate));
  }
  void await_resume() const noexcept {}
};

inline WaitAwaiter Wait(double seconds) { return {WaitKind::Seconds, seconds, {}}; }
inline WaitAwaiter WaitRealtime(double seconds) { return {WaitKind::RealSeconds, seconds, {}}; }
inline WaitAwaiter WaitUntil(std::function<bool()> p) { return {WaitKind::Until, 0, std::move(p)}; }
inline WaitAwaiter WaitWhile(std::function<bool()> p) {
  return {WaitKind::Until, 0, [p = std::move(p)] { return !p(); }};
}
inline WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0, {}}; }

// A started routine, as seen by whoever started it. Safe to keep after the routine ended.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(uint64_t id) : id_(id) {}
  uint64_t Id() const { return id_; }
  bool IsRunning() const;
  explicit operator bool() const { return id_ != 0; }
  bool operator==(const RoutineHandle&) const = default;

 private:
  uint64_t id_ = 0;
};

// Runs the started routines; owned by the engine.
class RoutineScheduler {
 public:
  RoutineScheduler();
  ~RoutineScheduler();
  RoutineHandle Start(Behaviour* owner, Routine routine);
  void Stop(RoutineHandle h);
  void StopAll(const Behaviour* owner);
  bool IsRunning(RoutineHandle h) const;
  // Resume every routine whose wait is over. `frame` is the current frame count.
  void Step(int64_t frame, double time, double unscaledTime);
  size_t Count() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
