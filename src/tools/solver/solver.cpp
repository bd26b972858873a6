#include "tools/solver/solver.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include "tools/solver/packed_layer.h"
#include "tools/solver/search_context.h"

namespace solver {

const char* SolveStatusName(SolveStatus status) {
  switch (status) {
    case SolveStatus::Solved: return "solved";
    case SolveStatus::NoSolution: return "no solution";
    case SolveStatus::GaveUp: return "gave up";
  }
  return "unknown";
}

namespace {

// The two searches take turns with growing slices: the deepening search usually finds a
// shortest solution quickly, while the dive is what proves a board hopeless (and, now and
// then, the first to find any solution). They get equal slices, so either finishes within
// about three times what it would have cost alone: a proof of none, which must enter every
// reachable board, costs no more than a solution.
constexpr uint64_t kFirstSlice = 1024;
// Shortest solutions mostly lie within two moves of the starting board's bound, and a board
// whose deepening search has not found one by then is likelier to have none: until then
// the dive gets half slices.
constexpr int kCloseToBound = 2;
// With a way to stop, slices stop growing here, so a request to stop is seen every few
// milliseconds.
constexpr uint64_t kLastSlice = uint64_t(1) << 14;
// A board that has taken the two searches SolveOptions::proofAfter states without a solution
// may well have none: the proof on threads of its own starts then (with proofThreads above
// 0), and ends the search as soon as it has entered every state without a win. The two
// searches go on meanwhile as they would without it, so a solution found does not depend on
// it; their slices are then short, so that the proof's end is seen within a few
// milliseconds.
constexpr uint64_t kProofSlice = 2048;

struct Turns {
  SearchContext& ctx;
  const SolveOptions& options;
  DiveSearch dive;
  ShortestSearch deep;
  bool diveSolved = false;
  std::unique_ptr<ProofSearch> proof;

  Turns(SearchContext& c, const SolveOptions& o, const SolverState& start) : ctx(c), options(o), dive(c, start), deep(c, start) {}

  // Dive solutions can be long; without a request for the shortest, the deepening search
  // still gets a few times the work done so far to find one, and the dive's stands if not.
  void ShortenForAWhile(SolveResult& result) {
    const SliceEnd d = deep.Run(4 * ctx.expanded);
    if (d == SliceEnd::Solved) result.moves = deep.Solution();
    result.shortest = d == SliceEnd::Solved || d == SliceEnd::Exhausted;
  }

  uint64_t NextSlice(uint64_t slice) const {
    if (proof) return kProofSlice;
    return options.stop ? std::min(2 * slice, kLastSlice) : 2 * slice;
  }
  bool Stopped() const { return options.stop && options.stop->load(std::memory_order_relaxed); }

  // The proof's threads have entered every state without a win.
  bool ProvenHopeless() const { return proof && proof->Poll() == ProofSearch::Outcome::NoWin; }
  // The table is full: the proof, if under way, still settles whether there is no solution.
  void AtTheLimit(SolveResult& result) {
    if (proof && proof->Wait(options.stop) == ProofSearch::Outcome::NoWin) result.status = SolveStatus::NoSolution;
  }
  void MaybeStartProof() {
    if (!proof && !diveSolved && options.proofThreads > 0 && ctx.expanded >= options.proofAfter)
      proof = std::make_unique<ProofSearch>(ctx, dive, options.proofThreads);
  }

