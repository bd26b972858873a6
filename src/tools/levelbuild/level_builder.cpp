#include "tools/levelbuild/level_builder.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <tuple>

#include "board/level/config_list.h"
#include "board/level/game_defs.h"
#include "board/level/level_catalogue.h"
#include "engine/files.h"
#include "tools/finder/test_level_finder.h"
#include "tools/validate/board_checks.h"

namespace {

using WM = LevelKind;

// The shapes tried for a standard board, nearest to the plan first: a board whose stack
// count or capacities no layout takes gets another free stack, one colour less or more, or
// four-block stacks, until one lays out.
std::vector<StandardParams> ShapeVariants(const StandardParams& p) {
  std::vector<StandardParams> out;
  std::set<std::tuple<int, int, int, int, int>> seen;
  for (int32_t capacityFour = 0; capacityFour < 2; ++capacityFour) {
    for (int32_t dropSpare = 0; dropSpare < 2; ++dropSpare) {
      for (int32_t dc : {0, -1, 1, -2}) {
        for (int32_t de : {0, 1, -1, 2}) {
          StandardParams v = p;
          if (capacityFour && v.capacity != 4) {
            v.colours += v.capacity == 3 ? -1 : v.capacity - 4;
            v.capacity = 4;
          }
          if (dropSpare) v.storage = v.lockers = 0;
          v.colours += dc;
          v.empties += de;
          if (v.colours < 2 || v.colours > kColorCount || v.empties < 0) continue;
          if (!seen.insert({v.colours, v.empties, v.capacity, v.storage, v.lockers}).second) continue;
          out.push_back(v);
        }
      }
    }
  }
  return out;
}

BoardRecipe MakeRecipe(const BoardIdea& idea, const StandardParams& shape, LevelRng& rng) {
  return idea.tall ? TallRecipe(idea.shape, idea.variant, idea.storage, rng) : StandardRecipe(shape, rng);
}

// The candidate a level keeps. An ordinary level takes the middle one by the length of a
// shortest solution (ties keep the earliest deal), so that one lucky or unlucky deal makes
// no bump in the curve; the length is a fact about the board, so these choices stay when
// the solver gets faster. A hard level takes, of its longer half, the one the solver had
// to search hardest: a long board that a greedy player sorts straight away is no hard
// level. That choice follows the solver's effort, so a new solver may choose other hard
// boards (build-levels again and commit the result).
BuiltBoard Pick(std::vector<BuiltBoard> found, bool hard) {
  std::stable_sort(found.begin(), found.end(),
                   [](const BuiltBoard& a, const BuiltBoard& b) { return a.verdict.moves < b.verdict.moves; });
  if (!hard) return found[found.size() / 2];
  return *std::max_element(found.begin() + std::ptrdiff_t(found.size() / 2), found.end(),
                           [](const BuiltBoard& a, const BuiltBoard& b) { return a.verdict.effort < b.verdict.effort; });
}

}  // namespace

LevelBuilder::LevelBuilder(uint64_t seed, std::filesystem::path lessonsDir, Judge judge)
    : seed_(seed),
      lessonsDir_(std::move(lessonsDir)),
      judge_(std::move(judge)),
      kinds_(ParseConfigList(kBuiltInConfigLevels)),
      hard_(ParseConfigList(kBuiltInConfigHard)) {}

BuiltLevel LevelBuilder::Build(int32_t index) const {
  BuiltLevel level;
  level.plan = PlanLevel(index, kinds_, hard_, seed_);
  if (!level.plan.lesson.empty()) {
    BuildLesson(level);
    return level;
  }
  BoardContext context;
  for (size_t stage = 0; stage < level.plan.boards.size(); ++stage) {
    if (!BuildBoard(level, level.plan.boards[stage], int32_t(stage), context)) return level;
    context = NextStageContext(context, level.boards.back().data);
  }
  return level;
}

bool LevelBuilder::BuildLesson(BuiltLevel& level) const {
  const std::filesystem::path file = lessonsDir_ / level.plan.lesson;
  std::string why;
  const auto text = engine::ReadFile(file, &why);
  auto data = text ? ParseLevelData(*text, &why) : std::nullopt;
  if (!data) {
    level.error = "lesson " + file.string() + ": " + why;
    return false;
  }
  data->levelNumber = level.plan.index + 1;
  const BoardShapeReport shape = CheckBoardShape(*data, level.plan.index, false);
  if (!shape.Ok()) {
    level.error = "lesson " + file.string() + ": " + shape.problems.front();
    return false;
  }
  BoardContext context;
  context.stackHeights = StackHeights(shape);
  BuiltBoard board{*data, judge_(*data, context), "lesson", shape.layout.name};
  if (!board.verdict.Solved()) {
    level.error = "lesson " + file.string() + " is not solvable (" + VerdictName(board.verdict.result) + ")";
    return false;
  }
  level.boards.push_back(std::move(board));
  return true;
}

