/*
 * Animates values over time. TweenManager::Update steps the live top-level tweens; Step uses up
 * the delay, runs Startup once and hands the rest to PlayForward, which splits time into passes
 * and calls the virtual Render. A Tween renders through its TweenTrack, while a Sequence moves a
 * play head and drives its children itself. Callbacks may kill, complete or create tweens at
 * nearly every step, hence the repeated state checks. A dead tween keeps its slot until Collect
 * frees it under a new generation, which is how a TweenHandle notices that its tween is gone.
 */
#include "engine/tween.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "engine/log.h"

namespace engine {

// How a value tween turns its progress into values.
struct TweenTrack {
  // Made afresh for each Render. It carries the tween so that a track can apply the curve to parts
  // of a pass instead of the whole.
  struct Frame {
    float ratio;  // linear progress through the pass, 0..1 (yoyo: already mirrored)
    float eased;  // ratio through the tween's curve
    int pass;     // passes before this one, for incremental loops; 0 otherwise
    const Tween& tween;
  };
  virtual ~TweenTrack() = default;
  // Reads the start value. Startup calls it before the first Apply, so a tween sets out from the
  // value found when it starts, not when it was made.
  virtual void Capture() = 0;
  virtual void Apply(const Frame& f) = 0;
};

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kDegToRad = 3.14159265358979323846f / 180.f;

// Exact at both ends (a*(1-t) + b*t), so a finished tween shows its end value bit for bit.
float Mix(float a, float b, float t) { return a * (1 - t) + b * t; }
Vec2 Mix(Vec2 a, Vec2 b, float t) { return {Mix(a.x, b.x, t), Mix(a.y, b.y, t)}; }
Vec3 Mix(Vec3 a, Vec3 b, float t) { return {Mix(a.x, b.x, t), Mix(a.y, b.y, t), Mix(a.z, b.z, t)}; }
Color Mix(Color a, Color b, float t) {
  return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)};
}

// `a + (b - a) * n`, the start of pass n of an incremental loop.
template <class T>
T Advance(T a, T b, int n) {
  // With a = 2, b = 5 and n = 2 this is 2 * (1 - 2) + 5 * 2 = 8, two steps of 3 past a.
  return Mix(a, b, float(n));
}

// Without a getter the start stays a default T, and without a setter Apply does nothing.
template <class T>
class ValueTrack final : public TweenTrack {
 public:
  ValueTrack(std::function<T()> get, std::function<void(T)> set, T end)
      : get_(std::move(get)), set_(std::move(set)), end_(end) {}
  void Capture() override {
    if (get_) start_ = get_();
  }
  void Apply(const Frame& f) override {
    if (!set_) return;
    if (f.pass == 0) return set_(Mix(start_, end_, f.eased));
    // Pass 1 of a tween from 0 to 10 runs from 10 to 20. start_ itself never moves; the shift is
    // worked out from the pass number.
    set_(Mix(Advance(start_, end_, f.pass), Advance(start_, end_, f.pass + 1), f.eased));
  }

 private:
  std::function<T()> get_;
  std::function<void(T)> set_;
  T start_{}, end_;
};

// Offsets from the start value through a list of waypoints, the tween's curve applied to
// each leg: the shape of punches and shakes. The last waypoint is zero, so it ends at rest.
class OffsetPathTrack final : public TweenTrack {
 public:
  OffsetPathTrack(std::function<Vec3()> get, std::function<void(Vec3)> set, std::vector<Vec3> points,
                  std::vector<float> legEnds)
      : get_(std::move(get)), set_(std::move(set)), points_(std::move(points)), legEnds_(std::move(legEnds)) {}
  void Capture() override {
    if (get_) origin_ = get_();
  }
  void Apply(const Frame& f) override {
    if (!set_) return;
    // Passes the linear ratio because OffsetAt applies the curve leg by leg; the eased one would
    // apply it twice.
    set_(origin_ + OffsetAt(f.ratio, f.tween));
  }

