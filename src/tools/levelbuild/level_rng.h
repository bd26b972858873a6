#pragma once
// The level builder's random source. The standard library's distributions differ from one
// library to the next, and the built-in levels must come out the same wherever the builder
// runs, so every draw goes through this small generator (SplitMix64) and its own helpers.
#include <cstdint>
#include <utility>
#include <vector>

class LevelRng {
 public:
  explicit LevelRng(uint64_t seed) : state_(seed) {}
  // A generator of its own for one purpose, so that adding a draw in one place does not
  // change every level after it.
  static LevelRng For(uint64_t seed, uint64_t a, uint64_t b = 0) {
    LevelRng r(seed ^ (a * 0x9E3779B97F4A7C15ull) ^ (b * 0xC2B2AE3D27D4EB4Full));
    r.Next();
    return r;
  }

  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in 0..n-1 (n > 0); the bias of the modulo is far below anything a level shows.
  int32_t Below(int32_t n) { return n <= 1 ? 0 : int32_t(Next() % uint64_t(n)); }
  // Uniform in lo..hi.
  int32_t Between(int32_t lo, int32_t hi) { return lo + Below(hi - lo + 1); }
  bool Chance(int32_t percent) { return Below(100) < percent; }

  template <class T>
  void Shuffle(std::vector<T>& v) {
    for (size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[size_t(Below(int32_t(i)))]);
  }

 private:
  uint64_t state_;
};
