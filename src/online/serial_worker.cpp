/*
 * Feeds a queue of jobs to a single thread. Post adds under lock_ and wakes Run, which takes jobs
 * from the front and runs them unlocked; the destructor sets stopping_, and Run leaves once the
 * queue is empty.
 */
#include "online/serial_worker.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/log.h"

SerialWorker::SerialWorker() : thread_([this] { Run(); }) {}

SerialWorker::~SerialWorker() {
  {
    std::lock_guard lock(lock_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void SerialWorker::Post(std::function<void()> job) {
  if (!job) return;
  {
    std::lock_guard lock(lock_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void SerialWorker::WaitIdle() {
  std::unique_lock lock(lock_);
  idle_.wait(lock, [this] { return jobs_.empty() && !running_; });
}

void SerialWorker::Run() {
  std::unique_lock lock(lock_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (jobs_.empty()) return;  // stopping, and nothing left to do
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    // Set while still locked: the queue may now be empty, and WaitIdle must not take that for
    // idle.
    running_ = true;
    // Unlocked so that a job can itself Post.
    lock.unlock();
    try {
      job();
    } catch (const std::exception& ex) {
      engine::Log::Error(std::string("SerialWorker: a job failed: ") + ex.what());
    } catch (...) {
      engine::Log::Error("SerialWorker: a job failed with an unknown exception");
    }
    job = nullptr;  // its captures go before the worker reports idle
    lock.lock();
    running_ = false;
    if (jobs_.empty()) idle_.notify_all();
  }
}
