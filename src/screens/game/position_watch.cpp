#include "screens/game/position_watch.h"

#include "device/loom.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// The search's tables are freed on this thread and its proof threads, each with a heap of its
// own that the C library keeps for the next search: the game would stay hundreds of MiB
// larger after one proof. Handing the free pages back costs a few milliseconds, off the
// frame loop.
void ReleaseSearchMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace

PositionWatch::PositionWatch(OnAnswer onAnswer)
    : onAnswer_(std::move(onAnswer)), alive_(std::make_shared<bool>(true)), worker_([this] { Run(); }) {
  // Found here, on the frame loop: the worker can only reach a dispatcher found before.
  Loom::Instance();
}

// Queued closures hold their own copy of alive_, so clearing it first lets them return before
// touching the destroyed watch.
PositionWatch::~PositionWatch() {
  *alive_ = false;
  {
    std::lock_guard<std::mutex> hold(lock_);
    quit_ = true;
    pending_.reset();
  }
  stop_ = true;
  wake_.notify_all();
  worker_.join();
}

uint64_t PositionWatch::Ask(Question question) {
  const uint64_t number = ++asked_;
  {
    std::lock_guard<std::mutex> hold(lock_);
    pending_ = std::move(question);
    pendingNumber_ = number;
    wanted_ = number;
    stop_ = true;  // the search under way is about an older position
  }
  wake_.notify_all();
  return number;
}

void PositionWatch::Forget() {
  std::lock_guard<std::mutex> hold(lock_);
  pending_.reset();
  // Numbers start at 1, so 0 matches no question.
  wanted_ = 0;
  stop_ = true;
}

void PositionWatch::WaitIdle() {
  std::unique_lock<std::mutex> hold(lock_);
  idle_.wait(hold, [this] { return !pending_ && !busy_; });
}

void PositionWatch::Deliver(Answer answer) {
  // A search stopped half-way says nothing; neither does one a newer question replaced.
  if (wanted_ != answer.question || stop_) return;
  Loom::Queue([alive = alive_, this, answer = std::move(answer)]() mutable {
    if (*alive && wanted_ == answer.question) onAnswer_(std::move(answer));
  });
}

void PositionWatch::Run() {
  while (true) {
    Question q;
    uint64_t number = 0;
    {
      std::unique_lock<std::mutex> hold(lock_);
      wake_.wait(hold, [this] { return quit_ || pending_.has_value(); });
      if (quit_) return;
      q = std::move(*pending_);
      pending_.reset();
      number = pendingNumber_;
      stop_ = false;
      busy_ = true;
    }
    Answer answer;
    answer.question = number;
    q.options.stop = &stop_;
    answer.settled = solver::Settle(*q.board, q.moves, q.options);
    answer.rewindPending = q.findRewind && answer.settled.verdict == solver::Verdict::CannotFinish;
    Answer later;
    if (answer.rewindPending) later = answer;
    Deliver(std::move(answer));
    if (later.rewindPending && wanted_ == number && !stop_) {
      later.rewindPending = false;
      later.rewindDepth = solver::RewindDepth(*q.board, q.moves, q.options);
      Deliver(std::move(later));
    }
    ReleaseSearchMemory();
    {
      std::lock_guard<std::mutex> hold(lock_);
      busy_ = false;
    }
    idle_.notify_all();
  }
}