 private:
  Vec3 OffsetAt(float u, const Tween& tween) const {
    if (u >= 1) return points_.back();
    float legStart = 0;
    Vec3 from{};
    for (size_t i = 0; i < points_.size(); ++i) {
      float legEnd = legEnds_[i];
      // With leg ends 0.25 and 1, u = 0.625 is (0.625 - 0.25) / 0.75 = 0.5 of the second leg. Here
      // u is at least legStart and below legEnd, so the divisor is above 0.
      if (u < legEnd) return Mix(from, points_[i], tween.Evaluate((u - legStart) / (legEnd - legStart)));
      legStart = legEnd;
      from = points_[i];
    }
    return points_.back();
  }

  std::function<Vec3()> get_;
  std::function<void(Vec3)> set_;
  std::vector<Vec3> points_;
  std::vector<float> legEnds_;  // where each leg ends, as a fraction of the pass
  Vec3 origin_{};
};

class JumpTrack final : public TweenTrack {
 public:
  JumpTrack(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float power, int jumps)
      : get_(std::move(get)), set_(std::move(set)), end_(end), power_(power), jumps_(std::max(1, jumps)) {}
  void Capture() override {
    if (get_) start_ = get_();
  }
  void Apply(const Frame& f) override {
    if (!set_) return;
    float p = f.eased;
    Vec3 pos = Mix(start_, end_, p);
    // Each hop is a parabola over its share of the journey; it is zero at p = 1.
    float hop = p * float(jumps_);
    // The parabola 4 * u * (1 - u) is 0 at both ends of a hop and 1 in its middle, so power_ is
    // the height above the straight line. With 2 jumps, p = 0.25 gives u = 0.5 and the full
    // height.
    float u = hop - std::floor(hop);
    if (p < 1) pos.y += power_ * 4 * u * (1 - u);
    set_(pos);
  }

 private:
  std::function<Vec3()> get_;
  std::function<void(Vec3)> set_;
  Vec3 start_{}, end_;
  float power_;
  int jumps_;
};

// Legs of a punch or shake: how many, and where each one ends within the pass. Later legs
// are longer where the motion calms down.
std::vector<float> LegEnds(int legs, bool slowingDown) {
  std::vector<float> ends(legs);
  float total = 0;
  // Weights 1, 2, 3 for three slowing legs put the ends at 1/6, 1/2 and 1; equal weights put them
  // at 1/3, 2/3 and 1.
  for (int i = 0; i < legs; ++i) total += slowingDown ? float(i + 1) : 1.f;
  float sum = 0;
  for (int i = 0; i < legs; ++i) {
    sum += slowingDown ? float(i + 1) : 1.f;
    ends[i] = sum / total;
  }
  // Needs at least one leg; LegCount never gives fewer than two.
  ends.back() = 1;
  return ends;
}

// Vibrato is legs per second: 10 over 0.5 s gives 5. Two is the least that can go out and come
// back, as the last waypoint is the rest position.
int LegCount(int vibrato, float duration) { return std::max(2, int(float(vibrato) * duration)); }

}  // namespace

// ---------------------------------------------------------------------------------------
// TweenBase

TweenBase::~TweenBase() = default;

float TweenBase::FullDuration() const { return loops_ < 0 ? kInfinity : duration_ * float(loops_); }

// The manager keeps a second copy by slot index, which Kill, Complete and IsTweening scan. Both
// copies must change together.
void TweenBase::AssignTarget(const void* target) {
  target_ = target;
  manager_.targets_[index_] = target;
}

void TweenBase::Pause() {
  // A child runs on its sequence's play head, so it cannot be paused or resumed alone.
  if (!nested_) playing_ = false;
}

void TweenBase::Play() {
  if (!nested_) playing_ = true;
}

// Returns to the first pass and waits the full delay again. started_ stays true, so the start
// value is not captured a second time and onStart_ does not fire again. A tween that never started
// has no captured value to show, so it only resets its counters.
void TweenBase::Restart() {
  if (!alive_ || nested_) return;
  if (started_) {
    JumpTo(0);
    RewindPass();
  }
  pass_ = 0;
  passPos_ = 0;
  elapsed_ = 0;
  complete_ = false;
  delayLeft_ = delay_;
  playing_ = true;
}

