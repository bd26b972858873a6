/*
 * Builds random boards and saves them as level files, with every random choice drawn from the one
 * rng_. The Generate methods pass a board from the matching Build method to Write, which checks
 * it, saves it and reports the outcome in a Written. Since rng_ moves on with each draw, a board
 * depends on the seed, the order of the draws and whatever the generator built before. levelTarget
 * is read both while building and while writing, so it has to be set before the call.
 */
#include "tools/generator/test_level_generator.h"

#include <algorithm>
#include <utility>

#include "engine/log.h"
#include "tools/generator/level_gens_folder.h"

namespace {

constexpr int32_t kLegacyCapacity = 4;
constexpr int32_t kLegacyColours = 9;
// The three numbers depend on each other: 9 colours of 4 blocks are 36, the two prepared stacks
// use 8, and the 28 left fill exactly 7 stacks of 4.
constexpr int32_t kLegacyShuffledStacks = 7;

// Adds one layer even when `ids` is empty, so an empty stack carries an empty layer.
TubeData OneLayerStack(TubeType type, int32_t capacity, std::vector<int32_t> ids = {}) {
  TubeData t;
  t.tubeType = int32_t(type);
  t.maxBallCapacity = capacity;
  t.layers.push_back({std::move(ids)});
  return t;
}

}  // namespace

TestLevelGenerator::TestLevelGenerator(uint32_t seed) : rng_(seed) {}
TestLevelGenerator::TestLevelGenerator() : TestLevelGenerator(ClockSeed()) {}

// Sorting by drawn keys gives the same order for a seed with every standard library, which
// std::shuffle does not promise. Keys 9, 2, 5 for A, B, C give B, C, A. One draw is spent per
// item, so the length of the list affects all later draws.
template <class T>
void TestLevelGenerator::Shuffle(std::vector<T>& items) {
  std::vector<std::pair<uint32_t, T>> keyed;
  keyed.reserve(items.size());
  for (T& item : items) keyed.emplace_back(uint32_t(rng_() >> 1), std::move(item));
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < items.size(); ++i) items[i] = std::move(keyed[i].second);
}

// At least one colour must qualify, because the result is read from `qualifying` without a test
// for empty. With 9 colours qualifying, a draw of 2^31 picks position 4 (2^31 * 9 / 2^32 = 4.5,
// rounded down).
int32_t TestLevelGenerator::PickColour(const std::vector<int32_t>& left, int32_t atLeast) {
  std::vector<int32_t> qualifying;
  for (int32_t c = 0; c < int32_t(left.size()); ++c)
    if (left[size_t(c)] >= atLeast) qualifying.push_back(c);
  // By multiply-shift rather than a standard distribution, whose draws differ between
  // standard libraries: a seed makes the same level on every platform.
  return qualifying[size_t((uint64_t(rng_()) * qualifying.size()) >> 32)];
}

LevelData TestLevelGenerator::BuildSpecialLevel(int32_t totalTubesInput, int32_t storageTubesInput,
                                                int32_t maxCapacityInput, int32_t storageCapacityInput,
                                                int32_t lockerCapacityInput) {
  LevelData level;
  level.levelNumber = levelTarget;
  // One stack is set aside for the locker: 10 in all with 2 storage leaves 7 normal ones. The
  // floor of 0 covers storage counts that use up the total.
  const int32_t normalStacks = std::max(0, totalTubesInput - storageTubesInput - 1);
  const int32_t perStack = std::max(0, maxCapacityInput);

  std::vector<int32_t> ids;
  // As many blocks of each colour as one stack holds, so 7 stacks of 4 give 28 blocks, and the
  // slices below use up the list exactly.
  for (int32_t colour = 0; colour < normalStacks; ++colour) ids.insert(ids.end(), size_t(perStack), colour);
  Shuffle(ids);

  std::vector<TubeData> normals;
  for (int32_t s = 0; s < normalStacks; ++s) {
    auto from = ids.begin() + ptrdiff_t(s) * perStack;
    normals.push_back(OneLayerStack(TubeType::Normal, maxCapacityInput, {from, from + perStack}));
  }
  Shuffle(normals);
  level.tubes = std::move(normals);

  // Storage stacks and the locker are added after the shuffles, so they stay at the end in this
  // order.
  for (int32_t s = 0; s < storageTubesInput; ++s)
    level.tubes.push_back(OneLayerStack(TubeType::Storage, storageCapacityInput));
  level.tubes.push_back(OneLayerStack(TubeType::Locker, lockerCapacityInput));
  return level;
}