  void Run(SolveResult& result) {
    const int closeToBound = result.lowerBound + kCloseToBound;
    for (uint64_t slice = kFirstSlice;; slice = NextSlice(slice)) {
      if (Stopped()) return;
      if (ProvenHopeless()) {
        result.status = SolveStatus::NoSolution;
        return;
      }
      const SliceEnd d = deep.Run(diveSolved && !options.stop ? ~uint64_t(0) / 2 : slice);
      if (d == SliceEnd::Solved) {
        result.status = SolveStatus::Solved;
        result.moves = deep.Solution();
        result.shortest = true;
        return;
      }
      if (d == SliceEnd::Full) {
        if (!diveSolved) AtTheLimit(result);
        return;
      }
      if (d == SliceEnd::Exhausted) {
        // Without a known solution: no move sequence has a finite bound, so none wins.
        result.status = diveSolved ? SolveStatus::Solved : SolveStatus::NoSolution;
        result.shortest = diveSolved;
        return;
      }
      if (diveSolved) continue;
      const SliceEnd v = dive.Run(deep.Limit() <= closeToBound ? slice / 2 : slice);
      if (v == SliceEnd::Full) {
        AtTheLimit(result);
        return;
      }
      if (v == SliceEnd::Exhausted) {
        result.status = SolveStatus::NoSolution;
        return;
      }
      if (v == SliceEnd::Paused) MaybeStartProof();
      if (v == SliceEnd::Solved) {
        result.status = SolveStatus::Solved;
        result.moves = dive.Solution();
        diveSolved = true;
        proof.reset();  // a solution: nothing left for it to prove
        deep.SetUpperBound(int(result.moves.size()));
        if (!options.shortest) {
          ShortenForAWhile(result);
          return;
        }
      }
    }
  }
};

}  // namespace

SolveResult Solve(const SolverBoard& board, const SolveOptions& options) {
  return SolveFrom(board, SolverState::Initial(board), options);
}

bool CoversOutOfTurn(const SolverState& s) {
  for (const StackCell& c : s.cells)
    for (int j = 0; c.covered && j + 1 < c.count; ++j)
      if (c.Covered(j) && !c.Covered(j + 1) && packed::At(c.slots, j) == packed::At(c.slots, j + 1)) return true;
  return false;
}

SolveResult SolveFrom(const SolverBoard& board, const SolverState& start, const SolveOptions& options) {
  if (!board.coversMatter && CoversOutOfTurn(start)) {
    // A copy that keys the covers too and asks the rules for every pick-up (the shortcuts
    // for boards of plain stacks read a stack's top run off its blocks alone).
    SolverBoard keyed = board;
    keyed.coversMatter = true;
    keyed.allPlain = false;
    return SolveFrom(keyed, start, options);
  }
  const auto started = std::chrono::steady_clock::now();
  SearchContext ctx(board, options);
  SolveResult result;
  result.lowerBound = LowerBound(board, start);
  Turns turns(ctx, options, start);
  turns.Run(result);
  if (result.status == SolveStatus::GaveUp) result.moves.clear();
  for (const SolverMove& m : result.moves) result.keysUsed += m.IsKey() ? 1 : 0;
  result.expanded = ctx.expanded;
  result.distinctStates = ctx.table.Size();
  if (turns.proof) {
    result.expanded += turns.proof->Expanded();
    result.distinctStates = std::max<uint64_t>(result.distinctStates, turns.proof->States());
  }
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return result;
}

bool ReplayWins(const SolverBoard& board, const std::vector<SolverMove>& moves, std::string* why) {
  auto fail = [&](const std::string& reason) {
    if (why) *why = reason;
    return false;
  };
  const Rules rules(board);
  SolverState s = SolverState::Initial(board);
  for (size_t i = 0; i < moves.size(); ++i) {
    const SolverMove& m = moves[i];
    const std::string step = "move " + std::to_string(i + 1) + ": ";
    bool won = false;
    if (m.IsKey()) {
      if (rules.UseKey(s) < 0) return fail(step + "no lock left to open");
    } else {
      if (m.from >= board.StackCount() || m.to < 0 || m.to >= board.StackCount())
        return fail(step + "no such stack");
      const MoveOutcome out = rules.Apply(s, m.from, m.to);
      if (out.blocks == 0) return fail(step + "the taps move nothing");
      if (m.blocks != 0 && out.blocks != m.blocks) return fail(step + "moves a different number of blocks");
      won = out.won;
    }
    if (won != (i + 1 == moves.size())) return fail(step + (won ? "wins before the end" : "the last move does not win"));
  }
  if (moves.empty()) return fail("no moves");
  return true;
}

}  // namespace solver
