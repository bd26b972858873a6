/*
 * Checks one level of the game from its text to a list of problems. CheckLevel reads the main
 * board and its stages, compares the kind with the catalogue, then takes the boards in order
 * through the shape checks, the debut rules and the judge it is given, handing a context from one
 * stage to the next. Levels that carry a lesson or introduce a mechanic get further checks on
 * their main board, where a small model of the board plays the taps the lesson asks for. Problems
 * are collected as text, while verdicts, layouts and warnings are kept beside them in the report.
 */
#include "tools/validate/level_checks.h"

#include <algorithm>
#include <optional>

#include "board/level/game_defs.h"
#include "board/model/packed_layer.h"
#include "board/model/rules.h"
#include "tools/finder/test_level_finder.h"
#include "tools/validate/board_checks.h"

namespace {

using WM = LevelKind;
using D = MechanicDebut;

std::string LevelName(int32_t index, const char* stage) { return "Levels/Level_" + std::to_string(index + 1) + stage; }

bool Has(const LevelData& level, TubeType type) {
  return std::any_of(level.tubes.begin(), level.tubes.end(), [type](const TubeData& t) { return t.Type() == type; });
}

// Counts over all layers, so a stack whose first layer is empty can still hold blocks.
size_t Blocks(const TubeData& t) {
  size_t n = 0;
  for (const LayerData& l : t.layers) n += l.ballIds.size();
  return n;
}

// The lessons tap plain one-layer stacks; on such a board a pair of taps moves the top
// blocks of one stack's only layer onto another's.
bool PlainBoard(const LevelData& level) {
  // The test for exactly one layer is also what lets the lesson checks index layers[0] without
  // looking first.
  return std::all_of(level.tubes.begin(), level.tubes.end(), [](const TubeData& t) {
    return t.layers.size() == 1 && (t.Type() == TubeType::Normal || t.Type() == TubeType::Locker) && t.mappleData != 1;
  });
}

// A lesson's board played by the model's rules, its colours kept as the file numbers them
// so that the position writes back into the level's records (the lessons' boards have one
// layer a stack). A board the model cannot take lifts and moves nothing.
class LessonBoard {
 public:
  // Works on its own copy of the level, since Move rewrites the records. When the build fails,
  // rules_ stays empty and the methods below answer 0 or do nothing.
  explicit LessonBoard(const LevelData& level) : level_(level) {
    board::BoardSetup setup;
    setup.keepFileColors = true;
    info_ = board::BoardInfo::Build(level, setup, nullptr);
    if (info_) {
      rules_.emplace(*info_);
      s_ = board::Board::Initial(*info_);
    }
  }
  // A copy would carry rules that were built from the other object's info_.
  LessonBoard(const LessonBoard&) = delete;

  int PickUp(int i) const { return rules_ ? rules_->PickUp(s_, i) : 0; }
  int MoveSize(int from, int to) const { return rules_ ? rules_->MoveSize(s_, from, to) : 0; }
  // Applies the move to the model, then writes both stacks back into the level's records from the
  // packed slots, so that Level() gives the position after the move and can be judged like a board
  // from a file. A move of no blocks leaves the records as they were. Both stacks need a first
  // layer, which PlainBoard has made sure of for the callers.
  void Move(int from, int to) {
    if (!rules_ || rules_->Apply(s_, from, to).blocks == 0) return;
    for (int i : {from, to}) {
      const board::StackCell& c = s_.cells[size_t(i)];
      auto& ids = level_.tubes[size_t(i)].layers[0].ballIds;
      ids.clear();
      for (int k = 0; k < c.count; ++k) ids.push_back(board::packed::At(c.slots, k));
    }
  }
  const LevelData& Level() const { return level_; }

