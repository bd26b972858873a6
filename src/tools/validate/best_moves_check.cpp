#include "tools/validate/best_moves_check.h"

namespace {
const char* const kStages[] = {"", "a", "b"};
}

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
      table[name] = {v.moves, v.shortest, best_moves::Digest(source("Levels/" + name))};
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
