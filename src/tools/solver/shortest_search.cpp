#include <algorithm>
#include <limits>

#include "tools/solver/search_context.h"

namespace solver {
namespace {

constexpr int kFound = -1;
constexpr int kFull = -2;
constexpr int kPaused = -3;
constexpr int kUnbounded = std::numeric_limits<int>::max() / 2;

}  // namespace

ShortestSearch::ShortestSearch(SearchContext& ctx, const SolverState& start) : ctx_(ctx) {
  states_.assign(1, start);
  keys_.assign(1, BoardKey(ctx.board, start));
}

SliceEnd ShortestSearch::Run(uint64_t expansions) {
  if (!solution_.empty()) return SliceEnd::Solved;
  stopAt_ = ctx_.expanded + expansions;
  bool fresh = false;
  TranspositionTable::Entry* root = ctx_.table.FindOrAdd(keys_[0], 0, &fresh);
  if (!root) return SliceEnd::Full;
  if (fresh) root->bound = Bound(ctx_.board, states_[0]);
  // A pass that was paused starts again; what it learnt stays in the table, so the
  // repeated part goes quickly.
  limit_ = std::max(limit_, root->bound);
  while (limit_ < upperBound_ && limit_ < kDeadEnd) {
    ctx_.table.Find(keys_[0])->onPath = 1;
    const int r = Pass(0, limit_);
    ctx_.table.Find(keys_[0])->onPath = 0;
    if (r == kFull) return SliceEnd::Full;
    if (r == kPaused) return SliceEnd::Paused;
    if (r == kFound) return SliceEnd::Solved;
    limit_ = r;
  }
  return SliceEnd::Exhausted;
}

int ShortestSearch::Pass(int depth, int limit) {
  if (ctx_.expanded >= stopAt_) return kPaused;
  ++ctx_.expanded;
  if (size_t(depth + 1) >= states_.size()) {
    states_.resize(size_t(depth + 2));
    keys_.resize(size_t(depth + 2));
    children_.resize(size_t(depth + 2));
    path_.resize(size_t(depth + 2));
  }
  std::vector<Child>& children = children_[size_t(depth)];
  children.clear();
  ctx_.moves.Generate(states_[size_t(depth)], &moves_);
  ctx_.bounds.Reset(ctx_.board, states_[size_t(depth)]);
  int next = kUnbounded;
  for (SolverMove m : moves_) {
    SolverState& child = states_[size_t(depth + 1)];
    child = states_[size_t(depth)];
    const MoveOutcome done = PlayMove(ctx_.rules, child, m);
    if (done.changed == 0) continue;
    if (done.won) {
      path_[size_t(depth)] = m;
      solution_.assign(path_.begin(), path_.begin() + depth + 1);
      return kFound;
    }
    const int bound = AtLeastOne(ctx_.bounds.AfterMove(ctx_.board, states_[size_t(depth)], child, done.changed, m));
    if (bound >= kDeadEnd) continue;
    // Beyond the limit on its own bound: not worth a look in the table. The table might
    // know a higher bound, but the limit of the next pass only needs a lower one.
    if (depth + 1 + bound > limit) {
      next = std::min(next, depth + 1 + bound);
      continue;
    }
    const StateKey key = UpdatedKey(ctx_.board, keys_[size_t(depth)], states_[size_t(depth)], child, done.changed);
    if (key == keys_[size_t(depth)]) continue;
    bool fresh = false;
    TranspositionTable::Entry* e = ctx_.table.FindOrAdd(key, bound, &fresh);
    if (!e) return kFull;
    if (e->bound >= kDeadEnd) continue;
    children.push_back({m, key, depth + 1 + e->bound});
  }
  std::stable_sort(children.begin(), children.end(), [](const Child& x, const Child& y) {
    if (x.total != y.total) return x.total < y.total;
    return x.move.blocks > y.move.blocks;
  });
  for (const Child& ch : children) {
    TranspositionTable::Entry* e = ctx_.table.Find(ch.key);
    const int total = depth + 1 + e->bound;
    if (total > limit) {
      next = std::min(next, total);
      continue;
    }
    // Back onto the path: never part of a shortest solution. Counted as just beyond the
    // limit, so that what the states in between learn stays a true lower bound.
    if (e->onPath) {
      next = std::min(next, limit + 1);
      continue;
    }
    e->onPath = 1;
    states_[size_t(depth + 1)] = states_[size_t(depth)];
    path_[size_t(depth)] = ch.move;
    PlayMove(ctx_.rules, states_[size_t(depth + 1)], path_[size_t(depth)]);
    keys_[size_t(depth + 1)] = ch.key;
    const int r = Pass(depth + 1, limit);
    if (r == kFound || r == kFull) return r;
    e = ctx_.table.Find(ch.key);
    e->onPath = 0;
    if (r == kPaused) return r;  // the subtree is unfinished: it taught nothing
    e->bound = std::max(e->bound, r - (depth + 1));
    next = std::min(next, r);
  }
  return next;
}

}  // namespace solver
