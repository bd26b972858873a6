#pragma once
// How many stacks of each capacity a board has. The layout recognises a board's shape from
// these counts; only the capacities the hand-made shapes use are counted, and a stack of
// any other capacity shows only in the total.
#include <array>
#include <cstdint>
#include <vector>

class CapacityCensus {
 public:
  static constexpr std::array<int32_t, 10> kCounted = {1, 2, 3, 4, 5, 6, 8, 10, 12, 16};

  explicit CapacityCensus(const std::vector<int32_t>& capacities);

  // #k: stacks whose capacity is k; 0 for a capacity that is not counted.
  int32_t Count(int32_t capacity) const;
  // n: every stack.
  int32_t Total() const { return total_; }

 private:
  std::array<int32_t, kCounted.size()> counts_{};
  int32_t total_ = 0;
};