void TweenBase::Complete() {
  // A callback fired on the way to the end may ask again; the first request carries on.
  if (!Running() || completing_) return;
  if (!started_) {
    Startup();
    if (!Running()) return;
  }
  delayLeft_ = 0;
  // Lets PlayForward end an endless tween after its current pass. A finite tween still plays all
  // its remaining passes and their callbacks.
  completing_ = true;
  PlayForward(kInfinity);
  completing_ = false;
}

void TweenBase::Kill(bool complete) {
  if (!alive_) return;
  if (complete) Complete();
  // Completing may already have killed the tween, by auto kill or from a callback; onKill_ must
  // not run twice.
  if (alive_) KillNow();
}

// Marks the tween dead before any callback, so a Kill from inside onKill_ does nothing. The slot
// is left for Collect to free, because loops further up the call stack may still be using this
// tween.
void TweenBase::KillNow() {
  alive_ = false;
  playing_ = false;
  OnKilled();
  if (onKill_) onKill_();
}

void TweenBase::Step(float dt) {
  if (!Running() || !playing_) return;
  if (delayLeft_ > 0) {
    if (dt < delayLeft_) {
      delayLeft_ -= dt;
      return;
    }
    // Only the time beyond the delay is played: a step of 0.25 s with 0.1 s of delay left plays
    // 0.15 s.
    dt -= delayLeft_;
    delayLeft_ = 0;
  }
  if (!started_) {
    Startup();
    if (!Running()) return;
  }
  PlayForward(dt);
}

void TweenBase::Startup() {
  // Set before the callback, so a Complete called from onStart_ does not start the tween again.
  started_ = true;
  Capture();
  Fire(onStart_);
}

float TweenBase::PlayForward(float dt) {
  while (Running()) {
    float left = duration_ - passPos_;
    if (dt < left) {
      passPos_ += dt;
      elapsed_ += dt;
      Render(passPos_, pass_);
      if (Running()) Fire(onUpdate_);
      return 0;
    }
    dt -= left;
    elapsed_ += left;
    passPos_ = duration_;
    // The exact end of each pass is shown before the counter moves on, even when one long step
    // crosses several passes.
    Render(duration_, pass_);
    if (!Running()) return 0;
    ++pass_;
    Fire(onUpdate_);
    if (!Running()) return 0;
    Fire(onStepComplete_);
    if (!Running()) return 0;
    bool last = loops_ < 0 ? completing_ : pass_ >= loops_;
    if (last) {
      Finish();
      return dt;
    }
    passPos_ = 0;
    // A yoyo pass sets out from where the last one ended, so only the other loop types go back to
    // the start.
    if (loopType_ != LoopType::Yoyo) RewindPass();
    // A zero-length endless tween takes one pass per step instead of spinning forever.
    if (duration_ <= 0) return 0;
  }
  return 0;
}

// Shows the state at an absolute time, forward or back, without firing this tween's update, step
// or completion callbacks. With a duration of 2 s and 3 loops, time 5 is pass 2 at 1 s. Time 6 is
// held at the end of pass 2 instead of opening a pass 3.
void TweenBase::JumpTo(float time) {
  float full = FullDuration();
  time = std::clamp(time, 0.f, full);
  int lastPass = std::max(loops_, 1) - 1;
  int pass = duration_ > 0 ? std::min(int(time / duration_), lastPass) : 0;
  float passTime = std::clamp(time - float(pass) * duration_, 0.f, duration_);
  if (pass != pass_ && loopType_ != LoopType::Yoyo) RewindPass();
  pass_ = pass;
  passPos_ = passTime;
  elapsed_ = time;
  // Put back rather than cleared, so that a jump inside another jump does not end the outer one.
  bool wasJumping = jumping_;
  jumping_ = true;
  Render(passTime, pass);
  jumping_ = wasJumping;
  // Time 0 never counts as complete, even at zero length, so a rewound tween can play again.
  complete_ = time > 0 && time >= full;
}

