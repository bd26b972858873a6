#include "tools/solver/transposition_table.h"

namespace solver {
namespace {

// An all-zero key marks a free slot; a real key that is all zero is moved aside.
StateKey Stored(const StateKey& key) { return (key.a | key.b) == 0 ? StateKey{1, 0} : key; }

constexpr size_t kFirstSize = size_t(1) << 12;

}  // namespace

TranspositionTable::TranspositionTable(size_t maxStates) : entries_(kFirstSize), maxStates_(maxStates) {}

TranspositionTable::Entry* TranspositionTable::Find(const StateKey& raw) {
  const StateKey key = Stored(raw);
  const size_t mask = entries_.size() - 1;
  for (size_t i = Slot(key);; i = (i + 1) & mask) {
    Entry& e = entries_[i];
    if (e.a == key.a && e.b == key.b) return &e;
    if ((e.a | e.b) == 0) return nullptr;
  }
}

TranspositionTable::Entry* TranspositionTable::FindOrAdd(const StateKey& raw, int bound, bool* fresh) {
  const StateKey key = Stored(raw);
  *fresh = false;
  const size_t mask = entries_.size() - 1;
  for (size_t i = Slot(key);; i = (i + 1) & mask) {
    Entry& e = entries_[i];
    if (e.a == key.a && e.b == key.b) return &e;
    if ((e.a | e.b) != 0) continue;
    if (size_ >= maxStates_) {
      full_ = true;
      return nullptr;
    }
    // Kept at most half full, so probes stay short.
    if (2 * (size_ + 1) > entries_.size()) {
      Grow();
      return FindOrAdd(raw, bound, fresh);
    }
    e = Entry{key.a, key.b, bound};
    ++size_;
    *fresh = true;
    return &e;
  }
}

void TranspositionTable::Grow() {
  std::vector<Entry> old(entries_.size() * 2);
  old.swap(entries_);
  const size_t mask = entries_.size() - 1;
  for (const Entry& e : old) {
    if ((e.a | e.b) == 0) continue;
    size_t i = Slot({e.a, e.b});
    while ((entries_[i].a | entries_[i].b) != 0) i = (i + 1) & mask;
    entries_[i] = e;
  }
}

}  // namespace solver
