#include "tools/solver/shared_key_set.h"

#include <algorithm>
#include <bit>

namespace solver {
namespace {

// The slots are plain words, reached atomically through the compiler's builtins where
// threads share them (the page's standard library has no std::atomic_ref).
template <class T>
T LoadAcquire(const T& word) {
  return __atomic_load_n(&word, __ATOMIC_ACQUIRE);
}
template <class T>
void StoreRelease(T& word, T value) {
  __atomic_store_n(&word, value, __ATOMIC_RELEASE);
}
// Writes `value` if the word still holds `seen`; else `seen` becomes what it holds.
template <class T>
bool CompareExchange(T& word, T& seen, T value) {
  return __atomic_compare_exchange_n(&word, &seen, value, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE);
}

}  // namespace

// The slots are written once here, by one thread: a page first written by one of several
// threads costs every processor a flush.
SharedKeySet::SharedKeySet(size_t firstStates, int threads)
    : slots_(std::bit_ceil(std::max<size_t>(2 * firstStates, size_t(std::max(1, threads)) << 14))),
      threads_(size_t(std::max(1, threads))) {}

bool SharedKeySet::Add(const StateKey& key) { return AddStored(key.a, uint32_t(key.b >> 32)); }

// A slot is claimed by writing the first half of its key, and its second half follows: a
// thread that finds the first half it looks for waits for the second before it compares.
// Neither half is ever zero once written (a zero is stored as one), so zero marks a free
// slot and a second half not yet written.
bool SharedKeySet::AddStored(uint64_t a, uint32_t b) {
  if (a == 0) a = 1;
  if (b == 0) b = 1;
  const size_t mask = slots_.size() - 1;
  for (size_t i = Slot(a);; i = (i + 1) & mask) {
    Entry& slot = slots_[i];
    uint64_t seen = LoadAcquire(slot.a);
    if (seen == 0) {
      if (CompareExchange(slot.a, seen, a)) {
        StoreRelease(slot.b, b);
        return true;
      }
      // Another thread took the slot first: `seen` holds what it wrote.
    }
    if (seen != a) continue;
    uint32_t second = LoadAcquire(slot.b);
    while (second == 0) second = LoadAcquire(slot.b);
    if (second == b) return false;
  }
}

void SharedKeySet::Grow() {
  std::vector<Entry, HugePageAllocator<Entry>> old(slots_.size() * 2);
  old.swap(slots_);
  const size_t mask = slots_.size() - 1;
  for (const Entry& e : old) {
    if (e.a == 0) continue;
    size_t i = Slot(e.a);
    while (slots_[i].a != 0) i = (i + 1) & mask;
    slots_[i] = e;
  }
}

}  // namespace solver
