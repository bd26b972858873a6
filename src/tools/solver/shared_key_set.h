#pragma once
// The keys of the states a search has met, for several threads at once: open addressing in
// one array whose slots are each claimed by one compare-and-swap, so two threads that meet
// the same state agree on which of them met it first. It keeps the same part of each key
// as the transposition table (all of the first half, a part of the second), so states the
// table held move in unchanged. It grows only while no thread uses it: the threads look at
// Crowded() before each state they enter and leave the growing to their caller. The threads
// count the keys they add and tell them at the latest once kUntold are untold (Added): one
// counter bumped by every thread at every key would cost more than the set.
#include <atomic>
#include <cstdint>
#include <vector>

#include "tools/solver/huge_page_allocator.h"
#include "tools/solver/state_key.h"

namespace solver {

class SharedKeySet {
 public:
  static constexpr size_t kUntold = 1024;

  // Room for `firstStates` before it is crowded, for `threads` threads.
  SharedKeySet(size_t firstStates, int threads);

  // True when the key is new.
  bool Add(const StateKey& key);
  // A key kept the way the transposition table keeps it (its entries' `a` and `b`).
  bool AddStored(uint64_t a, uint32_t b);
  // `n` more keys were added.
  void Added(size_t n) { size_.fetch_add(n, std::memory_order_relaxed); }
  void Prefetch(const StateKey& key) const { __builtin_prefetch(slots_.data() + Slot(key.a)); }
  size_t Size() const { return size_.load(std::memory_order_relaxed); }
  // Past five eighths full, counting what each thread may not have told: time to grow. Each
  // thread that sees it false may still add the keys of one state's moves (at most 64 stacks
  // times 63, 4032); the three eighths left hold that and the untold keys for every thread
  // (the slots are at least 2^14 a thread), so the set never fills, and probes stay short.
  bool Crowded() const { return 8 * (Size() + threads_ * kUntold) > 5 * slots_.size(); }
  // Doubles the slots; only while no other thread uses the set.
  void Grow();

 private:
  // Both halves in one cache line.
  struct alignas(16) Entry {
    uint64_t a = 0;
    uint32_t b = 0;
    uint32_t unused = 0;
  };
  size_t Slot(uint64_t a) const { return size_t(a ^ (a >> 29)) & (slots_.size() - 1); }

  std::vector<Entry, HugePageAllocator<Entry>> slots_;
  size_t threads_ = 1;
  std::atomic<size_t> size_{0};
};

}  // namespace solver
