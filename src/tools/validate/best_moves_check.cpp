#include "tools/validate/best_moves_check.h"

#include "board/level/level_data.h"
#include "data/booster_tutorial.h"
#include "tools/solver/position_settle.h"

namespace {
const char* const kStages[] = {"", "a", "b"};

// The moves a level's lesson makes the player play before the board is theirs: the first
// lesson's tap of stack 1 onto the empty stack 2, the Key lesson's move from stack 0 onto 1
// and its Key use, the Hidden lesson's booster before the first move. The best of such a
// board is the fewest moves a player following the lesson can make, counted as the game
// counts them (a pour or a Key use is a move, the Hidden booster is not): after the Hidden
// booster a revealed block over a covered one of its colour is lifted alone, and the Key
// lesson's first move is not on a shortest way, so both take more than the proof from the
// start.
std::vector<board::Move> LessonSteps(int32_t levelIndex) {
  if (levelIndex == 0) return {board::Move::Pour(1, 2)};
  const std::optional<TutorialType> lesson = BoosterLessonOf(levelIndex);
  if (lesson == TutorialType::IntroKey) return {board::Move::Pour(0, 1), board::Move::Key()};
  if (lesson == TutorialType::IntroHidden) return {board::Move::Hidden()};
  return {};
}

int32_t CountedMoves(const std::vector<board::Move>& moves) {
  int32_t n = 0;
  for (const board::Move& m : moves) n += m.kind == board::MoveKind::Pour || m.kind == board::MoveKind::Key;
  return n;
}

std::optional<BoardBest> AlongTheLesson(int32_t levelIndex, size_t board, const std::string& text) {
  const std::vector<board::Move> steps = LessonSteps(levelIndex);
  if (board != 0 || steps.empty()) return std::nullopt;
  std::string why;
  const std::optional<LevelData> level = ParseLevelData(text, &why);
  const std::optional<solver::SolverBoard> solverBoard = level ? solver::BoardOfLevel(*level, levelIndex + 1, &why) : std::nullopt;
  if (!solverBoard) return std::nullopt;
  solver::SettleOptions options;
  options.maxStates = 16'000'000;
  const solver::Settlement s = solver::Settle(*solverBoard, steps, options);
  if (s.verdict != solver::Verdict::Finishable) return std::nullopt;
  return BoardBest{CountedMoves(steps) + int32_t(s.solution.size()), s.search.shortest, best_moves::Digest(text)};
}
}  // namespace

std::string BoardName(int32_t levelIndex, size_t board) {
  return "Level_" + std::to_string(levelIndex + 1) + (board < 3 ? kStages[board] : "?");
}

BestMovesTable TableFromReport(const ValidationReport& report, const LevelTextSource& source) {
  BestMovesTable table;
  for (const LevelReport& r : report.levels) {
    for (size_t b = 0; b < r.verdicts.size() && b < 3; ++b) {
      const BoardVerdict& v = r.verdicts[b];
      if (!v.Solved()) continue;
      const std::string name = BoardName(r.index, b);
      const std::string text = source("Levels/" + name);
      table[name] = AlongTheLesson(r.index, b, text).value_or(BoardBest{v.moves, v.shortest, best_moves::Digest(text)});
    }
  }
  return table;
}

std::vector<std::string> StaleBestMoves(const BestMovesTable& proven, const BestMovesTable& table) {
  std::vector<std::string> problems;
  for (const auto& [name, p] : proven) {
    auto it = table.find(name);
    if (it == table.end()) {
      problems.push_back(name + " is not in the best-moves table");
    } else if (it->second.digest != p.digest) {
      problems.push_back(name + " changed since the best-moves table was written");
    } else if (it->second.moves != p.moves || it->second.shortest != p.shortest) {
      problems.push_back(name + ": the best-moves table says " + std::to_string(it->second.moves) +
                         " moves, the solver finds " + std::to_string(p.moves));
    }
  }
  return problems;
}
