/*
 * Decides whether a level can be won, words the outcome for the screen and runs the work on a
 * thread. ProveLevel checks the level data, builds the board, turns away one that is already won
 * and then lets the solver search; a solvable level is also rated by DifficultyClass. ProofRunner
 * shares an atomic flag with its worker, and raising it both asks the search to end and holds back
 * the callback.
 */
#include "screens/studio/studio_proof.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "board/model/board_check.h"
#include "board/model/rules.h"
#include "board/level/best_moves.h"
#include "tools/solver/position_settle.h"
#include "tools/validate/difficulty_checks.h"

namespace studio {
namespace {

std::string Thousands(uint64_t n) {
  std::string digits = std::to_string(n), out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits still to come are a multiple of three, but not before the
    // first: 3410 has three left at i = 1 and becomes "3,410".
    if (i && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

ProofVerdict Invalid(std::string reason) {
  ProofVerdict v;
  v.kind = ProofVerdict::Kind::Invalid;
  v.reason = std::move(reason);
  return v;
}

}  // namespace

const char* VerdictKindName(ProofVerdict::Kind kind) {
  switch (kind) {
    case ProofVerdict::Kind::Pending: return "pending";
    case ProofVerdict::Kind::Invalid: return "invalid";
    case ProofVerdict::Kind::NoSolution: return "no solution";
    case ProofVerdict::Kind::Solvable: return "solvable";
    case ProofVerdict::Kind::Unknown: return "unknown";
  }
  return "unknown";
}

std::string VerdictText(const ProofVerdict& v) {
  switch (v.kind) {
    case ProofVerdict::Kind::Pending: return "Proving...";
    case ProofVerdict::Kind::Invalid: return "Not a valid level: " + v.reason;
    case ProofVerdict::Kind::NoSolution: return "No solution (proven, " + Thousands(v.states) + " states)";
    case ProofVerdict::Kind::Solvable:
      return "Solvable in " + std::to_string(v.moves) + " moves" + (v.shortest ? "" : " (maybe fewer)") + " - " +
             Thousands(v.states) + " states - " + v.difficulty;
    case ProofVerdict::Kind::Unknown: return "Unknown: " + v.reason;
  }
  return "";
}

std::string DifficultyClass(int32_t moves, int32_t levelNumber) {
  const BestMovesTable& table = best_moves::Shipped();
  std::vector<int32_t> around;
  const DifficultyRules rules;
  // The level itself and numbers below 1 are left out, so the window is lopsided near the start:
  // with four a side, level 2 is measured against 1 and 3 to 6.
  for (int32_t n = levelNumber - rules.neighbours; n <= levelNumber + rules.neighbours; ++n) {
    if (n == levelNumber || n < 1) continue;
    auto it = table.find("Level_" + std::to_string(n));
    if (it != table.end()) around.push_back(it->second.moves);
  }
  if (around.empty()) return "unrated";  // beyond the built-in levels
  std::sort(around.begin(), around.end());
  // An even count takes the mean of the middle two: 10, 12, 14, 20 gives 13.
  const double median = around.size() % 2 ? around[around.size() / 2]
                                          : (around[around.size() / 2 - 1] + around[around.size() / 2]) / 2.0;
  // Both tests use the same factor. If it were 1.5 and the median 20, 30 moves or more would be
  // hard and 13 or fewer easy (13 * 1.5 = 19.5).
  if (moves >= median * rules.hardMoves) return "hard";
  if (moves * rules.hardMoves <= median) return "easy";
  return "normal";
}

ProofVerdict ProveLevel(const LevelData& level, const std::atomic<bool>* stop, size_t maxStates) {
  std::vector<std::string> problems;
  if (!CheckLevelData(level, &problems)) return Invalid(problems.front());
  std::string why;
  const auto board = solver::BoardOfLevel(level, std::max(1, level.levelNumber), &why);
  if (!board) return Invalid(why);
  // A board won before its first move has nothing to play (the solver would call it stuck).
  const int32_t mLevel = std::max(1, level.levelNumber) - 1;
  if (auto info = board::BoardInfo::Build(level, board::SetupFromLayout(level, mLevel), &why))
    if (board::Rules(*info).LevelWon(board::Board::Initial(*info))) return Invalid("every stack is sorted before the first move");

  solver::SettleOptions options;
  options.shortest = true;
  options.maxStates = maxStates;
  options.stop = stop;
  const solver::Settlement settled = solver::Settle(*board, {}, options);
  ProofVerdict v;
  v.states = settled.search.expanded;
  board::CheckLayersPlayable(level, &v.warnings);
  switch (settled.verdict) {
    case solver::Verdict::Finishable:
      v.kind = ProofVerdict::Kind::Solvable;
      v.moves = int32_t(settled.solution.size());
      v.shortest = settled.search.shortest;
      v.solution = solver::ToMoves(settled.solution);
      v.difficulty = DifficultyClass(v.moves, std::max(1, level.levelNumber));
      break;
    case solver::Verdict::CannotFinish: v.kind = ProofVerdict::Kind::NoSolution; break;
    case solver::Verdict::Won:
      return Invalid("every stack is sorted before the first move");
    case solver::Verdict::BadReplay:
    case solver::Verdict::Unknown:
      v.kind = ProofVerdict::Kind::Unknown;
      v.reason = (stop && stop->load()) ? "stopped" : "the search passed " + Thousands(maxStates) + " states";
      break;
  }
  return v;
}

ProofRunner::~ProofRunner() { Stop(); }

// The flag is raised before the join, which would otherwise wait for the search to run its full
// course. As it joins the worker, this must not be called from `done`, which runs on that thread.
void ProofRunner::Stop() {
  if (stop_) stop_->store(true);
  if (worker_.joinable()) worker_.join();
  stop_.reset();
}

// Leaves the flag alone, so `done` has run by the time this returns.
void ProofRunner::WaitIdle() {
  if (worker_.joinable()) worker_.join();
}

void ProofRunner::Start(LevelData level, uint64_t revision, Done done) {
  // The old worker has to be joined first: assigning to a std::thread that is still joinable
  // terminates the program.
  Stop();
  stop_ = std::make_shared<std::atomic<bool>>(false);
  worker_ = std::thread([level = std::move(level), revision, done = std::move(done), stop = stop_] {
    ProofVerdict verdict = ProveLevel(level, stop.get());
    // Asked again after the proof, so a stopped run reports nothing. A stop that comes just after
    // this test still lets `done` run, which is why the revision goes with the verdict.
    if (!stop->load()) done(revision, std::move(verdict));
  });
}

}  // namespace studio
