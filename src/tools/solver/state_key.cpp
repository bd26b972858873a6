/*
 * Packs a stack into two 64-bit words, its slots and its remaining fields, and hashes them into
 * two lanes; a board's key is the wrapping sum of its stack keys. BoardKey builds that sum from
 * nothing, while ChildKey and UpdatedKey swap the terms of the changed stacks in a sum they are
 * given.
 */
#include "tools/solver/state_key.h"

#include <bit>

namespace solver {
namespace {

// The finaliser of splitmix64: every input bit reaches every output bit.
constexpr uint64_t Mix(uint64_t z) {
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

}  // namespace

StateKey StackKey(const StackCell& cell, int symmetryClass, bool withCovers) {
  // The cast to uint16_t keeps a negative class from spreading ones into bits 48 and up, where the
  // covers go.
  uint64_t meta = uint64_t(cell.count) | uint64_t(cell.layer) << 8 | uint64_t(cell.locks) << 16 |
                  uint64_t(cell.flags) << 24 | uint64_t(uint16_t(symmetryClass)) << 32;
  if (withCovers) meta |= uint64_t(cell.covered) << 48;
  // Two independent lanes over the same 128 bits of stack.
  return {Mix(Mix(cell.slots ^ 0x9e3779b97f4a7c15ull) ^ meta), Mix(Mix(meta ^ 0xc2b2ae3d27d4eb4full) + cell.slots)};
}

StateKey BoardKey(const SolverBoard& board, const SolverState& s) {
  StateKey key;
  for (size_t i = 0; i < s.cells.size(); ++i) key += StackKey(s.cells[i], board.stacks[i].symmetryClass, board.coversMatter);
  return key;
}

StateKey ChildKey(const SolverBoard& board, StateKey before, StackKeyCache& stackKeysBefore, const SolverState& now,
                  uint64_t changed) {
  while (changed) {
    const int i = std::countr_zero(changed);
    // Clears the lowest set bit: a mask of 0b10100 visits stack 2, then stack 4.
    changed &= changed - 1;
    // The cache must have been Reset to the state `before` was computed from, or the subtraction
    // leaves a stray term in the key.
    before -= stackKeysBefore.Of(board, i);
    before += StackKey(now.cells[size_t(i)], board.stacks[size_t(i)].symmetryClass, board.coversMatter);
  }
  return before;
}

StateKey UpdatedKey(const SolverBoard& board, StateKey before, const SolverState& was, const SolverState& now,
                    uint64_t changed) {
  while (changed) {
    const int i = std::countr_zero(changed);
    changed &= changed - 1;
    const int cls = board.stacks[size_t(i)].symmetryClass;
    before -= StackKey(was.cells[size_t(i)], cls, board.coversMatter);
    before += StackKey(now.cells[size_t(i)], cls, board.coversMatter);
  }
  return before;
}

}  // namespace solver
