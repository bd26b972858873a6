// Built-in boards played on the game's own board model: the first lesson's taps do what
// its texts say, and the solver's solutions, tapped stack by stack, win the boards. This
// ties the validator's verdicts to the rules the player meets.
#include <gtest/gtest.h>

#include "board/board_fixture.h"
#include "board/kest_data_utils.h"
#include "tools/solver/solver.h"

namespace {

class LevelsPlay : public board_test::BoardTest {
 protected:
  void LoadBuiltIn(const std::string& name) { Load(Kest_DataUtils::GetDataClientByResources("Levels/" + name)); }

  // The solver's answer for the board as the game laid it out.
  std::vector<solver::SolverMove> Solution() {
    solver::BoardSetup setup;
    for (Tube* t : gm->tubes) setup.stackHeights.push_back(t->WorldPosition().y);
    std::string why;
    auto board = solver::SolverBoard::Build(gm->levelData, setup, &why);
    EXPECT_TRUE(board) << why;
    if (!board) return {};
    const solver::SolveResult r = solver::Solve(*board, {});
    EXPECT_EQ(r.status, solver::SolveStatus::Solved);
    return r.moves;
  }
};

TEST_F(LevelsPlay, FirstLessonTapsDoWhatItsTextsSay) {
  LoadBuiltIn("Level_1");
  // "Tap the stack to select the top block".
  ASSERT_TRUE(Tap(1));
  ASSERT_EQ(Selected().size(), 1u);
  const int lifted = Selected()[0];
  // "Tap an empty stack to move the block".
  ASSERT_TRUE(Current(2).empty());
  Tap(2);
  Idle();
  EXPECT_EQ(Current(2), std::vector<int>{lifted});
  // "Stack SAME COLOR blocks": stack 0's top block goes onto the three of its colour.
  Tap(0);
  ASSERT_EQ(Selected().size(), 1u);
  const int top = Selected()[0];
  Tap(1);
  Idle();
  EXPECT_EQ(Current(1), std::vector<int>(4, top));
  EXPECT_TRUE(T(1)->IsTubeFullyComplete());
}

// Every board (stages included) of every third level and of the lessons and introductions:
// about a third of all boards, every kind and mechanic among them. The validator settles
// all of them with the solver; this keeps the solver honest about the board's rules.
std::vector<std::string> SampledBoards() {
  std::vector<std::string> names;
  for (int32_t index = 0; index < 350; ++index) {
    const bool taught = index < 12 || index == 31 || index == 209 || index == 212 || index == 251;
    if (index % 3 != 0 && !taught) continue;
    for (const char* stage : {"", "a", "b"}) {
      const std::string name = "Level_" + std::to_string(index + 1) + stage;
      if (!Kest_DataUtils::GetDataClientByResources("Levels/" + name).empty()) names.push_back(name);
    }
  }
  return names;
}

TEST_F(LevelsPlay, SolverSolutionsWinOnTheBoard) {
  const std::vector<std::string> names = SampledBoards();
  ASSERT_GT(names.size(), 140u);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    log.Clear();
    LoadBuiltIn(name);
    const std::vector<solver::SolverMove> moves = Solution();
    ASSERT_FALSE(moves.empty());
    for (const solver::SolverMove& m : moves) {
      ASSERT_FALSE(m.IsKey()) << "no keys were allowed";
      Move(m.from, m.to);
    }
    EXPECT_TRUE(log.Contains("Board won")) << "after " << moves.size() << " moves";
  }
}

}  // namespace