LevelData TestLevelGenerator::BuildLegacyLevel() {
  LevelData level;
  level.levelNumber = levelTarget;
  // Blocks still unplaced, by colour; each pick below must be subtracted before the next, or a
  // colour could end up with more than 4.
  std::vector<int32_t> left(kLegacyColours, kLegacyCapacity);

  std::vector<TubeData> full;
  for (int prepared = 0; prepared < 2; ++prepared) {
    // The pair is picked first, while the most colours still have two blocks, although it goes in
    // the middle of the stack. Changing the order of the picks changes the board a seed gives.
    const int32_t b = PickColour(left, 2);
    left[size_t(b)] -= 2;
    const int32_t a = PickColour(left, 1);
    --left[size_t(a)];
    const int32_t c = PickColour(left, 1);
    --left[size_t(c)];
    full.push_back(OneLayerStack(TubeType::Normal, kLegacyCapacity, {a, b, b, c}));
  }

  std::vector<int32_t> rest;
  for (int32_t colour = 0; colour < kLegacyColours; ++colour)
    rest.insert(rest.end(), size_t(left[size_t(colour)]), colour);
  Shuffle(rest);
  for (int32_t s = 0; s < kLegacyShuffledStacks; ++s) {
    auto from = rest.begin() + ptrdiff_t(s) * kLegacyCapacity;
    full.push_back(OneLayerStack(TubeType::Normal, kLegacyCapacity, {from, from + kLegacyCapacity}));
  }
  // Mixes the two prepared stacks among the seven dealt ones, so their position does not give them
  // away.
  Shuffle(full);
  level.tubes = std::move(full);

  level.tubes.push_back(OneLayerStack(TubeType::Normal, kLegacyCapacity));
  level.tubes.push_back(OneLayerStack(TubeType::Normal, kLegacyCapacity));
  level.tubes.push_back(OneLayerStack(TubeType::Locker, kLegacyCapacity));
  return level;
}

TestLevelGenerator::Written TestLevelGenerator::Write(LevelData level) {
  Written out;
  out.path = LevelGensPath(levelTarget);
  std::vector<std::string> problems;
  if (!CheckLevelData(level, &problems)) {
    // A file the game would refuse is no start for a designer.
    out.error = "the level breaks the format's limits:";
    for (const std::string& p : problems) out.error += " " + p + ";";
    // Drops the semicolon after the last problem.
    out.error.pop_back();
  } else {
    out.ok = WriteLevelFile(out.path, level, &out.error);
  }
  // Moved only after the file is written, because WriteLevelFile still reads `level`. The caller
  // gets the board even when the write failed.
  out.level = std::move(level);
  if (out.ok)
    engine::Log::Info("Generated and saved level " + std::to_string(levelTarget) + " to: " + out.path.string());
  else
    engine::Log::Error("Level " + std::to_string(levelTarget) + " was not written: " + out.error);
  return out;
}

TestLevelGenerator::Written TestLevelGenerator::GenerateSpecialLevel(int32_t totalTubesInput, int32_t storageTubesInput,
                                                                     int32_t maxCapacityInput,
                                                                     int32_t storageCapacityInput,
                                                                     int32_t lockerCapacityInput) {
  // Counts are checked before anything is built: a board beyond the limit of stacks would
  // only be refused after costing its memory.
  // With no room for a normal stack (STORAGE + 1 >= TOTAL) the file holds only the storage
  // stacks and the locker: that is still within the limits.
  if (totalTubesInput > kMaxLevelTubes || storageTubesInput < 0 || storageTubesInput + 1 > kMaxLevelTubes ||
      maxCapacityInput < 1 || maxCapacityInput > kMaxTubeCapacity) {
    // `level` stays default here, as no board was built; the path still names the file that would
    // have been written.
    Written refused;
    refused.path = LevelGensPath(levelTarget);
    refused.error = "the counts (" + std::to_string(totalTubesInput) + " stacks, " + std::to_string(storageTubesInput) +
                    " storage, capacity " + std::to_string(maxCapacityInput) + ") are outside the level's limits (1.." +
                    std::to_string(kMaxLevelTubes) + " stacks, the locker among them; capacity 1.." +
                    std::to_string(kMaxTubeCapacity) + ")";
    engine::Log::Error("Level " + std::to_string(levelTarget) + " was not written: " + refused.error);
    return refused;
  }
  return Write(BuildSpecialLevel(
      totalTubesInput, storageTubesInput, maxCapacityInput, storageCapacityInput, lockerCapacityInput));
}

TestLevelGenerator::Written TestLevelGenerator::GenerateLegacyLevel() { return Write(BuildLegacyLevel()); }
