#include "board/level_result.h"

#include "board/kest_data_utils.h"
#include "board/level/best_moves.h"

std::vector<std::pair<std::string, std::string>> PlayedBoards(int32_t number, int32_t playStack) {
  // The same lookups, in the same order, as the level load: a stage file counts only when it
  // comes from the same source (downloaded or built in) as the main board.
  const std::string stem = "Level_" + std::to_string(number);
  auto find = [&](const char* stage, bool setLoadFrom) {
    return Kest_DataUtils::GetLevelText("Levels/" + stem + stage, setLoadFrom);
  };
  Kest_DataUtils::Found main = find("", true);
  Kest_DataUtils::Found stageA = find("a", true);
  if (stageA.text.empty() || stageA.source != main.source) return {{stem, std::move(main.text)}};
  if (playStack != 0) return {{stem + "b", find("b", false).text}};
  return {{stem, std::move(main.text)}, {stem + "a", std::move(stageA.text)}, {stem + "b", find("b", false).text}};
}

WonLevel SettleWin(int32_t number, int32_t moves, const std::vector<std::pair<std::string, std::string>>& boards,
                   bool keep, bool earned) {
  WonLevel w;
  w.number = number;
  w.moves = moves;
  w.earned = earned;
  w.best = best_moves::BestOf(best_moves::Shipped(), boards);
  // The table's best is the fewest a player meeting the lesson can make, with no Key used;
  // a win in fewer (the lesson done before, a Key spent) is the best known for this play.
  if (earned && w.best && moves > 0 && moves < *w.best) w.best = moves;
  w.stars = w.best && earned ? StarsFor(moves, *w.best) : 0;
  if (keep) {
    LevelStats& stats = LevelStats::Get();
    if (earned) w.newRecord = stats.Record(number, moves, w.stars);
    w.record = stats.Result(number);
  }
  return w;
}
