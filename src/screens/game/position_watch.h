#pragma once
// PositionWatch: settles the position of the board off the frame loop. The play scene asks
// after every move; a worker thread replays the moves on the rules and searches, and the
// answer comes back on the frame loop through Loom. A newer question stops the search of an
// older one, and an answer to an older question is never delivered: what arrives is always
// about the position on the board.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "tools/solver/position_settle.h"

class PositionWatch {
 public:
  struct Question {
    std::shared_ptr<const solver::SolverBoard> board;
    std::vector<board::Move> moves;
    solver::SettleOptions options;  // `stop` is the watch's own
    bool findRewind = false;        // when it cannot be finished, also where Rewind would land
  };
  struct Answer {
    uint64_t question = 0;
    solver::Settlement settled;
    std::optional<int> rewindDepth;  // Back moves to the nearest position that can be finished
    // A dead end is told as soon as it is proved; where Rewind lands is searched after, and
    // comes as a second answer to the same question.
    bool rewindPending = false;
  };
  using OnAnswer = std::function<void(Answer)>;

  explicit PositionWatch(OnAnswer onAnswer);
  // Stops any search and joins the worker; answers still queued on Loom are dropped.
  ~PositionWatch();
  PositionWatch(const PositionWatch&) = delete;
  PositionWatch& operator=(const PositionWatch&) = delete;

  // Frame loop. Returns the question's number; the answer carries it.
  uint64_t Ask(Question question);
  // Forget the open question (a new board): its answer will not be delivered.
  void Forget();
  // Blocks until the worker has answered everything asked so far (runs on a virtual clock,
  // where the answer must come on a known frame). Not for the window.
  void WaitIdle();
  uint64_t Latest() const { return asked_; }

 private:
  void Run();
  // Queues `answer` for the frame loop unless a newer question (or a stop) made it stale.
  void Deliver(Answer answer);

  OnAnswer onAnswer_;
  std::shared_ptr<bool> alive_;  // read and cleared on the frame loop only
  std::mutex lock_;
  std::condition_variable wake_, idle_;
  std::optional<Question> pending_;
  uint64_t pendingNumber_ = 0;
  bool busy_ = false;
  bool quit_ = false;
  std::atomic<bool> stop_{false};
  std::atomic<uint64_t> wanted_{0};  // the question whose answer is wanted (0: none)
  uint64_t asked_ = 0;
  std::thread worker_;  // last: starts once everything above exists
};
