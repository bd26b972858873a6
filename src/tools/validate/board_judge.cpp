#include "tools/validate/board_judge.h"

#include <algorithm>

#include "tools/solver/solver.h"

namespace {

// Enough for every built-in board with a wide margin; a board that needs more search than
// this is no board to ship.
constexpr size_t kStateLimit = 3'000'000;

}  // namespace

BoardVerdict JudgeBoard(const LevelData& board, const BoardContext& context) {
  BoardVerdict v;
  solver::BoardSetup setup;
  setup.stackHeights = context.stackHeights;
  setup.tubeNormalCapacity = context.tubeNormalCapacity;
  setup.specialColorBefore = context.specialColorBefore;
  auto built = solver::SolverBoard::Build(board, setup, &v.error);
  if (!built) {
    v.result = BoardVerdict::Result::Unreadable;
    return v;
  }
  solver::SolveOptions options;
  options.shortest = true;
  options.keys = context.keys;
  options.maxStates = kStateLimit;
  // The difficulty rules were set against this search's effort; a search made faster at
  // finding solutions must not move the measure.
  options.lookAhead = false;
  const solver::SolveResult r = solver::Solve(*built, options);
  v.effort = int64_t(r.expanded);
  v.keysUsed = r.keysUsed;
  switch (r.status) {
    case solver::SolveStatus::Solved:
      v.result = BoardVerdict::Result::Solved;
      v.moves = int32_t(r.moves.size());
      v.shortest = r.shortest;
      // A solution the replay does not confirm is not a solution.
      if (!solver::ReplayWins(*built, r.moves, &v.error)) v.result = BoardVerdict::Result::GaveUp;
      break;
    case solver::SolveStatus::NoSolution: v.result = BoardVerdict::Result::Unsolvable; break;
    case solver::SolveStatus::GaveUp: v.result = BoardVerdict::Result::GaveUp; break;
  }
  return v;
}

BoardContext NextStageContext(const BoardContext& before, const LevelData& stage) {
  BoardContext next = before;
  next.stackHeights.clear();
  auto normal = std::find_if(stage.tubes.begin(), stage.tubes.end(),
                             [](const TubeData& t) { return t.Type() == TubeType::Normal; });
  if (normal != stage.tubes.end()) next.tubeNormalCapacity = normal->maxBallCapacity;
  next.specialColorBefore =
      before.specialColorBefore || std::any_of(stage.tubes.begin(), stage.tubes.end(), [](const TubeData& t) {
        return t.Type() == TubeType::SpecialColor;
      });
  return next;
}

const char* VerdictName(BoardVerdict::Result result) {
  switch (result) {
    case BoardVerdict::Result::Solved: return "solved";
    case BoardVerdict::Result::Unsolvable: return "no solution";
    case BoardVerdict::Result::GaveUp: return "search gave up";
    case BoardVerdict::Result::Unreadable: return "the solver cannot read it";
  }
  return "";
}
