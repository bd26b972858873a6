#pragma once
// What the two searches share: the rules, the moves, the table of states met and the
// counter that makes up the reported effort. Internal to the solver.
//
// Both searches run in slices of a given number of expansions and pick up where they
// stopped, so the solver can take turns between them (solver.cpp).
#include <bit>
#include <deque>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "tools/solver/lower_bound.h"
#include "tools/solver/move_generator.h"
#include "tools/solver/solver.h"
#include "tools/solver/state_key.h"
#include "tools/solver/transposition_table.h"

namespace solver {

struct SearchContext {
  const SolverBoard& board;
  Rules rules;
  MoveGenerator moves;
  TranspositionTable table;
  uint64_t expanded = 0;
  bool lookAhead = true;
  size_t maxStates = 0;

  SearchContext(const SolverBoard& b, const SolveOptions& options)
      : board(b),
        rules(b),
        moves(rules, options.keys),
        table(options.maxStates),
        lookAhead(options.lookAhead),
        maxStates(options.maxStates) {}
};

// Every state needs a move to be won: the game only tests for a win after one.
inline int Bound(const SolverBoard& board, const SolverState& s) { return std::max(1, LowerBound(board, s)); }
inline int AtLeastOne(int bound) { return std::max(1, bound); }

// A stable sort for the few children of one state, without the allocation of stable_sort.
template <class T, class Less>
void SortFew(std::vector<T>& items, Less less) {
  for (size_t i = 1; i < items.size(); ++i)
    for (size_t j = i; j > 0 && less(items[j], items[j - 1]); --j) std::swap(items[j], items[j - 1]);
}

// Puts back the stacks a move changed in a copy of `from`, when leaving the scope: cheaper
// than copying every stack for each move tried.
struct RestoreOnExit {
  SolverState& state;
  const SolverState& from;
  uint64_t changed;
  ~RestoreOnExit() {
    for (uint64_t left = changed; left; left &= left - 1) {
      const size_t i = size_t(std::countr_zero(left));
      state.cells[i] = from.cells[i];
    }
  }
};

enum class SliceEnd {
  Paused,      // the slice's expansions are spent; call again to go on
  Solved,      // Solution() wins
  Exhausted,   // nothing more to find (see each search)
  Full,        // the table is full
};

// Depth first, the moves with the lowest bound first, never entering a state twice: it
// finds a solution, or, having entered every reachable state, proves there is none.
// Solutions tend to be long. The path is an explicit stack: it can run thousands deep.
class DiveSearch {
 public:
  DiveSearch(SearchContext& ctx, const SolverState& start);
  SliceEnd Run(uint64_t expansions);
  std::vector<SolverMove> Solution() const;
  // States entered or met and waiting to be entered.
  size_t Met() const { return met_; }
  // Calls f(state, key) for every state met and not yet entered.
  template <class F>
  void ForEachWaiting(F f) const {
    SolverState s;
    for (int d = 0; d <= depth_; ++d) {
      const Frame& frame = frames_[size_t(d)];
      for (size_t k = frame.next; k < frame.children.size(); ++k) {
        s = frame.state;
        SolverMove m = frame.children[k].move;
        PlayMove(ctx_.rules, s, m);
        f(s, frame.children[k].key);
      }
    }
  }

 private:
  struct Child {
    SolverMove move;
    StateKey key;
    int bound = 0;
    int rank = 0;
  };
  struct Frame {
    SolverState state;
    StateKey key;
    SolverMove via;
    BoundParts bounds;  // of `state`, carried from the parent's
    std::vector<Child> children;
    size_t next = 0;
  };
  enum class Expansion { Open, Won, Full };
  Expansion Expand(Frame& f);