 private:
  LevelData level_;
  std::optional<board::BoardInfo> info_;
  std::optional<board::Rules> rules_;
  board::Board s_;
};

// Judges a position on its own, as a single-stage board at level index 0. The context keeps its
// default of zero keys, so a win here is a win without the Key booster. Shape problems are not
// looked at, only the heights are used.
bool SolvableFrom(const LevelData& level, const BoardJudgeFn& judge) {
  BoardContext context;
  const BoardShapeReport shape = CheckBoardShape(level, 0, false);
  context.stackHeights = StackHeights(shape);
  return judge(level, context).Solved();
}

// The first levels teach: a handful of colours, so that the rule is seen, not searched for.
constexpr int32_t kTeachingLevels = 10;
constexpr size_t kTeachingColours = 4;

// Counts distinct colour ids over all layers, buried ones included: layers holding 3, 3, 5 and 5,
// 1 give 3.
size_t Colours(const LevelData& level) {
  std::vector<int32_t> seen;
  for (const TubeData& t : level.tubes)
    for (const LayerData& l : t.layers)
      for (int32_t id : l.ballIds)
        if (std::find(seen.begin(), seen.end(), id) == seen.end()) seen.push_back(id);
  return seen.size();
}

}  // namespace

// A level that was missing or did not read has no verdicts, and all_of is true for an empty range,
// so the emptiness test keeps such a level from counting as solved.
bool LevelReport::AllSolved() const {
  return !verdicts.empty() && std::all_of(verdicts.begin(), verdicts.end(), [](const BoardVerdict& v) { return v.Solved(); });
}

// The largest count among the boards, not the sum: stages of 12, 20 and 15 moves give 20. Effort
// takes its own maximum, which may come from a different board.
int32_t LevelReport::Moves() const {
  int32_t m = 0;
  for (const BoardVerdict& v : verdicts) m = std::max(m, v.moves);
  return m;
}

int64_t LevelReport::Effort() const {
  int64_t e = 0;
  for (const BoardVerdict& v : verdicts) e = std::max(e, v.effort);
  return e;
}

// Walks through the lesson's taps in the order the player makes them and returns at the first one
// that fails, since the later steps rest on the position the earlier ones leave.
std::vector<std::string> CheckFirstLesson(const LevelData& level, const BoardJudgeFn& judge) {
  if (level.tubes.size() < 3 || !PlainBoard(level)) return {"the first lesson needs three plain one-layer stacks"};
  LessonBoard board(level);
  // "Tap the stack to select the top block": stack 1 has a block to lift.
  const int lifted = board.PickUp(1);
  if (lifted == 0) return {"the first lesson's tap on stack 1 lifts nothing"};
  // "Tap an empty stack to move the block": stack 2 is empty and takes the whole run.
  if (!level.tubes[2].layers[0].ballIds.empty()) return {"the first lesson's stack 2 is not empty"};
  // The whole run has to fit: if the tap lifts 2 blocks and stack 2 takes 1, the lesson fails.
  if (board.MoveSize(1, 2) != lifted) return {"the first lesson's stack 2 does not take what stack 1 lifted"};
  board.Move(1, 2);
  // "Stack SAME COLOR blocks": the run of stack 0 has a stack of its colour to go onto.
  if (board.PickUp(0) == 0) return {"the first lesson's tap on stack 0 lifts nothing"};
  // Looks at the position after the first move. Empty stacks are passed over, because a run may go
  // onto one without meeting its own colour, and stack 1 may just have been emptied. This second
  // move is looked for but not played, so the judge below sees the board after the first move
  // alone.
  int onto = -1;
  for (int j = 1; j < int(level.tubes.size()) && onto < 0; ++j)
    if (!board.Level().tubes[size_t(j)].layers[0].ballIds.empty() && board.MoveSize(0, j) > 0) onto = j;
  if (onto < 0) return {"the first lesson's run of stack 0 has no stack of its colour to go onto"};
  if (!SolvableFrom(board.Level(), judge)) return {"the first lesson cannot be won after its taps"};
  return {};
}

// Plays the pour from stack 0 onto stack 1 and then asks for a win with the Locker still shut, so
// a player is not left depending on the key the lesson has them use.
std::vector<std::string> CheckKeyLesson(const LevelData& level, const BoardJudgeFn& judge) {
  if (!Has(level, TubeType::Locker)) return {"the Key lesson's level has no Locker"};
  if (level.tubes.size() < 2 || !PlainBoard(level)) return {"the Key lesson needs plain one-layer stacks"};
  LessonBoard board(level);
  if (board.MoveSize(0, 1) == 0) return {"the Key lesson's taps on stacks 0 and 1 move nothing"};
  board.Move(0, 1);
  if (!SolvableFrom(board.Level(), judge)) return {"the Key lesson cannot be won without keys after its taps"};
  return {};
}

