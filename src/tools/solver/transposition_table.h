#pragma once
// The states a search has met, by key, with what it learnt about each: a lower bound on
// the moves still needed from there, and whether the state lies on the path being
// searched. Open addressing in one flat array that doubles while it fills, up to a cap on
// the number of states; beyond the cap it refuses new states and the search gives up
// rather than take the machine's memory.
#include <cstdint>
#include <vector>

#include "tools/solver/huge_page_allocator.h"
#include "tools/solver/lower_bound.h"
#include "tools/solver/state_key.h"

namespace solver {

class TranspositionTable {
 public:
  // 16 bytes: all of the key's first half and a part of its second (the rest of the
  // second half is as good as covered by the slot), so the table stays small in cache.
  struct Entry {
    uint64_t a = 0;
    uint32_t b = 0;
    int16_t bound = 0;   // moves still needed from this state, at least (kDeadEnd: none win)
    uint8_t onPath = 0;  // on the path the deepening search is following
    uint8_t dived = 0;   // met by the dive (which never enters a state twice)

    void Raise(int atLeast);
  };

  explicit TranspositionTable(size_t maxStates);

  // The entry of `key`, made with `bound` when new (`*fresh` tells which). Null when the
  // table is full. The pointer holds until the next insertion.
  Entry* FindOrAdd(const StateKey& key, int bound, bool* fresh);
  Entry* Find(const StateKey& key);
  // Starts loading the slot where `key` is looked for first.
  void Prefetch(const StateKey& key) const { __builtin_prefetch(entries_.data() + Slot(key.a)); }
  size_t Size() const { return size_; }
  // Calls f(entry) for every state held.
  template <class F>
  void ForEach(F f) const {
    for (const Entry& e : entries_)
      if (e.a | e.b) f(e);
  }
  bool Full() const { return full_; }

 private:
  void Grow();
  size_t Slot(uint64_t a) const { return size_t(a ^ (a >> 29)) & (entries_.size() - 1); }

  std::vector<Entry, HugePageAllocator<Entry>> entries_;
  size_t size_ = 0;
  size_t maxStates_;
  bool full_ = false;
};

}  // namespace solver
