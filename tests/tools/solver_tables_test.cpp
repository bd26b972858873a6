// The searches' tables past the size where they move onto huge pages (2 MiB, 131,072
// entries of 16 bytes): every key kept through each doubling, none made up.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "tools/solver/shared_key_set.h"
#include "tools/solver/transposition_table.h"

namespace solver_test {
namespace {

std::vector<solver::StateKey> RandomKeys(size_t n, uint32_t seed) {
  std::mt19937_64 rng(seed);
  std::vector<solver::StateKey> keys(n);
  for (solver::StateKey& k : keys) k = {rng(), rng()};
  return keys;
}

constexpr size_t kKeys = 300'000;  // the table doubles from 1,024 slots to 1,048,576 (16 MiB)

TEST(SolverTables, TranspositionTableKeepsEveryStateAsItGrows) {
  const std::vector<solver::StateKey> keys = RandomKeys(2 * kKeys, 7);
  solver::TranspositionTable table(kKeys);
  for (size_t i = 0; i < kKeys; ++i) {
    bool fresh = false;
    solver::TranspositionTable::Entry* e = table.FindOrAdd(keys[i], int(i % 1000), &fresh);
    ASSERT_NE(e, nullptr) << i;
    ASSERT_TRUE(fresh) << i;
    e->onPath = uint8_t(i % 2);
  }
  EXPECT_EQ(table.Size(), kKeys);
  for (size_t i = 0; i < kKeys; ++i) {
    const solver::TranspositionTable::Entry* e = table.Find(keys[i]);
    ASSERT_NE(e, nullptr) << i;
    EXPECT_EQ(e->bound, int(i % 1000)) << i;
    EXPECT_EQ(e->onPath, i % 2) << i;
  }
  for (size_t i = kKeys; i < 2 * kKeys; ++i) ASSERT_EQ(table.Find(keys[i]), nullptr) << i;
  // At the cap it refuses a new state and still finds the old ones.
  bool fresh = true;
  EXPECT_EQ(table.FindOrAdd(keys[kKeys], 0, &fresh), nullptr);
  EXPECT_TRUE(table.Full());
  EXPECT_NE(table.FindOrAdd(keys[0], 0, &fresh), nullptr);
  EXPECT_FALSE(fresh);
}

TEST(SolverTables, SharedKeySetKeepsEveryKeyAsItGrows) {
  const std::vector<solver::StateKey> keys = RandomKeys(kKeys, 11);
  solver::SharedKeySet set(1024, 1);
  size_t added = 0;
  // As a thread of the proof does: tell the keys added every kUntold, grow when crowded.
  for (const solver::StateKey& k : keys) {
    if (set.Crowded()) set.Grow();
    ASSERT_TRUE(set.Add(k));
    if (++added == solver::SharedKeySet::kUntold) {
      set.Added(added);
      added = 0;
    }
  }
  set.Added(added);
  for (const solver::StateKey& k : keys) ASSERT_FALSE(set.Add(k)) << "a key kept was lost while the set grew";
  EXPECT_EQ(set.Size(), kKeys);
}

}  // namespace
}  // namespace solver_test
