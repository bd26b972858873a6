#pragma once
// The position during play is the level and the moves played so far (a replay). This is the
// one place that settles such a position: it plays the moves on the rules, then finds a
// shortest way to finish from there with the Key boosters the player holds, or proves
// there is none. The hint, the dead-end notice and `tindle-tools solve --from` all ask it.
//
// The moves play on the board model's rules, as the board plays them: the Back booster
// takes back the newest move still on the history (blocks and layers go back; opened locks,
// covers taken off, opened curtains and fallen leaves stay), the Hidden booster uncovers.
// The search knows every hidden colour.
#include <atomic>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "board/level/level_data.h"
#include "board/model/move_text.h"
#include "tools/solver/solver.h"

namespace solver {

// A position reached by a replay.
struct ReplayedPosition {
  SolverState state;
  bool won = false;       // the last move won the level
  int pours = 0;          // moves still on the history (what the Back booster could take back)
  int keysUsed = 0;
  // Empty when every move did what it says; else which move (from 1) and why not.
  std::string error;
  int badMove = 0;  // the move's number (from 1) when `error` is set
  bool Ok() const { return error.empty(); }
};

// Plays `moves` from the level's start. A move that does nothing (a pour that moves no
// block, a key with no lock left, an undo with nothing to take back) or any move after the
// win stops it with an error.
ReplayedPosition ReplayPosition(const SolverBoard& board, const std::vector<board::Move>& moves);

// A game of random legal moves (pours, now and then a Back, and a Key while fewer than `keys`
// were used), stopped at `length` moves or just before a win: the positions a player meets,
// for the tests and benchmarks of settling.
std::vector<board::Move> RandomGame(const SolverBoard& board, std::mt19937& rng, int length, int keys = 0);

enum class Verdict {
  Finishable,    // `solution` finishes the level from here (none is shorter when
                 // `search.shortest`)
  Won,           // the replay ends with the level won
  CannotFinish,  // proven: no sequence of moves (with the keys held) wins from here
  Unknown,       // the search hit its limit (or was stopped): nothing is said
  BadReplay,     // the moves do not reproduce a board (`position.error` says why)
};
const char* VerdictName(Verdict verdict);

// The threads a settle's proof may take: half the processor's cores (the game draws on the
// rest), at most eight (the slowest proofs met in play still gain up to there), at least one;
// none in the page. The ways found never depend on it; a dead end whose proof passes the
// searches' state limit is proven with it and left unknown without.
int ProofThreads();

struct SettleOptions {
  int keys = 0;                     // Key boosters the player holds
  bool shortest = true;             // false: any way to finish will do (no hint then)
  size_t maxStates = 1'000'000;     // beyond, the verdict is Unknown
  int proofThreads = ProofThreads();  // SolveOptions::proofThreads
  const std::atomic<bool>* stop = nullptr;
};

struct Settlement {
  Verdict verdict = Verdict::Unknown;
  ReplayedPosition position;
  std::vector<SolverMove> solution;  // Finishable: a shortest way to the win
  SolveResult search;                // the search's figures (when one ran)
};

Settlement Settle(const SolverBoard& board, const std::vector<board::Move>& moves, const SettleOptions& options);

// The first move of a shortest way to finish (Finishable only) in the move text form.
std::optional<board::Move> HintOf(const Settlement& settled);

// For a position that cannot be finished: how many moves the Back booster must take back
// (newest first) to reach the nearest position that can. Nothing when none of them can be
// finished or the searches hit their limit.
std::optional<int> RewindDepth(const SolverBoard& board, const std::vector<board::Move>& moves, const SettleOptions& options);

// A solution in the move text form (a key use is "key").
std::vector<board::Move> ToMoves(const std::vector<SolverMove>& moves);

// The board a level file gives, laid out as the game lays it out for `levelNumber` (from 1)
// when the layout matters (leaves); nothing (and why) when the solver cannot take it.
std::optional<SolverBoard> BoardOfLevel(const LevelData& level, int levelNumber, std::string* why);

// A replay file read against the position it should reach: the moves, or an error naming
// the line (a line that is not a move, or a move that does nothing on this board).
struct ReplayFile {
  std::vector<board::Move> moves;
  std::vector<int> lines;  // the line of each move
  std::string error;
  bool Ok() const { return error.empty(); }
};
ReplayFile ReadReplayText(std::string_view text);
// Checks the replay on the board; the error names the line of the first move that does not
// play. Returns the position reached.
ReplayedPosition CheckReplay(const SolverBoard& board, ReplayFile& replay);

}  // namespace solver
