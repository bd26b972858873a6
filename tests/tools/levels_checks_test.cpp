// The validator's checks catch what a broken level file would get wrong.
#include <gtest/gtest.h>

#include <map>

#include "engine/log.h"
#include "tools/validate/board_checks.h"
#include "tools/validate/difficulty_checks.h"
#include "tools/validate/level_checks.h"

namespace {

// Plain stacks of four: each list is one stack's only layer.
LevelData Plain(const std::vector<std::vector<int32_t>>& stacks, int32_t capacity = 4) {
  LevelData level;
  for (const auto& ids : stacks) {
    TubeData t;
    t.maxBallCapacity = capacity;
    t.layers = {{ids}};
    level.tubes.push_back(t);
  }
  return level;
}

bool Mentions(const std::vector<std::string>& problems, const std::string& words) {
  for (const std::string& p : problems)
    if (p.find(words) != std::string::npos) return true;
  return false;
}

TEST(LevelsChecks, BoardShapeNeedsANamedLayoutRoomAndAFittingCamera) {
  engine::LogCapture quiet;
  struct Case {
    LevelData board;
    const char* problem;  // nullptr: the board passes
  };
  LevelData fourTall = Plain({{}, {}, {}, {}}, 16);
  LevelData ringLevel = Plain({{0, 1, 0, 1}, {1, 0, 1, 0}, {2, 2, 3}, {3, 3, 2}, {}, {}, {}, {}});
  const std::vector<Case> cases = {
      {Plain({{0, 1, 0, 1}, {1, 0, 1, 0}, {}}), nullptr},
      {Plain({{0, 1}, {1, 0}, {}, {}, {}}), "no layout places 5 stacks"},
      {fourTall, "camera fit runs out of vertical steps"},
      // Eight stacks of six in two rows of four: the lower row reaches into the upper one.
      {Plain({{}, {}, {}, {}, {}, {}, {}, {}}, 6), "overlap on screen"},
      {Plain({{0, 0, 0, 0, 0}, {}}), ""},  // a layer over capacity: the file checker words it
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const BoardShapeReport r = CheckBoardShape(cases[i].board, 8, false);
    if (!cases[i].problem) {
      EXPECT_TRUE(r.Ok()) << i << ": " << r.problems.front();
      EXPECT_EQ(r.layout.name, "Row");
    } else {
      EXPECT_TRUE(Mentions(r.problems, cases[i].problem)) << i;
    }
  }
  // The odd level's eight stacks make the ring, which fits.
  EXPECT_TRUE(CheckBoardShape(ringLevel, 7, false).Ok());
  EXPECT_EQ(CheckBoardShape(ringLevel, 7, false).layout.name, "Ring");
}

TEST(LevelsChecks, KindAndStagesAreThoseOfTheCatalogue) {
  engine::LogCapture quiet;
  const std::string normal =
      R"({"tubes":[{"layers":[{"ballIds":[0,1,0,1]}]},{"layers":[{"ballIds":[1,0,1,0]}]},{"layers":[{"ballIds":[]}]}]})";
  const std::string ice =
      R"({"tubes":[{"layers":[{"ballIds":[0,1,0,1]}]},{"layers":[{"ballIds":[1,0,1]}]},{"tubeType":10,"layers":[{"ballIds":[0]}]}]})";
  std::map<std::string, std::string> files;
  LevelTextSource source = [&](const std::string& name) { return files.count(name) ? files[name] : ""; };

  files = {{"Levels/Level_51", normal}};
  EXPECT_TRUE(CheckLevel(50, 0, false, source, JudgeBoard).Ok());
  // Listed as normal, but the file has ice.
  files = {{"Levels/Level_51", ice}};
  LevelReport r = CheckLevel(50, 0, false, source, JudgeBoard);
  EXPECT_EQ(r.kind, 6);
  EXPECT_TRUE(Mentions(r.problems, "the catalogue lists 0"));
  EXPECT_TRUE(Mentions(r.problems, "Ice before its introduction"));
  // A multi-stage level without its "b" stage.
  files = {{"Levels/Level_51", normal}, {"Levels/Level_51a", normal}};
  r = CheckLevel(50, 1, false, source, JudgeBoard);
  EXPECT_TRUE(Mentions(r.problems, "needs both stage files"));
  files["Levels/Level_51b"] = normal;
  EXPECT_TRUE(CheckLevel(50, 1, false, source, JudgeBoard).Ok());
  // An early level with five colours teaches too much at once.
  files = {{"Levels/Level_6", R"({"tubes":[{"layers":[{"ballIds":[0,1,2]}]},{"layers":[{"ballIds":[3,4]}]}]})"}};
  EXPECT_TRUE(Mentions(CheckLevel(5, 0, false, source, JudgeBoard).problems, "5 colours on a teaching level"));
  // No file at all, and a file that is not a level.
  files.clear();
  EXPECT_TRUE(Mentions(CheckLevel(50, 0, false, source, JudgeBoard).problems, "is missing"));
  files = {{"Levels/Level_51", "{\"tubes\": 3}"}};
  EXPECT_TRUE(Mentions(CheckLevel(50, 0, false, source, JudgeBoard).problems, "does not read"));
}

TEST(LevelsChecks, UnsolvableBoardFails) {
  engine::LogCapture quiet;
  // Two full stacks of two colours and no room to move.
  std::map<std::string, std::string> files = {
      {"Levels/Level_51", R"({"tubes":[{"layers":[{"ballIds":[0,1,0,1]}]},{"layers":[{"ballIds":[1,0,1,0]}]}]})"}};
  LevelTextSource source = [&](const std::string& name) { return files.count(name) ? files[name] : ""; };
  const LevelReport r = CheckLevel(50, 0, false, source, JudgeBoard);
  EXPECT_TRUE(Mentions(r.problems, "not solvable without boosters"));
  EXPECT_FALSE(r.AllSolved());
}

TEST(LevelsChecks, LessonsNeedWhatTheirScriptsPointAt) {
  engine::LogCapture quiet;
  // Stack 1's top block goes to the empty stack 2, then stack 0's top block onto stack 1.
  EXPECT_TRUE(CheckFirstLesson(Plain({{3, 3, 3, 4}, {4, 4, 4, 3}, {}}), JudgeBoard).empty());
  EXPECT_FALSE(CheckFirstLesson(Plain({{3, 3, 3, 4}, {4, 4, 4, 3}, {4}}), JudgeBoard).empty());
  EXPECT_FALSE(CheckFirstLesson(Plain({{3, 3, 3, 4}, {}, {}}), JudgeBoard).empty());

  LevelData key = Plain({{6, 0, 0}, {6, 0}, {6, 0, 6}, {}});
  key.tubes[3].tubeType = int32_t(TubeType::Locker);
  EXPECT_TRUE(CheckKeyLesson(key, JudgeBoard).empty());
  EXPECT_FALSE(CheckKeyLesson(Plain({{6, 0, 0}, {6, 0}, {6, 0, 6}, {}}), JudgeBoard).empty()) << "no Locker";
  LevelData blocked = key;
  blocked.tubes[1].layers[0].ballIds = {0, 6};  // stack 1 shows another colour: the taps move nothing
  EXPECT_FALSE(CheckKeyLesson(blocked, JudgeBoard).empty());

  LevelData hidden = Plain({{1, 2, 1}, {2, 1, 2}, {}});
  EXPECT_FALSE(CheckHiddenLesson(hidden).empty());
  hidden.tubes[0].tubeType = int32_t(TubeType::Hidden);
  EXPECT_TRUE(CheckHiddenLesson(hidden).empty());
}

TEST(LevelsChecks, IntroductionsShowTheirMechanic) {
  LevelData plain = Plain({{0, 1}, {1, 0}, {}});
  for (int32_t index : {7, 11, 31, 209, 212, 251}) EXPECT_FALSE(CheckIntroduction(index, plain).empty()) << index;
  EXPECT_TRUE(CheckIntroduction(12, plain).empty());
  LevelData leaves = plain;
  leaves.tubes[2].mappleData = 1;  // leaves over an empty stack hide nothing
  EXPECT_FALSE(CheckIntroduction(251, leaves).empty());
  leaves.tubes[0].mappleData = 1;
  EXPECT_TRUE(CheckIntroduction(251, leaves).empty());
  EXPECT_TRUE(CheckDebuts(251, leaves).empty());
  EXPECT_FALSE(CheckDebuts(250, leaves).empty());
}

LevelReport Measured(int32_t index, int32_t moves, int64_t effort, bool hard = false) {
  LevelReport r;
  r.index = index;
  r.hard = hard;
  BoardVerdict v;
  v.result = BoardVerdict::Result::Solved;
  v.moves = moves;
  v.effort = effort;
  r.verdicts = {v};
  return r;
}

TEST(LevelsChecks, DifficultyRisesAndHardLevelsStandOut) {
  DifficultyRules rules;
  rules.bandSize = 10;
  std::vector<LevelReport> levels;
  for (int32_t i = 0; i < 30; ++i) levels.push_back(Measured(i, 10 + i / 2, 100));
  levels[15] = Measured(15, 30, 400, true);
  DifficultyReport d = CheckDifficulty(levels, rules);
  EXPECT_TRUE(d.Ok()) << (d.curveProblems.empty() ? d.hardProblems.front().second : d.curveProblems.front());

  // A hard level with more moves but no more search than its neighbours is not clearly harder.
  levels[15] = Measured(15, 30, 100, true);
  d = CheckDifficulty(levels, rules);
  ASSERT_EQ(d.hardProblems.size(), 1u);
  EXPECT_EQ(d.hardProblems[0].first, 15);

  // The last band easier than the one before.
  levels[15] = Measured(15, 30, 400, true);
  for (int32_t i = 20; i < 30; ++i) levels[size_t(i)] = Measured(i, 8, 100);
  d = CheckDifficulty(levels, rules);
  EXPECT_FALSE(d.curveProblems.empty());
}

}  // namespace