LevelBuilder::DealTry LevelBuilder::TryDeal(const LevelPlan& plan, const BoardIdea& idea, const StandardParams& shape,
                                            const BoardContext& before, LevelRng& rng) const {
  const bool multiLevel = plan.boards.size() > 1;
  DealTry out;
  const BoardRecipe recipe = MakeRecipe(idea, shape, rng);
  auto fault = [&](const std::string& why) {
    out.reason = recipe.family + ": " + why;
    return out;
  };
  if (!recipe.Balanced()) return fault("the colours do not fill the stacks");
  const std::vector<int32_t> palette = DrawPalette(recipe.ColourCount(), rng);
  auto data = DealBoard(recipe, palette, rng, plan.index + 1);
  if (!data) return fault("every deal starts with a finished stack");
  // A stage's own kind does not matter (the "a" file makes the level multi-stage); a single
  // board must be exactly the kind the catalogue lists.
  if (!multiLevel && TestLevelFinder::Classify(*data, false, plan.index + 1) != plan.kind)
    return fault("not of the level's kind");
  const BoardShapeReport laidOut = CheckBoardShape(*data, plan.index, multiLevel);
  if (!laidOut.Ok()) return fault(laidOut.problems.front());
  out.shapeFits = true;
  BoardContext context = before;
  context.stackHeights = StackHeights(laidOut);
  const BoardVerdict verdict = judge_(*data, context);
  if (!verdict.Solved()) return fault(VerdictName(verdict.result));
  out.board = BuiltBoard{std::move(*data), verdict, recipe.family, laidOut.layout.name};
  return out;
}

bool LevelBuilder::BuildBoard(BuiltLevel& level, const BoardIdea& idea, int32_t stage, const BoardContext& before) const {
  const LevelPlan& plan = level.plan;
  LevelRng rng = LevelRng::For(seed_, uint64_t(plan.index), 100 + uint64_t(stage));
  const int32_t wanted = plan.hard ? 4 * candidates : candidates;
  const int32_t deals = (plan.hard ? 2 : 1) * dealsPerShape;
  std::vector<BuiltBoard> found;
  std::string lastReason = "no shape tried";
  const std::vector<StandardParams> shapes = idea.tall ? std::vector<StandardParams>{{}} : ShapeVariants(idea.standard);
  for (size_t s = 0; s < shapes.size() && found.empty(); ++s) {
    for (int32_t deal = 0; deal < deals && int32_t(found.size()) < wanted; ++deal) {
      DealTry attempt = TryDeal(plan, idea, shapes[s], before, rng);
      if (attempt.board) found.push_back(std::move(*attempt.board));
      else lastReason = attempt.reason;
      if (!attempt.shapeFits) break;  // the shape, not the deal, is at fault: try the next shape
    }
  }
  if (found.empty()) {
    level.error = "no solvable board found for stage " + std::to_string(stage) + " (last: " + lastReason + ")";
    return false;
  }
  level.boards.push_back(Pick(found, plan.hard));
  return true;
}

std::string LevelFileName(int32_t index, int32_t stage) {
  static const char* const kStage[] = {"", "a", "b"};
  return "Level_" + std::to_string(index + 1) + kStage[std::clamp(stage, 0, 2)] + ".json";
}

std::string FormatLevelFile(const LevelData& level) {
  std::string out = "{\n  \"levelNumber\": " + std::to_string(level.levelNumber) + ",\n  \"tubes\": [";
  for (size_t i = 0; i < level.tubes.size(); ++i) {
    out += (i ? ",\n    " : "\n    ") + TubeDataToJson(level.tubes[i]).dump();  // one stack a line
  }
  out += "\n  ]\n}\n";
  return out;
}

bool WriteBuiltLevel(const BuiltLevel& level, const std::filesystem::path& folder, std::string* error) {
  for (size_t stage = 0; stage < level.boards.size(); ++stage) {
    const std::filesystem::path file = folder / LevelFileName(level.plan.index, int32_t(stage));
    if (!engine::WriteFileAtomic(file, FormatLevelFile(level.boards[stage].data), error)) return false;
  }
  return true;
}