  SearchContext& ctx_;
  std::vector<Frame> frames_;
  int depth_ = 0;
  size_t met_ = 0;
  bool started_ = false;
  bool won_ = false;
  std::vector<SolverMove> moves_;
  SolverState scratch_;
  std::vector<SolverMove> probe_;
  PlainMoveCounter counter_;
  StackKeyCache stackKeys_;  // of the board being expanded
  SolverMove winning_;
};

// The proof that a board has no solution on threads of its own, alongside the two searches
// above, for boards that take them many states: the deepening search and the dive go on
// exactly as they would without it (so what they find does not depend on it), and when the
// threads have entered every reachable state without a win, the board has no solution. It
// takes over what the dive has met: the states the dive has entered are not entered again,
// and those it has met and not entered make the first level.
//
// The threads enter the states with nothing but the rules and the keys: no bound, no order
// among the moves, a state entered at the least cost it can have. They enter them a level at
// a time: every state of a level before any of the next. What a level brings is the same
// whoever enters what, so the outcome does not depend on the timing: a win met in a level is
// a win; the state limit reached in a level counts only once the level is done and none of
// its moves won.
//
// The threads leave out only what cannot hide a win:
// - a move after which the board is the board before up to interchangeable stacks (a whole
//   stack of one colour poured into an empty stack like it): it leads nowhere new;
// - on boards with special stacks, a board on which one stack can never be complete again
//   (StackHopeless, the part of the bound that says kDeadEnd): no move makes such a stack
//   complete again, and the win needs them all.
class ProofSearch {
 public:
  enum class Outcome {
    Running,
    NoWin,   // every reachable state entered: no solution
    Won,     // a win was met (the dive or the deepening search gives the moves)
    Full,    // the state limit
  };

  ProofSearch(const SearchContext& ctx, const DiveSearch& dive, int threads);
  // Stops the threads (within a few hundred states each) and waits for them.
  ~ProofSearch();
  Outcome Poll() const { return outcome_.load(); }
  // Waits for the outcome; Running when `stop` is set first.
  Outcome Wait(const std::atomic<bool>* stop);
  uint64_t Expanded() const;
  size_t States() const;

 private:
  struct Spread;
  void Coordinate();

  std::unique_ptr<Spread> spread_;
  std::atomic<Outcome> outcome_{Outcome::Running};
  std::atomic<bool> cancel_{false};
  std::thread coordinator_;
};

// True when a stack the move changed can never be complete again (StackHopeless).
bool HopelessAfter(const SolverBoard& board, const SolverState& s, uint64_t changed);

// Iterative deepening A*: each pass follows every path whose moves so far plus the bound
// ahead stay within the pass's limit, and a pass that fails raises the limit to the
// smallest total it saw beyond it; the first solution found is a shortest one. The table
// keeps per state the best bound learnt, which settles the many orders in which the same
// moves can be played. It never proves there is no solution: Exhausted means no solution
// shorter than `upperBound` exists. The path is an explicit stack, so a pass paused at
// the end of a slice goes on exactly where it stopped.
class ShortestSearch {
 public:
  ShortestSearch(SearchContext& ctx, const SolverState& start);
  void SetUpperBound(int moves) { upperBound_ = moves; }
  // The limit of the pass under way or next.
  int Limit() const { return limit_; }
  SliceEnd Run(uint64_t expansions);
  const std::vector<SolverMove>& Solution() const { return solution_; }

 private:
  struct Child {
    SolverMove move;
    StateKey key;
    int total = 0;  // moves so far + bound ahead
    // Among moves of one total, tried first (lowest): moves after which more moves are
    // open (SolveOptions::lookAhead), then moves that carry the whole run, then moves that
    // empty their stack, then moves onto blocks. In the last pass, the one that finds a
    // solution, the order decides how soon; boards with little room hide their solutions
    // behind moves that shut the board (on one built-in board, going by room alone visits
    // eight times the states).
    int rank = 0;
  };
  struct Level {
    std::vector<Child> children;  // within the limit, best first
    size_t next = 0;
    int beyond = 0;  // the smallest total beyond the limit met below this state
    BoundParts bounds;  // of this level's state
  };
  enum class Expansion { Open, Won, Full };
  Expansion Expand(int depth);
  bool StartPass();
  void TakeTheOtherOrder();
  void RankByMovesLeftOpen(int depth);

  // Within a pass, the two orders of moves of one total (see Child::rank) take turns of
  // growing length, the pass starting again with the other at each turn: of boards with
  // little room some find their solutions behind moves that leave many moves open and some
  // behind moves that leave few, and a pass in the wrong order can take ten times as long.
  static constexpr uint64_t kFirstTurn = 1024;
  bool fewerOpenFirst_ = false;
  uint64_t turn_ = kFirstTurn;
  uint64_t turnEnd_ = 0;

  SearchContext& ctx_;
  std::vector<SolverState> states_;
  std::vector<StateKey> keys_;
  std::vector<Level> levels_;
  std::vector<SolverMove> path_;
  std::vector<SolverMove> moves_;
  std::vector<SolverMove> probe_;
  PlainMoveCounter counter_;
  StackKeyCache stackKeys_;  // of the board being expanded
  std::vector<SolverMove> solution_;
  int depth_ = -1;  // -1: no pass under way
  int limit_ = 0;
  int upperBound_ = 1 << 30;
};

}  // namespace solver