void TweenBase::Finish() {
  if (complete_) return;
  complete_ = true;
  Fire(onComplete_);
  // A nested tween stays alive after its end because later passes of its sequence replay it.
  if (alive_ && !nested_ && autoKill_) KillNow();
}

// Slots are reused, so a setting or callback not cleared here would leak into the next tween.
// generation_ and serial_ are left alone on purpose: stale handles and the bulk kills are told
// apart by them.
void TweenBase::ResetForReuse() {
  target_ = nullptr;
  delay_ = 0;
  loops_ = 1;
  loopType_ = LoopType::Restart;
  unscaled_ = false;
  autoKill_ = true;
  onStart_ = nullptr;
  onUpdate_ = nullptr;
  onStepComplete_ = nullptr;
  onComplete_ = nullptr;
  onKill_ = nullptr;
  alive_ = false;
  nested_ = false;
  parent_ = nullptr;
  started_ = false;
  playing_ = true;
  complete_ = false;
  completing_ = false;
  jumping_ = false;
  delayLeft_ = 0;
  duration_ = 0;
  passPos_ = 0;
  elapsed_ = 0;
  pass_ = 0;
}

// ---------------------------------------------------------------------------------------
// Tween

Tween::Tween(TweenManager& manager, uint32_t index) : TweenOptions<Tween>(manager, index) {}
Tween::~Tween() = default;

float Tween::Evaluate(float t) const {
  if (!curve_) return EvaluateEase(ease_, t);
  // The negated test also sends NaN to 0. A custom curve is asked only between the ends, so a
  // tween still starts and finishes exactly whatever the curve returns there.
  if (!(t > 0)) return 0;
  if (t >= 1) return 1;
  return curve_(t);
}

void Tween::Capture() {
  if (track_) track_->Capture();
}

void Tween::Render(float passTime, int pass) {
  if (!track_) return;
  // Odd yoyo passes run backward: 0.5 s into pass 1 of a 2 s tween the ratio is 1 - 0.25 = 0.75.
  // Mirroring comes before the curve, so the way back retraces the same values.
  bool backward = loopType_ == LoopType::Yoyo && pass % 2 == 1;
  // A zero-length tween goes straight to its end value.
  float ratio = duration_ > 0 ? passTime / duration_ : 1.f;
  if (backward) ratio = 1 - ratio;
  int increment = loopType_ == LoopType::Incremental ? pass : 0;
  track_->Apply({ratio, Evaluate(ratio), increment, *this});
}

void Tween::ResetForReuse() {
  TweenBase::ResetForReuse();
  ease_ = kDefaultEase;
  curve_ = nullptr;
  track_.reset();
}

// ---------------------------------------------------------------------------------------
// Sequence

Sequence::Sequence(TweenManager& manager, uint32_t index) : TweenOptions<Sequence>(manager, index) {}
Sequence::~Sequence() = default;

// duration_ is the latest end so far, not the end of the last item: after a 1 s tween with a 3 s
// one joined to it, the next starts at 3 s.
Sequence& Sequence::Append(TweenBase& tween) { return Insert(duration_, tween); }

// lastStart_ leaves out the delay, so a tween joined to a delayed one does not wait for that
// delay.
Sequence& Sequence::Join(TweenBase& tween) { return Insert(lastStart_, tween); }

Sequence& Sequence::Insert(float at, TweenBase& tween) {
  // Adopt has to come first: it cuts an endless tween to one pass, without which FullDuration
  // would make the sequence infinitely long.
  if (!Adopt(tween)) return *this;
  at = std::max(0.f, at);
  lastStart_ = at;
  // The child's delay becomes part of its place, and its end covers all its loops. Inserted at 1
  // with a delay of 0.5, a 2 s tween with 2 loops spans 1.5 to 5.5.
  float start = at + tween.delay_;
  Place({start, start + tween.FullDuration(), &tween, nullptr});
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (Locked()) return *this;
  lastStart_ = duration_;
  duration_ += std::max(0.f, seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) { return InsertCallback(duration_, std::move(fn)); }

Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
  if (Locked() || !fn) return *this;
  at = std::max(0.f, at);
  lastStart_ = at;
  Place({at, at, nullptr, std::move(fn)});
  return *this;
}

