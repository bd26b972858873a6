#pragma once
// The board families the solver is timed on, made by a seeded shuffle so every run and every
// machine times the same boards: `colors` colours of `capacity` blocks each shuffled into
// `colors` full stacks, and `empties` empty stacks of the same size. The standard board has
// capacity 4 and two empty stacks; the others grow deeper stacks or more room, which is
// where a search's pruning and bound are tested hardest.
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "board/level/level_data.h"

namespace bench_boards {

struct Family {
  std::string name;
  int colors = 14;
  int capacity = 4;
  int empties = 2;
  int boards = 100;
  uint32_t firstSeed = 0;
  std::vector<uint32_t> seeds = {};  // when given, these in place of firstSeed onwards
};

inline uint32_t Seed(const Family& f, int i) { return f.seeds.empty() ? f.firstSeed + uint32_t(i) : f.seeds[size_t(i)]; }

inline LevelData ShuffledBoard(int colors, int capacity, int empties, uint32_t seed) {
  std::vector<int32_t> ids;
  for (int c = 0; c < colors; ++c)
    for (int k = 0; k < capacity; ++k) ids.push_back(c);
  std::mt19937 rng(seed);
  std::shuffle(ids.begin(), ids.end(), rng);
  LevelData level;
  for (int t = 0; t < colors + empties; ++t) {
    TubeData stack;
    stack.maxBallCapacity = capacity;
    stack.layers.emplace_back();
    if (t < colors)
      stack.layers[0].ballIds.assign(ids.begin() + capacity * t, ids.begin() + capacity * (t + 1));
    level.tubes.push_back(stack);
  }
  return level;
}

inline LevelData FamilyBoard(const Family& f, int i) {
  return ShuffledBoard(f.colors, f.capacity, f.empties, Seed(f, i));
}

// Seeds 1000 to 1999 are the thousand random standard boards (their first hundred are those
// of the in-process standard-board run); each other family has a hundred seeds of its own.
// The slow random boards are the 39 of the thousand whose shortest solution or proof took the
// search the most states (in January 2027), timed apart so that a change to the search shows
// on its hardest standard boards.
inline std::vector<Family> Families() {
  std::vector<Family> out;
  out.push_back({"random 14 colours", 14, 4, 2, 1000, 1000});
  const std::vector<uint32_t> slow = {1001, 1049, 1071, 1078, 1093, 1113, 1125, 1130, 1205, 1207, 1238, 1309, 1320,
                                      1371, 1388, 1392, 1399, 1431, 1439, 1465, 1477, 1499, 1523, 1592, 1601, 1623,
                                      1664, 1672, 1736, 1745, 1764, 1768, 1786, 1805, 1841, 1893, 1897, 1943, 1973};
  out.push_back({"slow random 14 colours", 14, 4, 2, int(slow.size()), 0, slow});
  uint32_t seed = 10'000;
  for (int capacity : {4, 6, 8})
    for (int colors : {10, 12, 14}) {
      out.push_back({"capacity " + std::to_string(capacity) + ", " + std::to_string(colors) + " colours", colors,
                     capacity, 2, 100, seed});
      seed += 1000;
    }
  for (int empties : {1, 3, 4}) {
    out.push_back({std::to_string(empties) + " empty, 14 colours", 14, 4, empties, 100, seed});
    seed += 1000;
  }
  return out;
}

}  // namespace bench_boards
