/*
 * Reads the built-in levels in catalogue order, lays out each board and turns it into the form the
 * solver searches. The list is made inside a function-local static on the first call, and later
 * calls return the same vector. Within a level the stages must be read in order, because the
 * context carries what one stage leaves to the next.
 */
#include "tools/validate/built_in_boards.h"

#include "board/level/config_list.h"
#include "board/level/game_defs.h"
#include "board/level/level_catalogue.h"
#include "engine/log.h"
#include "tools/validate/board_checks.h"
#include "tools/validate/board_judge.h"
#include "tools/validate/level_validation.h"

const std::vector<BuiltInSolverBoard>& BuiltInSolverBoards() {
  static const std::vector<BuiltInSolverBoard> boards = [] {
    const engine::QuietLog quiet;
    const std::vector<int32_t> kinds = ParseConfigList(kBuiltInConfigLevels);
    std::vector<BuiltInSolverBoard> out;
    for (int32_t i = 0; i < int32_t(kinds.size()); ++i) {
      BoardContext context;
      for (const char* stage : {"", "a", "b"}) {
        const std::string name = "Level_" + std::to_string(i + 1) + stage;
        const auto level = ParseLevelData(BuiltInLevelText("Levels/" + name), nullptr);
        if (!level) break;
        const BoardShapeReport shape = CheckBoardShape(*level, i, kinds[size_t(i)] == LevelKind::CFG_LEVEL_STACK);
        solver::BoardSetup setup;
        setup.stackHeights = StackHeights(shape);
        setup.tubeNormalCapacity = context.tubeNormalCapacity;
        setup.specialColorBefore = context.specialColorBefore;
        // A board the solver cannot take is left out, yet it still passes its context on to the
        // next stage.
        if (auto built = solver::SolverBoard::Build(*level, setup, nullptr)) out.push_back({name, kinds[size_t(i)], *built});
        context = NextStageContext(context, *level);
      }
    }
    return out;
  }();
  return boards;
}
