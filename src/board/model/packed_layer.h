#pragma once
// One layer of up to 16 blocks in a 64-bit word: slot k in bits 4k..4k+3, holding colour + 1
// (0 = no block). The move rules only ever look at runs at the top and at whether a layer
// is one colour, and both are a few shifts and masks on this word.
#include <bit>
#include <cstdint>

namespace board::packed {

// The low `n` slots.
constexpr uint64_t Mask(int n) { return n >= 16 ? ~uint64_t(0) : (uint64_t(1) << (4 * n)) - 1; }

// Colour `color` in every slot.
constexpr uint64_t Repeat(int color) { return uint64_t(color + 1) * 0x1111111111111111ull; }

constexpr int At(uint64_t slots, int k) { return int((slots >> (4 * k)) & 0xF) - 1; }

constexpr int Top(uint64_t slots, int count) { return count > 0 ? At(slots, count - 1) : -1; }

constexpr int Bottom(uint64_t slots, int count) { return count > 0 ? At(slots, 0) : -1; }

// Blocks of the top colour counted down from the top.
inline int TopRun(uint64_t slots, int count) {
  if (count == 0) return 0;
  const uint64_t diff = (slots ^ Repeat(Top(slots, count))) & Mask(count);
  const uint64_t aligned = diff << (4 * (16 - count));
  return aligned == 0 ? count : std::countl_zero(aligned) >> 2;
}

// True when all `count` blocks have one colour (and there is at least one).
inline bool OneColor(uint64_t slots, int count) {
  return count > 0 && ((slots ^ Repeat(Bottom(slots, count))) & Mask(count)) == 0;
}

// Where two neighbouring slots differ, plus one. At most 15 nibbles hold a one, so their
// sum fits the top nibble of the product (no popcount instruction is assumed).
inline int Runs(uint64_t slots, int count) {
  if (count == 0) return 0;
  uint64_t d = (slots ^ (slots >> 4)) & Mask(count - 1);
  d = (d | (d >> 1) | (d >> 2) | (d >> 3)) & 0x1111111111111111ull;
  return int((d * 0x1111111111111111ull) >> 60) + 1;
}

inline uint64_t Push(uint64_t slots, int count, int color, int n) {
  return slots | ((Repeat(color) & Mask(n)) << (4 * count));
}

inline uint64_t Pop(uint64_t slots, int count, int n) { return slots & Mask(count - n); }

}  // namespace board::packed
