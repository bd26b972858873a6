/*
 * Searches depth first, trying the most promising child of each state first, so it looks for some
 * win and not a shortest one. frames_ holds the path from the start to the current state at
 * depth_, each frame with its sorted children and the next one to try. Run walks this path in
 * slices, Expand fills a frame, and Solution reads the moves back. The table in ctx_ also carries
 * bounds learnt by the deepening search, which prune here.
 */
#include <algorithm>

#include "tools/solver/search_context.h"

namespace solver {

DiveSearch::DiveSearch(SearchContext& ctx, const SolverState& start) : ctx_(ctx) {
  frames_.resize(1);
  frames_[0].state = start;
  frames_[0].key = BoardKey(ctx.board, start);
  frames_[0].bounds.Reset(ctx.board, start);
}

// After Paused a further call goes on from the same path. The budget is counted on top of the
// shared ctx_.expanded.
SliceEnd DiveSearch::Run(uint64_t expansions) {
  if (won_) return SliceEnd::Solved;
  const uint64_t stopAt = ctx_.expanded + expansions;
  if (!started_) {
    started_ = true;
    bool fresh = false;
    TranspositionTable::Entry* root = ctx_.table.FindOrAdd(frames_[0].key, 0, &fresh);
    if (!root) return SliceEnd::Full;
    if (fresh) root->Raise(Bound(ctx_.board, frames_[0].state));
    root->dived = 1;
    ++met_;
    if (root->bound >= kDeadEnd) {
      // Makes any later call skip the loop and report Exhausted again.
      depth_ = -1;
      return SliceEnd::Exhausted;
    }
    const Expansion e = Expand(frames_[0]);
    if (e != Expansion::Open) return e == Expansion::Won ? SliceEnd::Solved : SliceEnd::Full;
  }
  while (depth_ >= 0) {
    if (ctx_.expanded >= stopAt) return SliceEnd::Paused;
    Frame& f = frames_[size_t(depth_)];
    if (f.next == f.children.size()) {
      --depth_;
      continue;
    }
    const Child ch = f.children[f.next++];
    // Growing frames_ can invalidate `f`, so the child was copied out and the parent is looked up
    // again by depth_.
    if (size_t(depth_ + 1) >= frames_.size()) frames_.emplace_back();
    Frame& next = frames_[size_t(depth_ + 1)];
    next.state = frames_[size_t(depth_)].state;
    next.via = ch.move;
    const MoveOutcome done = PlayMove(ctx_.rules, next.state, next.via);
    next.key = ch.key;
    const Frame& parent = frames_[size_t(depth_)];
    next.bounds = parent.bounds;
    next.bounds.Advance(ctx_.board, parent.state, next.state, done.changed, next.via);
    ++depth_;
    const Expansion e = Expand(next);
    if (e == Expansion::Won) return SliceEnd::Solved;
    if (e == Expansion::Full) return SliceEnd::Full;
  }
  return SliceEnd::Exhausted;
}

std::vector<SolverMove> DiveSearch::Solution() const {
  std::vector<SolverMove> path;
  if (!won_) return path;
  // Frame 0 is the start and has no move. The winning move never got a frame: a win found while
  // expanding depth 3 gives 3 + 1 = 4 moves.
  for (int d = 1; d <= depth_; ++d) path.push_back(frames_[size_t(d)].via);
  path.push_back(winning_);
  return path;
}

DiveSearch::Expansion DiveSearch::Expand(Frame& f) {
  ++ctx_.expanded;
  f.children.clear();
  f.next = 0;
  ctx_.moves.Generate(f.state, &moves_);
  scratch_ = f.state;
  stackKeys_.Reset(f.state);
  for (SolverMove m : moves_) {
    const MoveOutcome done = PlayMove(ctx_.rules, scratch_, m);
    if (done.changed == 0) continue;
    // All moves are tried on the one scratch_, so the changed stacks must go back to f.state
    // before the next.
    const RestoreOnExit restore{scratch_, f.state, done.changed};
    if (done.won) {
      winning_ = m;
      won_ = true;
      return Expansion::Won;
    }
    const StateKey key = ChildKey(ctx_.board, f.key, stackKeys_, scratch_, done.changed);
    bool fresh = false;
    TranspositionTable::Entry* e = ctx_.table.FindOrAdd(key, 0, &fresh);
    if (!e) return Expansion::Full;
    if (e->dived) continue;
    // Marked when met, not when expanded, so no second parent lists the same state.
    e->dived = 1;
    ++met_;
    if (fresh) e->Raise(AtLeastOne(f.bounds.AfterMove(ctx_.board, f.state, scratch_, done.changed, m)));
    // A bound the deepening search learnt counts too: beyond kDeadEnd nothing wins.
    if (e->bound >= kDeadEnd) continue;
    f.children.push_back({m, key, e->bound});
  }
  // Of the moves with the lowest bound, those that leave more moves open first (the
  // others come after them whatever their order).
  if (ctx_.lookAhead) {
    int best = kDeadEnd;
    for (const Child& c : f.children) best = std::min(best, c.bound);
    bool counting = false;  // counter_ holds this state
    for (Child& c : f.children) {
      if (c.bound != best) continue;
      SolverMove m = c.move;
      const MoveOutcome done = PlayMove(ctx_.rules, scratch_, m);
      const RestoreOnExit restore{scratch_, f.state, done.changed};
      if (ctx_.board.allPlain) {
        if (!counting) counter_.Reset(ctx_.board, f.state);
        counting = true;
        // Negated because lower ranks sort first: 7 open moves (-7) come before 3 (-3).
        c.rank = -counter_.CountAfter(ctx_.board, f.state, scratch_, done.changed);
      } else {
        c.rank = -ctx_.moves.Count(scratch_, &probe_);
      }
    }
  }
  SortFew(f.children, [](const Child& x, const Child& y) {
    if (x.bound != y.bound) return x.bound < y.bound;
    if (x.rank != y.rank) return x.rank < y.rank;
    return x.move.blocks > y.move.blocks;
  });
  return Expansion::Open;
}

}  // namespace solver
