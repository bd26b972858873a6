#include "tools/solver/position_settle.h"

#include <algorithm>
#include <bit>
#include <thread>

#include "tools/solver/level_setup.h"

namespace solver {

const char* VerdictName(Verdict verdict) {
  switch (verdict) {
    case Verdict::Finishable: return "can be finished";
    case Verdict::Won: return "won";
    case Verdict::CannotFinish: return "cannot be finished";
    case Verdict::Unknown: return "unknown";
    case Verdict::BadReplay: return "bad replay";
  }
  return "unknown";
}

ReplayedPosition ReplayPosition(const SolverBoard& board, const std::vector<board::Move>& moves) {
  ReplayedPosition out;
  out.state = SolverState::Initial(board);
  const Rules rules(board);
  std::vector<board::UndoRecord> history;
  for (size_t i = 0; i < moves.size(); ++i) {
    const board::Move& m = moves[i];
    auto fail = [&](const std::string& why) {
      out.error = "move " + std::to_string(i + 1) + " (" + board::FormatMove(m) + "): " + why;
      out.badMove = int(i + 1);
      return out;
    };
    if (out.won) return fail("the level was already won");
    switch (m.kind) {
      case board::MoveKind::Pour: {
        if (m.from >= board.StackCount() || m.to >= board.StackCount())
          return fail("the board has only " + std::to_string(board.StackCount()) + " stacks");
        board::UndoRecord undo;
        const MoveOutcome done = rules.Apply(out.state, m.from, m.to, nullptr, &undo);
        if (done.blocks == 0) return fail("moves no block");
        history.push_back(undo);
        out.won = done.won;
        break;
      }
      case board::MoveKind::Key:
        if (rules.UseKey(out.state) < 0) return fail("no lock is left to open");
        ++out.keysUsed;
        break;
      case board::MoveKind::Hidden:
        if (!rules.UseHidden(out.state)) return fail("no block is covered");
        break;
      case board::MoveKind::Undo:
        if (history.empty()) return fail("there is no move to take back");
        rules.Undo(out.state, history.back());
        history.pop_back();
        break;
    }
  }
  out.pours = int(history.size());
  return out;
}

int ProofThreads() {
#ifdef __EMSCRIPTEN__
  // In the page every further thread is a web worker the main thread makes between frames,
  // beyond the few the page keeps ready for the game's own: settles there go without it.
  return 0;
#else
  static const int threads = std::clamp(int(std::thread::hardware_concurrency()) / 2, 1, 8);
  return threads;
#endif
}

Settlement Settle(const SolverBoard& board, const std::vector<board::Move>& moves, const SettleOptions& options) {
  Settlement out;
  out.position = ReplayPosition(board, moves);
  if (!out.position.Ok()) {
    out.verdict = Verdict::BadReplay;
    return out;
  }
  if (out.position.won) {
    out.verdict = Verdict::Won;
    return out;
  }
  SolveOptions solve;
  solve.shortest = options.shortest;
  solve.keys = options.keys;
  solve.maxStates = options.maxStates;
  solve.stop = options.stop;
  solve.proofThreads = options.proofThreads;
  out.search = SolveFrom(board, out.position.state, solve);
  const bool stopped = options.stop && options.stop->load();
  if (stopped) {
    out.verdict = Verdict::Unknown;
  } else if (out.search.status == SolveStatus::NoSolution) {
    out.verdict = Verdict::CannotFinish;
  } else if (out.search.status == SolveStatus::Solved) {
    // A solution not proven shortest (the state limit) still proves the level can be
    // finished; HintOf gives no hint from it, since a hint is the first move of a shortest.
    out.verdict = Verdict::Finishable;
    out.solution = out.search.moves;
  } else {
    out.verdict = Verdict::Unknown;
  }
  return out;
}

std::optional<board::Move> HintOf(const Settlement& settled) {
  if (settled.verdict != Verdict::Finishable || !settled.search.shortest || settled.solution.empty()) return std::nullopt;
  return ToMoves({settled.solution.front()}).front();
}

std::optional<int> RewindDepth(const SolverBoard& board, const std::vector<board::Move>& moves, const SettleOptions& options) {
  const ReplayedPosition now = ReplayPosition(board, moves);
  if (!now.Ok() || now.pours == 0) return std::nullopt;
  // Taking back one move more never loses a way to finish (playing it again leads back),
  // so the depths that can be finished are all those from some depth on: found by doubling,
  // then halving, which proves few positions hopeless (each proof must see every board
  // reachable from it, the costly kind of search).
  // Whether a way exists is all that counts here: any solution will do.
  SettleOptions probe = options;
  probe.shortest = false;
  std::vector<board::Move> back = moves;
  auto finishable = [&](int depth) -> std::optional<bool> {
    back.resize(moves.size());
    back.insert(back.end(), size_t(depth), board::Move::Undo());
    const Verdict v = Settle(board, back, probe).verdict;
    if (v == Verdict::Finishable) return true;
    if (v == Verdict::CannotFinish) return false;
    return std::nullopt;
  };
  int hopeless = 0, found = -1;  // deepest depth known hopeless, shallowest known finishable
  for (int depth = 1; found < 0; depth = std::min(2 * depth, now.pours)) {
    const std::optional<bool> ok = finishable(depth);
    if (!ok) return std::nullopt;
    if (*ok) found = depth;
    else if (depth == now.pours) return std::nullopt;
    else hopeless = depth;
  }
  while (found - hopeless > 1) {
    const int mid = (found + hopeless) / 2;
    const std::optional<bool> ok = finishable(mid);
    if (!ok) return std::nullopt;
    (*ok ? found : hopeless) = mid;
  }
  return found;
}

std::vector<board::Move> ToMoves(const std::vector<SolverMove>& moves) {
  std::vector<board::Move> out;
  out.reserve(moves.size());
  for (const SolverMove& m : moves) out.push_back(m.IsKey() ? board::Move::Key() : board::Move::Pour(m.from, m.to));
  return out;
}

std::optional<SolverBoard> BoardOfLevel(const LevelData& level, int levelNumber, std::string* why) {
  BoardSetup setup;
  if (LayoutMatters(level)) setup = SetupFromLayout(level, std::max(1, levelNumber) - 1);
  return SolverBoard::Build(level, setup, why);
}

ReplayFile ReadReplayText(std::string_view text) {
  ReplayFile out;
  const board::Replay parsed = board::ParseReplay(text);
  if (!parsed.Ok()) {
    out.error = parsed.error;
    return out;
  }
  out.moves = parsed.moves;
  // The lines that hold moves, in order: what ParseReplay skips is skipped here too.
  int line = 0;
  size_t at = 0;
  while (at <= text.size() && out.lines.size() < out.moves.size()) {
    const size_t end = std::min(text.find('\n', at), text.size());
    std::string_view l = text.substr(at, end - at);
    ++line;
    while (!l.empty() && (l.front() == ' ' || l.front() == '\t' || l.front() == '\r')) l.remove_prefix(1);
    while (!l.empty() && (l.back() == ' ' || l.back() == '\t' || l.back() == '\r')) l.remove_suffix(1);
    if (!l.empty() && l.front() != '#') out.lines.push_back(line);
    at = end + 1;
  }
  return out;
}

ReplayedPosition CheckReplay(const SolverBoard& board, ReplayFile& replay) {
  ReplayedPosition reached = ReplayPosition(board, replay.moves);
  if (!reached.Ok() && replay.error.empty()) {
    const size_t k = size_t(reached.badMove - 1);
    const int line = k < replay.lines.size() ? replay.lines[k] : 0;
    replay.error = "line " + std::to_string(line) + ": " + reached.error;
  }
  return reached;
}

std::vector<board::Move> RandomGame(const SolverBoard& board, std::mt19937& rng, int length, int keys) {
  const Rules rules(board);
  std::vector<board::Move> moves;
  for (int step = 0; step < length; ++step) {
    const ReplayedPosition at = ReplayPosition(board, moves);
    std::vector<board::Move> options;
    for (int from = 0; from < board.StackCount(); ++from)
      for (int to = 0; to < board.StackCount(); ++to)
        if (from != to && rules.MoveSize(at.state, from, to) > 0) options.push_back(board::Move::Pour(from, to));
    if (at.pours > 0 && rng() % 8 == 0) options.push_back(board::Move::Undo());
    if (at.keysUsed < keys && rules.LocksLeft(at.state) > 0 && rng() % 4 == 0) options.push_back(board::Move::Key());
    if (options.empty()) break;
    moves.push_back(options[rng() % options.size()]);
    if (ReplayPosition(board, moves).won) {
      moves.pop_back();
      break;
    }
  }
  return moves;
}

}  // namespace solver
