/*
 * Runs coroutines across frames, each started one as an entry with a root handle and its own wait
 * state. Start resumes the root up to its first wait, BeginWait records which coroutine waits and
 * for what, and Step resumes that coroutine once the wait is over. Running code may start or stop
 * routines, itself included, so a frame in use is only marked dead, and Compact clears up when no
 * routine is on the call stack.
 */
#include "engine/routine.h"

#include <algorithm>
#include <vector>

#include "engine/behaviour.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
  std::string what = "unknown failure";
  try {
    // Rethrows the current exception to reach its text.
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  Log::Error("Routine failed: " + what);
  // The state is shared along the chain of awaited routines, so a failure in an inner one ends the
  // whole started routine: the awaiting coroutine is not resumed and Resume marks the entry dead.
  if (state) state->failed = true;
}

void BeginWait(RoutineState* state, std::coroutine_handle<> h, WaitKind kind, double seconds,
               std::function<bool()> predicate) {
  if (!state) return;  // a routine awaited outside the scheduler never resumes
  Engine* e = Engine::TryGet();
  const TimeState* t = e ? &e->TimeNow() : nullptr;
  state->kind = kind;
  state->leaf = h;
  state->setFrame = t ? t->frameCount : 0;
  state->predicate = std::move(predicate);
  // Deadlines are absolute: 0.5 seconds asked at time 2.0 ends at 2.5. A zero or negative wait
  // still lasts until a later frame, because Step compares setFrame first.
  if (kind == WaitKind::Seconds) state->until = (t ? t->time : 0) + seconds;
  if (kind == WaitKind::RealSeconds) state->until = (t ? t->unscaledTime : 0) + seconds;
}

bool RoutineHandle::IsRunning() const {
  Engine* e = Engine::TryGet();
  return e && e->Routines().IsRunning(*this);
}

struct RoutineScheduler::Impl {
  struct Entry {
    uint64_t id;
    const Behaviour* owner;
    Routine::Handle root;
    // On the heap because promises keep a raw pointer to it, which must survive the entries moving
    // when the vector grows.
    std::unique_ptr<RoutineState> state;
    bool dead = false;
  };
  std::vector<Entry> entries;
  // A list, since a running routine may start another, which runs inside it.
  std::vector<uint64_t> running;  // ids whose frames are on the call stack right now
  uint64_t nextId = 1;

  Entry* FindEntry(uint64_t id) {
    for (auto& e : entries)
      if (e.id == id) return &e;
    return nullptr;
  }
  bool IsOnStack(uint64_t id) const { return std::find(running.begin(), running.end(), id) != running.end(); }

  // Resume the innermost waiting coroutine of one entry.
  void Resume(size_t index, std::coroutine_handle<> what) {
    uint64_t id = entries[index].id;
    running.push_back(id);
    what.resume();
    running.pop_back();
    Entry* e = FindEntry(id);  // the vector may have grown meanwhile
    if (!e) return;
    // The root is tested and not the resumed coroutine, which may be an inner routine. After an
    // inner failure the root is never done, hence the second test.
    if (e->root.done() || e->state->failed) e->dead = true;
  }

  void Kill(Entry& e) {
    e.dead = true;
    // A coroutine must not be destroyed while it runs. One that stops itself carries on to its
    // next suspension, and Compact frees it later.
    if (!IsOnStack(e.id) && e.root) {
      e.root.destroy();
      e.root = {};
    }
  }

  void Compact() {
    // A Start made inside a routine also ends up here; erasing then would shift the positions an
    // outer Step is walking.
    if (!running.empty()) return;
    for (auto& e : entries)
      if (e.dead && e.root) {
        e.root.destroy();
        e.root = {};
      }
    entries.erase(std::remove_if(entries.begin(), entries.end(), [](const Entry& e) { return e.dead; }),
                  entries.end());
  }
};

RoutineScheduler::RoutineScheduler() : impl_(std::make_unique<Impl>()) {}

RoutineScheduler::~RoutineScheduler() {
  for (auto& e : impl_->entries)
    if (e.root) e.root.destroy();
}

RoutineHandle RoutineScheduler::Start(Behaviour* owner, Routine routine) {
  Impl::Entry entry{impl_->nextId++, owner, routine.Release(), std::make_unique<RoutineState>()};
  // Set before the first resume, because the first wait reads it. `routine` must be Valid(), and
  // its frame now belongs to the entry.
  entry.root.promise().state = entry.state.get();
  uint64_t id = entry.id;
  auto root = entry.root;
  impl_->entries.push_back(std::move(entry));
  impl_->Resume(impl_->entries.size() - 1, root);
  impl_->Compact();
  // A routine that finished without waiting is already gone here, and its handle reports not
  // running.
  return RoutineHandle(id);
}

void RoutineScheduler::Stop(RoutineHandle h) {
  // Ids start at 1, so a default handle matches no entry and nothing happens.
  if (auto* e = impl_->FindEntry(h.Id())) impl_->Kill(*e);
}

void RoutineScheduler::StopAll(const Behaviour* owner) {
  for (auto& e : impl_->entries)
    if (e.owner == owner && !e.dead) impl_->Kill(e);
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const {
  for (auto& e : impl_->entries)
    if (e.id == h.Id()) return !e.dead;
  return false;
}

size_t RoutineScheduler::Count() const {
  size_t n = 0;
  for (auto& e : impl_->entries) n += e.dead ? 0 : 1;
  return n;
}

void RoutineScheduler::Step(int64_t frame, double time, double unscaledTime) {
  // Routines started during this step begin waits in this frame and so never resume now.
  for (size_t i = 0; i < impl_->entries.size(); ++i) {
    auto& e = impl_->entries[i];
    if (e.dead) continue;
    // Refers to the heap object, not the vector element, so it does not move if the predicate
    // makes entries grow.
    RoutineState& s = *e.state;
    if (s.kind == WaitKind::None || frame <= s.setFrame) continue;
    bool ready = false;
    // A wait of three 1/60 s steps must end on the third step, though the clock's sum of
    // those steps may fall a rounding error short of the deadline.
    constexpr double kClockSlack = 1e-9;
    switch (s.kind) {
      case WaitKind::NextFrame: ready = true; break;
      case WaitKind::Seconds: ready = time + kClockSlack >= s.until; break;
      case WaitKind::RealSeconds: ready = unscaledTime + kClockSlack >= s.until; break;
      case WaitKind::Until: ready = !s.predicate || s.predicate(); break;
      case WaitKind::None: break;
    }
    if (!ready) continue;
    // The predicate may have stopped this routine.
    if (impl_->entries[i].dead) continue;
    // Cleared before resuming, since the coroutine may begin its next wait in this same state;
    // clearing afterwards would wipe that wait.
    s.kind = WaitKind::None;
    s.predicate = nullptr;
    impl_->Resume(i, s.leaf);
  }
  impl_->Compact();
}

}  // namespace engine
