#pragma once
// A bounded least-recently-used cache keyed by a 64-bit hash. Callers keep the full key in
// the value and check it on a hit, so a lookup costs no allocation. Entries past the entry
// or byte budget are dropped oldest first; the entry just added is never the one dropped.
#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>
#include <utility>

namespace platform {

template <class Value>
class LruCache {
 public:
  LruCache(size_t maxEntries, size_t maxBytes) : maxEntries_(maxEntries), maxBytes_(maxBytes) {}

  // The value under `key`, now the most recently used; null when absent.
  Value* Find(uint64_t key) {
    auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    order_.splice(order_.begin(), order_, it->second);
    it->second->used = ++tick_;
    return &it->second->value;
  }

  Value& Insert(uint64_t key, Value value, size_t bytes) {
    Erase(key);
    order_.push_front(Entry{key, bytes, ++tick_, std::move(value)});
    index_[key] = order_.begin();
    bytes_ += bytes;
    Evict();
    return order_.front().value;
  }

  // Every use (a hit or an insertion) counts one tick: what was used after Tick() was read
  // has a later one.
  uint64_t Tick() const { return tick_; }
  // Drops the entries not used since `tick`; how many.
  size_t EraseUsedBefore(uint64_t tick) {
    size_t dropped = 0;
    while (!order_.empty() && order_.back().used <= tick) {
      Erase(order_.back().key);
      ++dropped;
    }
    return dropped;
  }
  // The bytes of the entries used since `tick` (most recent first, so this stops early).
  size_t BytesUsedSince(uint64_t tick) const {
    size_t bytes = 0;
    for (const Entry& e : order_) {
      if (e.used <= tick) break;
      bytes += e.bytes;
    }
    return bytes;
  }
  void SetMaxBytes(size_t maxBytes) {
    maxBytes_ = maxBytes;
    Evict();
  }
  size_t MaxBytes() const { return maxBytes_; }

  void Erase(uint64_t key) {
    auto it = index_.find(key);
    if (it == index_.end()) return;
    bytes_ -= it->second->bytes;
    order_.erase(it->second);
    index_.erase(it);
  }

  void Clear() {
    index_.clear();
    order_.clear();
    bytes_ = 0;
  }

  size_t Size() const { return order_.size(); }
  size_t Bytes() const { return bytes_; }

 private:
  struct Entry {
    uint64_t key;
    size_t bytes;
    uint64_t used;
    Value value;
  };
  void Evict() {
    while (order_.size() > 1 && (order_.size() > maxEntries_ || bytes_ > maxBytes_)) Erase(order_.back().key);
  }
  size_t maxEntries_, maxBytes_;
  size_t bytes_ = 0;
  uint64_t tick_ = 0;
  std::list<Entry> order_;
  std::unordered_map<uint64_t, typename std::list<Entry>::iterator> index_;
};

// FNV-1a, enough to spread cache keys.
inline uint64_t HashBytes(const void* data, size_t n, uint64_t h = 1469598103934665603ull) {
  auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}
template <class T>
uint64_t HashValue(const T& v, uint64_t h = 1469598103934665603ull) {
  return HashBytes(&v, sizeof v, h);
}

}  // namespace platform
