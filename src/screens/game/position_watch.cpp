/*
 * Runs one worker thread that settles the newest board position while the frame loop keeps going.
 * Ask puts a question in a single slot, overwriting one not yet taken; Run takes it, searches
 * without holding the lock and queues the result on Loom for onAnswer_. The number in wanted_
 * decides which answer counts, and is checked before queueing and again on delivery.
 */
#include "screens/game/position_watch.h"

#include "framework/loom.h"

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
    if (q.findRewind && answer.settled.verdict == solver::Verdict::CannotFinish && wanted_ == number)
      answer.rewindDepth = solver::RewindDepth(*q.board, q.moves, q.options);
    // A search stopped half-way says nothing; neither does one a newer question replaced.
    const bool current = wanted_ == number && !stop_;
    if (current) {
      // Queued before busy_ clears, so once WaitIdle returns the answer is already on Loom.
      Loom::Queue([alive = alive_, this, answer = std::move(answer)]() mutable {
        if (*alive && wanted_ == answer.question) onAnswer_(std::move(answer));
      });
    }
    {
      std::lock_guard<std::mutex> hold(lock_);
      busy_ = false;
    }
    idle_.notify_all();
  }
}
