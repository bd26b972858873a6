#include <algorithm>
#include <limits>

#include "tools/solver/packed_layer.h"
#include "tools/solver/search_context.h"

namespace solver {
namespace {

constexpr int kUnbounded = std::numeric_limits<int>::max() / 2;

}  // namespace

ShortestSearch::ShortestSearch(SearchContext& ctx, const SolverState& start) : ctx_(ctx) {
  states_.assign(1, start);
  keys_.assign(1, BoardKey(ctx.board, start));
}

bool ShortestSearch::StartPass() {
  bool fresh = false;
  TranspositionTable::Entry* root = ctx_.table.FindOrAdd(keys_[0], 0, &fresh);
  if (!root) return false;
  if (fresh) root->Raise(Bound(ctx_.board, states_[0]));
  limit_ = std::max(limit_, int(root->bound));
  root->onPath = 1;
  depth_ = 0;
  turnEnd_ = ctx_.expanded + turn_;
  return true;
}

// Leaves the pass and starts it again at the same limit, with the moves of one total in the
// other order. What the pass has finished is kept: every state it left has its bound raised
// beyond the limit, so the new start passes over it at once and only the states on the way
// down are expanded again.
void ShortestSearch::TakeTheOtherOrder() {
  for (int d = 0; d <= depth_; ++d) ctx_.table.Find(keys_[size_t(d)])->onPath = 0;
  depth_ = -1;
  fewerOpenFirst_ = !fewerOpenFirst_;
  if (!fewerOpenFirst_) turn_ *= 2;
}

SliceEnd ShortestSearch::Run(uint64_t expansions) {
  if (!solution_.empty()) return SliceEnd::Solved;
  const uint64_t stopAt = ctx_.expanded + expansions;
  while (true) {
    if (depth_ < 0) {
      if (!StartPass()) return SliceEnd::Full;
      if (limit_ >= upperBound_ || limit_ >= kDeadEnd) {
        ctx_.table.Find(keys_[0])->onPath = 0;
        depth_ = -1;
        return SliceEnd::Exhausted;
      }
      levels_.resize(std::max<size_t>(levels_.size(), 1));
      levels_[0].bounds.Reset(ctx_.board, states_[0]);
      const Expansion e = Expand(0);
      if (e == Expansion::Won) return SliceEnd::Solved;
      if (e == Expansion::Full) return SliceEnd::Full;
    }
    if (ctx_.expanded >= stopAt) return SliceEnd::Paused;
    if (ctx_.expanded >= turnEnd_) {
      TakeTheOtherOrder();
      continue;
    }
    Level& level = levels_[size_t(depth_)];
    if (level.next == level.children.size()) {
      // Done with this state: what its moves reached beyond the limit bounds it from below.
      const int reached = level.beyond;
      TranspositionTable::Entry* e = ctx_.table.Find(keys_[size_t(depth_)]);
      e->onPath = 0;
      if (depth_ == 0) {
        depth_ = -1;
        limit_ = reached;  // the next pass
        turn_ = kFirstTurn;
        continue;
      }
      e->Raise(reached - depth_);
      --depth_;
      levels_[size_t(depth_)].beyond = std::min(levels_[size_t(depth_)].beyond, reached);
      continue;
    }
    const Child ch = level.children[level.next++];
    if (level.next < level.children.size()) ctx_.table.Prefetch(level.children[level.next].key);
    TranspositionTable::Entry* e = ctx_.table.Find(ch.key);
    const int total = depth_ + 1 + e->bound;
    if (total > limit_) {
      level.beyond = std::min(level.beyond, total);
      continue;
    }
    // Back onto the path: never part of a shortest solution. Counted as just beyond the
    // limit, which stays a true bound as long as no solution fits the limit (and once one
    // does, the search stops there).
    if (e->onPath) {
      level.beyond = std::min(level.beyond, limit_ + 1);
      continue;
    }
    e->onPath = 1;
    states_[size_t(depth_ + 1)] = states_[size_t(depth_)];
    path_[size_t(depth_)] = ch.move;
    const MoveOutcome done = PlayMove(ctx_.rules, states_[size_t(depth_ + 1)], path_[size_t(depth_)]);
    keys_[size_t(depth_ + 1)] = ch.key;
    levels_[size_t(depth_ + 1)].bounds = level.bounds;
    levels_[size_t(depth_ + 1)].bounds.Advance(ctx_.board, states_[size_t(depth_)], states_[size_t(depth_ + 1)],
                                                done.changed, ch.move);
    ++depth_;
    const Expansion x = Expand(depth_);
    if (x == Expansion::Won) return SliceEnd::Solved;
    if (x == Expansion::Full) return SliceEnd::Full;
  }
}

// Moves within the limit that share their total with another are ranked by the moves they
// leave open; children beyond the limit are passed over in this pass whatever their rank,
// and deep in a pass most boards have one move at a time within it, which needs no count.
void ShortestSearch::RankByMovesLeftOpen(int depth) {
  std::vector<Child>& children = levels_[size_t(depth)].children;
  const SolverState& state = states_[size_t(depth)];
  SolverState& child = states_[size_t(depth + 1)];
  bool counting = false;  // counter_ holds this state
  for (Child& c : children) {
    if (c.total > limit_) continue;
    bool shared = false;
    for (const Child& other : children) shared = shared || (&other != &c && other.total == c.total);
    if (!shared) continue;
    SolverMove m = c.move;
    const MoveOutcome done = PlayMove(ctx_.rules, child, m);
    const RestoreOnExit restore{child, state, done.changed};
    if (ctx_.board.allPlain) {
      if (!counting) counter_.Reset(ctx_.board, state);
      counting = true;
      c.rank -= 8 * counter_.CountAfter(ctx_.board, state, child, done.changed);
    } else {
      c.rank -= 8 * ctx_.moves.Count(child, &probe_);
    }
  }
}

ShortestSearch::Expansion ShortestSearch::Expand(int depth) {
  ++ctx_.expanded;
  if (size_t(depth + 1) >= states_.size()) {
    states_.resize(size_t(depth + 2));
    keys_.resize(size_t(depth + 2));
    levels_.resize(size_t(depth + 2));
    path_.resize(size_t(depth + 2));
  }
  Level& level = levels_[size_t(depth)];
  level.children.clear();
  level.next = 0;
  level.beyond = kUnbounded;
  const SolverState& state = states_[size_t(depth)];
  ctx_.moves.Generate(state, &moves_);
  const BoundParts& bounds = level.bounds;
  SolverState& child = states_[size_t(depth + 1)];
  child = state;
  stackKeys_.Reset(state);
  const bool plain = ctx_.board.allPlain;
  for (SolverMove m : moves_) {
    // On plain boards the bound is known before the move is played: most moves of a pass
    // lead beyond its limit, and need not be. (A move that wins leads to a bound of 0.)
    if (plain) {
      const int ahead = bounds.AfterPlainMoveUnplayed(ctx_.board, state, m);
      if (ahead >= kDeadEnd) continue;
      if (depth + 1 + ahead > limit_) {
        level.beyond = std::min(level.beyond, depth + 1 + ahead);
        continue;
      }
    }
    const MoveOutcome done = PlayMove(ctx_.rules, child, m);
    if (done.changed == 0) continue;
    // The child is the state again once the stacks the move changed are put back.
    const RestoreOnExit restore{child, state, done.changed};
    if (done.won) {
      path_[size_t(depth)] = m;
      solution_.assign(path_.begin(), path_.begin() + depth + 1);
      return Expansion::Won;
    }
    const int bound = AtLeastOne(bounds.AfterMove(ctx_.board, state, child, done.changed, m));
    if (bound >= kDeadEnd) continue;
    // Beyond the limit on its own bound: not worth a look in the table. The table might
    // know a higher bound, but the limit of the next pass only needs a lower one.
    if (depth + 1 + bound > limit_) {
      level.beyond = std::min(level.beyond, depth + 1 + bound);
      continue;
    }
    const StateKey key = ChildKey(ctx_.board, keys_[size_t(depth)], stackKeys_, child, done.changed);
    if (key == keys_[size_t(depth)]) continue;
    ctx_.table.Prefetch(key);
    int rank = 0;
    if (!m.IsKey()) {
      const StackCell& source = child.cells[size_t(m.from)];
      const bool partial = source.count > 0 && packed::Top(source.slots, source.count) == m.color;
      const bool emptied = source.count == 0;
      const bool intoEmpty = state.cells[size_t(m.to)].count == 0;
      rank += (partial ? 4 : 0) + (emptied ? 0 : 2) + (intoEmpty ? 1 : 0);
    }
    level.children.push_back({m, key, bound, rank});
  }
  // The table is asked once every child's key is known, so that the slots are on their way
  // to the cache meanwhile; in the order the moves came, as one loop would.
  size_t kept = 0;
  for (Child& c : level.children) {
    bool fresh = false;
    TranspositionTable::Entry* e = ctx_.table.FindOrAdd(c.key, c.total, &fresh);
    if (!e) return Expansion::Full;
    if (e->bound >= kDeadEnd) continue;
    c.total = depth + 1 + e->bound;
    level.children[kept++] = c;
  }
  level.children.resize(kept);
  if (ctx_.lookAhead) RankByMovesLeftOpen(depth);
  SortFew(level.children, [reverse = fewerOpenFirst_](const Child& x, const Child& y) {
    if (x.total != y.total) return x.total < y.total;
    if (x.rank != y.rank) {
      if (reverse && (x.rank >> 3) != (y.rank >> 3)) return (x.rank >> 3) > (y.rank >> 3);
      return x.rank < y.rank;
    }
    return x.move.blocks > y.move.blocks;
  });
  return Expansion::Open;
}

}  // namespace solver