bool Sequence::Adopt(TweenBase& tween) {
  bool ancestor = false;
  // Walks up the parents, starting with this sequence, because adopting one of them would make the
  // nesting circular.
  for (const TweenBase* s = this; s; s = s->parent_) ancestor = ancestor || s == &tween;
  if (started_ || ancestor || !tween.alive_ || tween.nested_ || tween.started_ || &tween.manager_ != &manager_) {
    Log::Warning("Tween: a sequence takes only new, unstarted tweens, and only before it starts");
    return false;
  }
  tween.nested_ = true;
  tween.parent_ = this;
  tween.playing_ = true;
  // Insert adds the delay to the item's start, so none is left to count down here.
  tween.delayLeft_ = 0;
  if (tween.loops_ < 0) tween.loops_ = 1;
  return true;
}

bool Sequence::Locked() const {
  if (started_) Log::Warning("Tween: a sequence cannot grow once it has started");
  return started_;
}

void Sequence::Place(Item item) {
  // upper_bound places a new item behind those with an equal start, so they run in the order they
  // were added.
  auto at = std::upper_bound(items_.begin(), items_.end(), item.start,
                             [](float s, const Item& i) { return s < i.start; });
  duration_ = std::max(duration_, item.end);
  items_.insert(at, std::move(item));
}

void Sequence::Render(float passTime, int pass) {
  bool backward = loopType_ == LoopType::Yoyo && pass % 2 == 1;
  MoveHead(backward ? duration_ - passTime : passTime);
}

void Sequence::MoveHead(float t) {
  float from = head_;
  // Stored before the items run, so the loops can see from head_ != t that a callback moved the
  // head.
  head_ = t;
  if (t >= from)
    MoveForward(from, t);
  else
    MoveBackward(from, t);
}

// Items in start order, so a tween that ends this frame sets its end value before the next
// one reads its start value, and callbacks fire in timeline order.
void Sequence::MoveForward(float from, float t) {
  for (size_t i = 0; i < items_.size(); ++i) {
    // Stop if a callback killed this sequence or moved its play head (Complete, Restart).
    if (!alive_ || head_ != t) return;
    Item& item = items_[i];
    // Items are sorted by start, so the ones after this are not due either.
    if (item.start > t) return;
    if (item.callback) {
      // The start counts when reached but not when left: a callback at 1 fires in the move from
      // 0.8 to 1 and not in the one from 1 to 1.2. Jumps pass it silently.
      if (!jumping_ && from < item.start) item.callback();
      continue;
    }
    TweenBase& tween = *item.tween;
    if (!tween.alive_) continue;
    if (!tween.started_) tween.Startup();
    if (jumping_) {
      // JumpTo clamps the time, so a child whose span is already over shows its end value.
      tween.JumpTo(t - item.start);
    } else if (!tween.complete_) {
      // Past its end the tween is played out whatever the rounding of the two clocks says.
      tween.PlayForward(t >= item.end ? kInfinity : std::max(0.f, t - item.start - tween.elapsed_));
    }
  }
}

// Mirrors MoveForward with the latest items first and touches only those that overlap the stretch
// from t to from. Children are placed by absolute time, so their update and completion callbacks
// stay silent on the way back.
void Sequence::MoveBackward(float from, float t) {
  for (size_t i = items_.size(); i-- > 0;) {
    if (!alive_ || head_ != t) return;
    Item& item = items_[i];
    if (item.start > from || item.end < t) continue;
    if (item.callback) {
      // A callback at the very point the head leaves has fired already: one at 2 in a 2 s yoyo
      // fires at the end of the forward pass and not again on turning round.
      if (!jumping_ && t <= item.start && item.start < from) item.callback();
      continue;
    }
    TweenBase& tween = *item.tween;
    if (!tween.alive_ || !tween.started_) continue;
    // A time before the child's start is clamped to 0. That shows its start value and clears
    // complete_, so the next forward pass plays it again.
    tween.JumpTo(t - item.start);
  }
}

