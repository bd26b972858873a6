#pragma once
// SerialWorker: one thread of its own that runs posted jobs one after another, in the
// order they were posted. The native helpers answer on it, as a device answers on its
// own threads, and the desktop helper writes its files on it so the frame loop never
// waits on the disk.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class SerialWorker {
 public:
  SerialWorker();
  // Runs what is still queued, then joins.
  ~SerialWorker();
  SerialWorker(const SerialWorker&) = delete;
  SerialWorker& operator=(const SerialWorker&) = delete;

  // Any thread.
  void Post(std::function<void()> job);
  // Blocks until every job posted before the call has run. Not from a job.
  void WaitIdle();

 private:
  void Run();

  std::mutex lock_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> jobs_;
  bool running_ = false;  // a job is being run
  bool stopping_ = false;
  std::thread thread_;  // last: starts once everything above exists
};
