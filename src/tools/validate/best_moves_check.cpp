#include "tools/validate/best_moves_check.h"

#include "board/level_data.h"
#include "data/booster_tutorial.h"
#include "tools/solver/position_settle.h"

namespace {
const char* const kStages[] = {"", "a", "b"};

// A level whose lesson has the player use the Hidden booster before the first move is
// counted from where the booster leaves the board: a revealed block over a covered one of
// its colour is then lifted alone, so the proof's way from the start may take more moves
// (or not play at all) for every player who meets the lesson.
std::optional<BoardBest> AfterTheLessonsBooster(int32_t levelIndex, size_t board, const std::string& text) {
  if (board != 0 || BoosterLessonOf(levelIndex) != TutorialType::IntroHidden) return std::nullopt;
  std::string why;
  const std::optional<LevelData> level = ParseLevelData(text, &why);
  const std::optional<solver::SolverBoard> solverBoard = level ? solver::BoardOfLevel(*level, levelIndex + 1, &why) : std::nullopt;
  if (!solverBoard) return std::nullopt;
  solver::SettleOptions options;
  options.maxStates = 16'000'000;
  const solver::Settlement s = solver::Settle(*solverBoard, {board::Move::Hidden()}, options);
  if (s.verdict != solver::Verdict::Finishable) return std::nullopt;
  return BoardBest{int32_t(s.solution.size()), s.search.shortest, best_moves::Digest(text)};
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
      table[name] = AfterTheLessonsBooster(r.index, b, text).value_or(BoardBest{v.moves, v.shortest, best_moves::Digest(text)});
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