void Sequence::RewindPass() {
  // Latest first, so that where several tweens drive one value the earliest start wins.
  for (size_t i = items_.size(); i-- > 0;) {
    TweenBase* tween = items_[i].tween;
    if (tween && tween->alive_ && tween->started_) tween->JumpTo(0);
  }
  // Below 0, so that callbacks placed at 0 pass the from < item.start test in the next pass.
  head_ = -1;
}

void Sequence::OnKilled() {
  for (auto& item : items_)
    if (item.tween && item.tween->alive_) item.tween->KillNow();
}

void Sequence::ResetForReuse() {
  TweenBase::ResetForReuse();
  // Drops only the pointers; the children live in the manager's slots, and Release has already
  // dealt with them.
  items_.clear();
  lastStart_ = 0;
  head_ = -1;
}

// ---------------------------------------------------------------------------------------
// TweenHandle

TweenHandle::TweenHandle(TweenBase& tween)
    : manager_(&tween.manager_),
      managerLife_(tween.manager_.life_),
      index_(tween.index_),
      generation_(tween.generation_) {}

// A handle may outlive its manager, so managerLife_ must be checked before manager_ is followed.
// The other methods go through here, so on a dead tween they do nothing or return 0 or false.
TweenBase* TweenHandle::Get() const {
  if (!manager_ || managerLife_.expired()) return nullptr;
  return manager_->Resolve(index_, generation_);
}

bool TweenHandle::IsPlaying() const {
  TweenBase* t = Get();
  return t && t->IsPlaying();
}

void TweenHandle::Kill(bool complete) {
  if (TweenBase* t = Get()) t->Kill(complete);
}

void TweenHandle::Complete() {
  if (TweenBase* t = Get()) t->Complete();
}

void TweenHandle::Pause() {
  if (TweenBase* t = Get()) t->Pause();
}

void TweenHandle::Play() {
  if (TweenBase* t = Get()) t->Play();
}

void TweenHandle::Restart() {
  if (TweenBase* t = Get()) t->Restart();
}

float TweenHandle::Elapsed() const {
  TweenBase* t = Get();
  return t ? t->Elapsed() : 0.f;
}

float TweenHandle::Duration() const {
  TweenBase* t = Get();
  return t ? t->Duration() : 0.f;
}

// ---------------------------------------------------------------------------------------
// TweenManager

TweenManager::TweenManager() { Seed(0x7431d1e5u); }

TweenManager::~TweenManager() {
  if (current_ == this) current_ = nullptr;
}

void TweenManager::SetCurrent(TweenManager* manager) { current_ = manager; }
TweenManager* TweenManager::Current() { return current_; }

TweenManager& Tweens() {
  if (TweenManager* m = TweenManager::Current()) return *m;
  // Only reachable when no engine runs: tweens made here are kept but never stepped.
  assert(!"Tweens() called with no current TweenManager");
  static TweenManager orphan;
  return orphan;
}

void TweenManager::Update(float scaledDt, float unscaledDt) {
  scaledDt = std::max(0.f, scaledDt);
  unscaledDt = std::max(0.f, unscaledDt);
  // A callback may call Update again. Only the outermost call collects, so running_ is not
  // compacted while a loop still walks it.
  ++updating_;
  // Tweens made during this pass wait for the next Update; the index is re-read every
  // time because callbacks may grow the list.
  size_t count = running_.size();
  for (size_t i = 0; i < count; ++i) {
    TweenBase* t = slots_[running_[i]].get();
    // A tween adopted by a sequence stays in this list until the next Collect; stepping it here as
    // well would advance it twice.
    if (!t->alive_ || t->nested_) continue;
    t->Step(t->unscaled_ ? unscaledDt : scaledDt);
  }
  --updating_;
  if (updating_ == 0) Collect();
}

