#pragma once
// RunServices: what one run of the game owns beside its engine. The app (or a test's harness)
// makes one for the run; while it lives it is the current run's, and the managers' static
// Instance accessors and the run's own tables (the key focus, the purchase delivery, the price
// lookup, the replay in progress, ...) are found through it. What it owns dies with it, newest
// first, so the next run in the same process starts as a fresh launch does, with nobody
// resetting a table.
//
// Outside any run (a unit test that boots no game, a designer tool) Current() answers a
// process-wide one that lives until the process ends.
//
// Frame loop only: a helper thread hands its work to the frame loop before touching any of it.
#include <atomic>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

class RunServices {
 public:
  RunServices();   // becomes the current run's
  ~RunServices();  // the run it displaced becomes current again
  RunServices(const RunServices&) = delete;
  RunServices& operator=(const RunServices&) = delete;

  static RunServices& Current();

  // Makes a run the current one for a scope: a run that ends while a later one is current
  // (a test's second harness made before the first is gone) tears down its own.
  class Entered {
   public:
    explicit Entered(RunServices& run);
    ~Entered();
    Entered(const Entered&) = delete;
    Entered& operator=(const Entered&) = delete;

   private:
    RunServices* before_;
  };

  // The run's object of type T, value-initialized on its first use in this run.
  template <class T>
  T& Own() {
    const size_t id = IdOf<T>();
    if (id >= owned_.size()) owned_.resize(id + 1);
    if (!owned_[id]) {
      owned_[id] = std::make_unique<Held<T>>();
      made_.push_back(id);
    }
    return static_cast<Held<T>*>(owned_[id].get())->value;
  }

  // How many objects the run made (for tests).
  size_t Owned() const { return made_.size(); }

 private:
  struct Holder {
    virtual ~Holder() = default;
  };
  template <class T>
  struct Held final : Holder {
    T value{};
  };

  template <class T>
  static size_t IdOf() {
    static const size_t id = nextId_.fetch_add(1);
    return id;
  }

  static std::atomic<size_t> nextId_;
  std::vector<std::unique_ptr<Holder>> owned_;  // by type id
  std::vector<size_t> made_;                    // type ids, in the order made
  RunServices* displaced_ = nullptr;
};
