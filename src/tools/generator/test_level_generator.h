#pragma once
// TestLevelGenerator: writes random level files for designers to start from. Two kinds:
//   special - full one-size stacks of one colour's worth each, shuffled, then empty storage
//             stacks and one locker;
//   legacy  - twelve stacks of capacity 4: nine full ones in nine colours, two of them built
//             around a pair of equal blocks, then two empty stacks and a locker.
// Neither checks that its level can be solved; that is the designer's next step.
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "board/level/level_data.h"

class TestLevelGenerator {
 public:
  // One random source per run; the default seed differs from run to run.
  explicit TestLevelGenerator(uint32_t seed);
  TestLevelGenerator();

  // The level number written into the file and its name.
  int32_t levelTarget = 0;

  // What a run wrote (or why it could not).
  struct Written {
    bool ok = false;
    std::filesystem::path path;
    std::string error;
    LevelData level;
  };

  Written GenerateSpecialLevel(int32_t totalTubesInput, int32_t storageTubesInput, int32_t maxCapacityInput,
                               int32_t storageCapacityInput, int32_t lockerCapacityInput);
  Written GenerateLegacyLevel();

  // The levels alone, without writing.
  LevelData BuildSpecialLevel(int32_t totalTubesInput, int32_t storageTubesInput, int32_t maxCapacityInput,
                              int32_t storageCapacityInput, int32_t lockerCapacityInput);
  LevelData BuildLegacyLevel();

 private:
  // Every item gets a fresh 31-bit key; a stable sort by key keeps ties in their order.
  template <class T>
  void Shuffle(std::vector<T>& items);
  // Uniform among the colours that still have at least `atLeast` blocks, in colour order.
  int32_t PickColour(const std::vector<int32_t>& left, int32_t atLeast);
  Written Write(LevelData level);

  std::mt19937 rng_;
};