template <class T>
T& TweenManager::Make(std::vector<uint32_t>& freeList) {
  uint32_t index;
  if (!freeList.empty()) {
    index = freeList.back();
    freeList.pop_back();
  } else {
    // slots_ and targets_ share one index and must grow together. Slots hold pointers, so
    // references to tweens stay valid when the vector reallocates.
    index = uint32_t(slots_.size());
    slots_.push_back(std::unique_ptr<TweenBase>(new T(*this, index)));
    targets_.push_back(nullptr);
  }
  T& t = static_cast<T&>(*slots_[index]);
  t.alive_ = true;
  t.pooled_ = false;
  // Serials only go up, which lets Kill, Complete and KillAll leave out tweens made by callbacks
  // while they run.
  t.serial_ = nextSerial_++;
  running_.push_back(index);
  return t;
}

Tween& TweenManager::MakeTween(std::unique_ptr<TweenTrack> track, float duration) {
  Tween& t = Make<Tween>(freeTweens_);
  t.track_ = std::move(track);
  t.duration_ = std::max(0.f, duration);
  return t;
}

Tween& TweenManager::To(std::function<float()> get, std::function<void(float)> set, float end, float duration) {
  return MakeTween(std::make_unique<ValueTrack<float>>(std::move(get), std::move(set), end), duration);
}

Tween& TweenManager::To(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, float duration) {
  return MakeTween(std::make_unique<ValueTrack<Vec2>>(std::move(get), std::move(set), end), duration);
}

Tween& TweenManager::To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float duration) {
  return MakeTween(std::make_unique<ValueTrack<Vec3>>(std::move(get), std::move(set), end), duration);
}

Tween& TweenManager::To(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration) {
  return MakeTween(std::make_unique<ValueTrack<Color>>(std::move(get), std::move(set), end), duration);
}

Tween& TweenManager::Punch(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 punch, float duration,
                           int vibrato, float elasticity) {
  elasticity = Clamp01(elasticity);
  int legs = LegCount(vibrato, duration);
  std::vector<Vec3> points(legs);
  // Out along the punch, then ever smaller swings back and forth, ending at rest.
  for (int i = 0; i + 1 < legs; ++i) {
    // With 4 legs and elasticity 0.5 the waypoints are 1, -0.375 and 0.5 times the punch, then
    // rest. Elasticity shrinks only the swings to the far side.
    float size = 1 - float(i) / float(legs);
    points[i] = punch * (i % 2 == 0 ? size : -size * elasticity);
  }
  auto track = std::make_unique<OffsetPathTrack>(std::move(get), std::move(set), std::move(points),
                                                 LegEnds(legs, true));
  return MakeTween(std::move(track), duration);
}

Tween& TweenManager::Shake(std::function<Vec3()> get, std::function<void(Vec3)> set, float duration, Vec3 strength,
                           int vibrato, float randomness, bool fadeOut) {
  randomness = std::clamp(randomness, 0.f, 180.f);
  int legs = LegCount(vibrato, duration);
  std::vector<Vec3> points(legs);
  float angle = Random01() * 360;
  for (int i = 0; i + 1 < legs; ++i) {
    // Drawn for the first leg too, where it shortens only z, since the first angle is already
    // random.
    float stray = (Random01() * 2 - 1) * randomness;
    // Turns about half a circle each time, so the shake crosses its centre: from 30 degrees, a
    // stray of 20 leads to 230.
    if (i > 0) angle += 180 + stray;
    float size = fadeOut ? 1 - float(i) / float(legs) : 1;
    // x and y take the direction in the plane; z, a single axis (a rotation about the view),
    // swings to alternate sides, shortened the more the shake strays.
    float side = (i % 2 == 0 ? 1.f : -1.f) * std::cos(stray * kDegToRad);
    Vec3 dir{std::cos(angle * kDegToRad), std::sin(angle * kDegToRad), side};
    points[i] = Vec3::Scale(strength, dir) * size;
  }
  auto track = std::make_unique<OffsetPathTrack>(std::move(get), std::move(set), std::move(points),
                                                 LegEnds(legs, fadeOut));
  return MakeTween(std::move(track), duration);
}

Tween& TweenManager::Jump(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float power, int jumps,
                          float duration) {
  return MakeTween(std::make_unique<JumpTrack>(std::move(get), std::move(set), end, power, jumps), duration);
}

