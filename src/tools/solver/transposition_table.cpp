#include "tools/solver/transposition_table.h"

#include <algorithm>

namespace solver {
namespace {

struct Stored {
  uint64_t a;
  uint32_t b;
};

// An all-zero entry marks a free slot; a real key that would store as zero is moved aside.
Stored Store(const StateKey& key) {
  Stored s{key.a, uint32_t(key.b >> 32)};
  if ((s.a | s.b) == 0) s.b = 1;
  return s;
}

bool Free(const TranspositionTable::Entry& e) { return (e.a | e.b) == 0; }

// Small: most boards take a few hundred states, and every page touched costs a start-up.
constexpr size_t kFirstSize = size_t(1) << 10;

}  // namespace

TranspositionTable::TranspositionTable(size_t maxStates) : entries_(kFirstSize), maxStates_(maxStates) {}

void TranspositionTable::Entry::Raise(int atLeast) { bound = int16_t(std::min(kDeadEnd, std::max<int>(bound, atLeast))); }

TranspositionTable::Entry* TranspositionTable::Find(const StateKey& raw) {
  const Stored key = Store(raw);
  const size_t mask = entries_.size() - 1;
  for (size_t i = Slot(key.a);; i = (i + 1) & mask) {
    Entry& e = entries_[i];
    if (e.a == key.a && e.b == key.b) return &e;
    if (Free(e)) return nullptr;
  }
}

TranspositionTable::Entry* TranspositionTable::FindOrAdd(const StateKey& raw, int bound, bool* fresh) {
  const Stored key = Store(raw);
  *fresh = false;
  const size_t mask = entries_.size() - 1;
  for (size_t i = Slot(key.a);; i = (i + 1) & mask) {
    Entry& e = entries_[i];
    if (e.a == key.a && e.b == key.b) return &e;
    if (!Free(e)) continue;
    if (size_ >= maxStates_) {
      full_ = true;
      return nullptr;
    }
    // Kept at most half full, so probes stay short.
    if (2 * (size_ + 1) > entries_.size()) {
      Grow();
      return FindOrAdd(raw, bound, fresh);
    }
    e = Entry{key.a, key.b, int16_t(std::min(bound, kDeadEnd))};
    ++size_;
    *fresh = true;
    return &e;
  }
}

void TranspositionTable::Grow() {
  std::vector<Entry, HugePageAllocator<Entry>> old(entries_.size() * 2);
  old.swap(entries_);
  const size_t mask = entries_.size() - 1;
  for (const Entry& e : old) {
    if (Free(e)) continue;
    size_t i = Slot(e.a);
    while (!Free(entries_[i])) i = (i + 1) & mask;
    entries_[i] = e;
  }
}

}  // namespace solver
