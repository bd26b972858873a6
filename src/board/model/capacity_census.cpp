/*
 * Tallies stacks by capacity. The constructor and Count share IndexOf, so a capacity outside
 * kCounted, such as 7, is skipped by one and answered with 0 by the other.
 */
#include "board/model/capacity_census.h"

#include <algorithm>

namespace {

int IndexOf(int32_t capacity) {
  auto it = std::find(CapacityCensus::kCounted.begin(), CapacityCensus::kCounted.end(), capacity);
  return it == CapacityCensus::kCounted.end() ? -1 : int(it - CapacityCensus::kCounted.begin());
}

}  // namespace

CapacityCensus::CapacityCensus(const std::vector<int32_t>& capacities) : total_(int32_t(capacities.size())) {
  for (int32_t c : capacities)
    if (int i = IndexOf(c); i >= 0) ++counts_[size_t(i)];
}

int32_t CapacityCensus::Count(int32_t capacity) const {
  int i = IndexOf(capacity);
  return i < 0 ? 0 : counts_[size_t(i)];
}