// Only the first layer of a Hidden stack counts. A level the model cannot build ends with the same
// message as one that has no covered block.
std::vector<std::string> CheckHiddenLesson(const LevelData& level) {
  const std::optional<board::BoardInfo> info = board::BoardInfo::Build(level, {}, nullptr);
  if (info)
    for (const board::StackInfo& stack : info->stacks)
      if (stack.kind == TubeType::Hidden && stack.layers[0].covered != 0) return {};
  return {"the Hidden lesson's level has no Hidden stack with a covered block"};
}

// Tests that the level which introduces a mechanic really shows it; an index not listed here
// passes. The spawner level has two demands, a Spawner and a Reloader, and reports both when both
// are missing.
std::vector<std::string> CheckIntroduction(int32_t index, const LevelData& level) {
  auto any = [&](const std::function<bool(const TubeData&)>& test) {
    return std::any_of(level.tubes.begin(), level.tubes.end(), test);
  };
  switch (index) {
    case D::kStorage:
      if (!Has(level, TubeType::Storage)) return {"the storage introduction has no Storage stack"};
      break;
    case D::kSpecialColor:
      if (!Has(level, TubeType::SpecialColor)) return {"the match-stack introduction has no SpecialColor stack"};
      break;
    case D::kSpawner: {
      std::vector<std::string> p;
      if (!any([](const TubeData& t) { return t.Type() == TubeType::Spawner && t.layers.size() > 1; }))
        p.push_back("the spawner introduction has no Spawner with a second layer");
      if (!any([](const TubeData& t) { return t.Type() == TubeType::Reloader && t.layers.size() > 1; }))
        p.push_back("the spawner introduction has no Reloader with a second layer");
      return p;
    }
    case D::kIce:
      // An Ice stack without blocks has nothing frozen to show, so the type alone is not enough.
      if (!any([](const TubeData& t) { return t.Type() == TubeType::Ice && Blocks(t) > 0; }))
        return {"the ice introduction has no Ice stack holding a frozen block"};
      break;
    case D::kCurtain:
      if (!Has(level, TubeType::Curtain)) return {"the curtain introduction has no Curtain"};
      break;
    case D::kMapple:
      if (!any([](const TubeData& t) { return t.mappleData == 1 && Blocks(t) > 0; }))
        return {"the maple-leaf introduction has no leaves over blocks"};
      break;
    default: break;
  }
  return {};
}

// The comparison is strict, so the introducing level may use its mechanic. With a debut at index
// 20, indexes 0 to 19 are held to the rule and the message names level 21. A mechanic gives one
// line per board, however many stacks use it.
std::vector<std::string> CheckDebuts(int32_t index, const LevelData& board) {
  struct Debut {
    const char* name;
    int32_t from;
    std::function<bool(const TubeData&)> uses;
  };
  auto type = [](TubeType k) { return [k](const TubeData& t) { return t.Type() == k; }; };
  const std::vector<Debut> debuts = {
      {"Locker", D::kLocker, type(TubeType::Locker)},
      {"Hidden", D::kHidden, type(TubeType::Hidden)},
      {"Storage", D::kStorage, type(TubeType::Storage)},
      {"special colour",
       D::kSpecialColor,
       [](const TubeData& t) {
         return t.Type() == TubeType::SpecialColor || t.Type() == TubeType::SpecialColorToSpawner ||
                t.Type() == TubeType::SpecialColorToStorage;
       }},
      {"Spawner", D::kSpawner, type(TubeType::Spawner)},
      {"Reloader", D::kSpawner, type(TubeType::Reloader)},
      {"Ice", D::kIce, type(TubeType::Ice)},
      {"Curtain", D::kCurtain, type(TubeType::Curtain)},
      {"maple leaves", D::kMapple, [](const TubeData& t) { return t.mappleData == 1; }},
  };
  std::vector<std::string> problems;
  for (const Debut& d : debuts)
    if (index < d.from && std::any_of(board.tubes.begin(), board.tubes.end(), d.uses))
      problems.push_back(std::string(d.name) + " before its introduction on level " + std::to_string(d.from + 1));
  return problems;
}