Sequence& TweenManager::Seq() { return Make<Sequence>(freeSequences_); }

int TweenManager::Kill(const void* target, bool complete) {
  if (!target) return 0;
  // Tweens that completion callbacks start for the same target live on.
  uint64_t before = nextSerial_;
  int killed = 0;
  // Walks by index and reads the size each time, because callbacks may add slots.
  for (size_t i = 0; i < targets_.size(); ++i) {
    if (targets_[i] != target) continue;
    TweenBase* t = slots_[i].get();
    if (!t->alive_ || t->serial_ >= before) continue;
    // Children of sequences are killed as well; their sequence then passes over them and plays on.
    t->Kill(complete);
    ++killed;
  }
  return killed;
}

int TweenManager::Complete(const void* target) {
  if (!target) return 0;
  uint64_t before = nextSerial_;
  int completed = 0;
  for (size_t i = 0; i < targets_.size(); ++i) {
    if (targets_[i] != target) continue;
    TweenBase* t = slots_[i].get();
    if (!t->Running() || t->serial_ >= before) continue;
    t->Complete();
    ++completed;
  }
  return completed;
}

bool TweenManager::IsTweening(const void* target) const {
  if (!target) return false;
  for (size_t i = 0; i < targets_.size(); ++i)
    if (targets_[i] == target && slots_[i]->Running()) return true;
  return false;
}

void TweenManager::KillAll() {
  uint64_t before = nextSerial_;
  for (size_t i = 0; i < slots_.size(); ++i) {
    TweenBase* t = slots_[i].get();
    // Nested tweens are left to their sequence, whose OnKilled takes them along.
    if (t->alive_ && !t->nested_ && t->serial_ < before) t->Kill(false);
  }
}

// Counts nested and paused tweens too, as both are alive.
size_t TweenManager::ActiveCount() const {
  size_t n = 0;
  for (auto& slot : slots_)
    if (slot->alive_) ++n;
  return n;
}

TweenBase* TweenManager::Resolve(uint32_t index, uint32_t generation) const {
  if (index >= slots_.size()) return nullptr;
  TweenBase* t = slots_[index].get();
  // Both tests are needed: a dead tween keeps its generation until Collect frees the slot, and a
  // reused slot is alive under a new one.
  return (t->generation_ == generation && t->alive_) ? t : nullptr;
}

// Drops dead and nested tweens from the running list in place and frees the dead ones.
void TweenManager::Collect() {
  size_t kept = 0;
  for (size_t i = 0; i < running_.size(); ++i) {
    TweenBase* t = slots_[running_[i]].get();
    // Releasing a dead sequence also frees its children, which may come later in this list.
    // Without the pooled_ test they would enter the free list twice, and two new tweens would
    // share a slot.
    if (t->pooled_ || t->nested_) continue;
    if (!t->alive_) {
      Release(*t);
      continue;
    }
    running_[kept++] = running_[i];
  }
  running_.resize(kept);
}

void TweenManager::Release(TweenBase& tween) {
  // The children go first, because ResetForReuse clears the item list that leads to them.
  if (auto* seq = dynamic_cast<Sequence*>(&tween))
    for (auto& item : seq->items_)
      if (item.tween) Release(*item.tween);
  bool isSequence = dynamic_cast<Sequence*>(&tween) != nullptr;
  tween.ResetForReuse();
  targets_[tween.index_] = nullptr;
  tween.pooled_ = true;
  // From here on, handles to the old tween resolve to nothing, even once the slot is in use again.
  ++tween.generation_;
  (isSequence ? freeSequences_ : freeTweens_).push_back(tween.index_);
}

// splitmix64: tiny, and the same numbers on every platform and standard library.
void TweenManager::Seed(uint32_t seed) { rng_ = seed; }

float TweenManager::Random01() {
  uint64_t z = (rng_ += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  z ^= z >> 31;
  // The upper 24 bits fit a float exactly, so the result runs from 0 to just under 1 and never
  // rounds up to 1.
  return float(z >> 40) / float(1ull << 24);
}

}  // namespace engine
