#pragma once
// Helpers shared by the solver tests: boards written as compact text, random small
// boards of every stack kind, and an exhaustive breadth-first search that knows nothing of
// the solver's shortcuts (no bound, no symmetry, no pruning), to check it against.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <unordered_set>
#include <vector>

#include "board/level/level_data.h"
#include "board/model/model_fixture.h"
#include "tools/solver/solver.h"

namespace solver_test {

using model_test::Level;
using model_test::StackText;

inline solver::SolverBoard Board(const LevelData& level, const solver::BoardSetup& setup = {}) {
  std::string why;
  auto board = solver::SolverBoard::Build(level, setup, &why);
  EXPECT_TRUE(board) << why;
  return board ? *board : solver::SolverBoard{};
}

// The standard board: `colors` colours of four blocks shuffled into full stacks of four,
// and two empty stacks.
inline LevelData StandardBoard(int colors, uint32_t seed) {
  std::vector<int> ids;
  for (int c = 0; c < colors; ++c)
    for (int k = 0; k < 4; ++k) ids.push_back(c);
  std::mt19937 rng(seed);
  std::shuffle(ids.begin(), ids.end(), rng);
  std::vector<StackText> stacks;
  for (int t = 0; t < colors; ++t) stacks.push_back({0, 4, {{ids.begin() + 4 * t, ids.begin() + 4 * t + 4}}});
  stacks.push_back({});
  stacks.push_back({});
  return Level(stacks);
}

// A small board of random stacks of every kind, colours and layers: most are not
// solvable, which is as useful to check as the ones that are.
inline LevelData RandomSmallBoard(uint32_t seed) {
  std::mt19937 rng(seed);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const int colors = pick(2, 4);
  const int stackCount = pick(3, 6);
  const int capacity = pick(2, 4);
  std::vector<int> pool;
  for (int c = 0; c < colors; ++c)
    for (int k = 0; k < capacity; ++k) pool.push_back(c);
  std::shuffle(pool.begin(), pool.end(), rng);
  std::vector<StackText> stacks(static_cast<size_t>(stackCount));
  for (auto& s : stacks) {
    s.capacity = pick(0, 5) == 0 ? pick(1, 4) : capacity;
    s.kind = pick(0, 2) == 0 ? pick(1, 10) : 0;
    s.layers.assign(size_t(pick(0, 4) == 0 ? 2 : 1), {});
    if (s.kind == 4 || s.kind == 7 || s.kind == 8) {
      s.allowed = std::to_string(pick(0, colors - 1));
      if (s.layers.size() > 1) s.allowed += pick(0, 1) ? ",-1" : "," + std::to_string(pick(0, colors - 1));
    }
    if (s.kind == 9) s.curtain = pick(0, colors - 1);
    s.leaves = pick(0, 7) == 0;
  }
  // Deal the blocks out, a few at a time, into random layers with room.
  for (int id : pool) {
    for (int tries = 0; tries < 8; ++tries) {
      auto& s = stacks[size_t(pick(0, stackCount - 1))];
      auto& layer = s.layers[size_t(pick(0, int(s.layers.size()) - 1))];
      if (int(layer.size()) < s.capacity) {
        layer.push_back(id);
        break;
      }
    }
  }
  // Room to play: an empty stack now and then.
  if (pick(0, 1)) stacks.push_back({0, capacity, {{}}});
  return Level(stacks);
}

// RandomSmallBoard with one of its stacks repeated, later layers, required colours,
// curtain and leaves included: stacks alike from the start, which the solver may treat as
// interchangeable while they stay alike. Half of the copies differ in one thing that only
// shows later (a later layer, the required colours, the curtain's colour), which must keep
// them apart.
inline LevelData RandomBoardWithTwins(uint32_t seed) {
  LevelData level = RandomSmallBoard(seed);
  std::mt19937 rng(seed * 7919u);
  TubeData copy = level.tubes[rng() % level.tubes.size()];
  switch (rng() % 6) {
    case 0:
      if (copy.layers.size() > 1) {
        auto& later = copy.layers.back().ballIds;
        if (later.empty()) later.push_back(0); else later.pop_back();
      }
      break;
    case 1:
      if (copy.allowedData) copy.allowedData = *copy.allowedData == "0" ? "1" : "0";
      break;
    case 2: copy.allowedBallId = copy.allowedBallId == 0 ? 1 : 0; break;
    default: break;
  }
  level.tubes.insert(level.tubes.begin() + std::ptrdiff_t(rng() % (level.tubes.size() + 1)), copy);
  return level;
}

struct CellsHash {
  size_t operator()(const solver::SolverState& s) const {
    uint64_t h = 1469598103934665603ull;
    for (const auto& c : s.cells) {
      h = (h ^ c.slots) * 1099511628211ull;
      h = (h ^ (uint64_t(c.count) | uint64_t(c.layer) << 8 | uint64_t(c.locks) << 16 | uint64_t(c.flags) << 24)) *
          1099511628211ull;
    }
    return size_t(h);
  }
};

// Fewest moves to a win by plain breadth-first search over every pair of taps (and key
// uses while `keys` last); -1 when no move sequence wins, nothing when there are more
// than `limit` states.
inline std::optional<int> BruteForceShortest(const solver::SolverBoard& board, int keys, size_t limit = 200000) {
  const solver::Rules rules(board);
  const solver::SolverState start = solver::SolverState::Initial(board);
  const int locksAtStart = rules.LocksLeft(start);
  std::unordered_set<solver::SolverState, CellsHash> seen{start};
  std::vector<solver::SolverState> frontier{start};
  for (int depth = 0; !frontier.empty(); ++depth) {
    std::vector<solver::SolverState> next;
    for (const solver::SolverState& s : frontier) {
      auto visit = [&](solver::SolverState child, bool won) -> bool {
        if (won) return true;
        if (seen.insert(child).second) next.push_back(std::move(child));
        return false;
      };
      for (int from = 0; from < board.StackCount(); ++from)
        for (int to = 0; to < board.StackCount(); ++to) {
          solver::SolverState child = s;
          const solver::MoveOutcome out = rules.Apply(child, from, to);
          if (out.blocks > 0 && visit(std::move(child), out.won)) return depth + 1;
        }
      if (locksAtStart - rules.LocksLeft(s) < keys) {
        solver::SolverState child = s;
        if (rules.UseKey(child) >= 0) visit(std::move(child), false);
      }
      if (seen.size() > limit) return std::nullopt;
    }
    frontier.swap(next);
  }
  return -1;
}

// How many boards can be reached from the start when boards that differ only by the order
// of their stacks count as one (every stack plays by the same rules, so order cannot
// matter), and whether one of them is won. Nothing when there are more than `limit`.
struct SetCount {
  size_t boards = 0;
  bool winnable = false;
};
inline std::optional<SetCount> ReachableAsSets(const solver::SolverBoard& board, size_t limit) {
  const solver::Rules rules(board);
  auto canonical = [](solver::SolverState s) {
    std::sort(s.cells.begin(), s.cells.end(), [](const solver::StackCell& x, const solver::StackCell& y) {
      return std::tie(x.count, x.slots) < std::tie(y.count, y.slots);
    });
    return s;
  };
  const solver::SolverState start = solver::SolverState::Initial(board);
  std::unordered_set<solver::SolverState, CellsHash> seen{canonical(start)};
  std::vector<solver::SolverState> open{start};
  SetCount count;
  while (!open.empty()) {
    const solver::SolverState s = std::move(open.back());
    open.pop_back();
    for (int from = 0; from < board.StackCount(); ++from)
      for (int to = 0; to < board.StackCount(); ++to) {
        solver::SolverState child = s;
        const solver::MoveOutcome out = rules.Apply(child, from, to);
        if (out.blocks == 0) continue;
        count.winnable |= out.won;
        if (seen.insert(canonical(child)).second) open.push_back(std::move(child));
      }
    if (seen.size() > limit) return std::nullopt;
  }
  count.boards = seen.size();
  return count;
}

}  // namespace solver_test