// A level that is missing or does not read returns early with no verdicts. Otherwise the report
// holds one verdict and one layout name per board, in stage order.
LevelReport CheckLevel(int32_t index, int32_t expectedKind, bool hard, const LevelTextSource& source,
                       const BoardJudgeFn& judge) {
  LevelReport r;
  r.index = index;
  r.expectedKind = expectedKind;
  r.hard = hard;
  static const char* const kStages[] = {"", "a", "b"};
  for (const char* stage : kStages) {
    const std::string text = source(LevelName(index, stage));
    // An empty text means there is no such file, and the stages end at the first gap.
    if (text.empty()) break;
    std::string why;
    auto data = ParseLevelData(text, &why);
    if (!data) {
      r.problems.push_back(LevelName(index, stage) + " does not read: " + why);
      return r;
    }
    r.boards.push_back(std::move(*data));
  }
  if (r.boards.empty()) {
    r.problems.push_back(LevelName(index, "") + " is missing");
    return r;
  }
  const bool stages = r.boards.size() > 1;
  r.kind = TestLevelFinder::Classify(r.boards[0], stages, index + 1);
  if (r.kind != expectedKind)
    r.problems.push_back("kind " + std::to_string(r.kind) + ", the catalogue lists " + std::to_string(expectedKind));
  if (expectedKind == WM::CFG_LEVEL_STACK && r.boards.size() != 3)
    r.problems.push_back("a multi-stage level needs both stage files");
  // The loop above stops at a missing "a" and never asks for "b", so a stray "b" has to be looked
  // up here.
  if (r.boards.size() == 1 && !source(LevelName(index, "b")).empty())
    r.problems.push_back(LevelName(index, "b") + " exists without an \"a\" stage");

  BoardContext context;
  for (size_t s = 0; s < r.boards.size(); ++s) {
    const LevelData& board = r.boards[s];
    const std::string where = s == 0 ? "" : std::string("stage ") + kStages[s] + ": ";
    const BoardShapeReport shape = CheckBoardShape(board, index, stages);
    r.layouts.push_back(shape.layout.name);
    for (const std::string& p : shape.problems) r.problems.push_back(where + p);
    for (const std::string& w : shape.warnings) r.warnings.push_back(where + w);
    for (const std::string& p : CheckDebuts(index, board)) r.problems.push_back(where + p);
    if (index < kTeachingLevels && Colours(board) > kTeachingColours)
      r.problems.push_back(where + std::to_string(Colours(board)) + " colours on a teaching level (at most " +
                           std::to_string(kTeachingColours) + ")");
    if (!shape.Ok()) {
      // The judge is not asked about a misshapen board, whose heights may be missing. The default
      // verdict, GaveUp, keeps verdicts and boards at the same indexes and keeps the level from
      // counting as solved.
      r.verdicts.push_back({});
      continue;
    }
    context.stackHeights = StackHeights(shape);
    r.verdicts.push_back(judge(board, context));
    const BoardVerdict& v = r.verdicts.back();
    if (!v.Solved())
      r.problems.push_back(where + "not solvable without boosters (" + VerdictName(v.result) +
                           (v.error.empty() ? "" : ": " + v.error) + ")");
    // Must come after the judging, because a stage is judged with what the earlier ones left, not
    // with its own stacks.
    context = NextStageContext(context, board);
  }

  // Lessons and introductions are checked on the main board only, and their findings follow those
  // of the stages.
  std::vector<std::string> scripted;
  if (index == D::kFirstLesson) scripted = CheckFirstLesson(r.boards[0], judge);
  if (index == D::kLocker) scripted = CheckKeyLesson(r.boards[0], judge);
  if (index == D::kHidden) scripted = CheckHiddenLesson(r.boards[0]);
  for (const std::string& p : CheckIntroduction(index, r.boards[0])) scripted.push_back(p);
  r.problems.insert(r.problems.end(), scripted.begin(), scripted.end());
  return r;
}
