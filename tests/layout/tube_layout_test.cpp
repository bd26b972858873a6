/*
 * Checks that a board's stack capacities and level index lead to the expected named layout, and
 * that the layout gives the expected coordinates. One table of boards feeds two tests: the first
 * compares names, the second requires a distinct spot for each stack unless the board stays in its
 * creation row. Later tests pin coordinates of selected stacks by their index in the level, then
 * the log output and the refusal of grids that are short of stacks. The final test goes through
 * LayoutTubes, which applies the chosen positions to real nodes.
 */
#include "board/tube_layout.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "engine/log.h"
#include "board/model/formula_shapes.h"

namespace {

using engine::Vec3;

// A board from (capacity, how many) pairs, in that order.
std::vector<int32_t> Caps(std::vector<std::pair<int32_t, int32_t>> groups) {
  // Expands the pairs into one capacity per stack, keeping the order of the groups: {{5, 10}, {2,
  // 2}} becomes ten 5s followed by two 2s, so indices 10 and 11 are the 2-block stacks.
  std::vector<int32_t> caps;
  for (auto [capacity, count] : groups) caps.insert(caps.end(), size_t(count), capacity);
  return caps;
}

void ExpectAt(const Placement& placed, size_t i, float x, float y) {
  // The two ASSERTs guard the indexing and the dereference below. A failed ASSERT leaves only this
  // helper, so the calling test still goes on to its next stack.
  ASSERT_LT(i, placed.size());
  ASSERT_TRUE(placed[i].has_value()) << "stack " << i << " not placed";
  EXPECT_NEAR(placed[i]->x, x, 1e-4) << "stack " << i;
  EXPECT_NEAR(placed[i]->y, y, 1e-4) << "stack " << i;
  EXPECT_EQ(placed[i]->z, 0) << "stack " << i;
}

// The census is written as (capacity, count) pairs and goes through Caps, so the order of the
// pairs also fixes the order of the stacks.
struct ChoiceCase {
  std::vector<std::pair<int32_t, int32_t>> census;
  int32_t mLevel;
  const char* expected;
};

// One board per rule of every board size, plus the boards that fall through.
const std::vector<ChoiceCase>& ChoiceCases() {
  // Neighbouring rows often differ in one input to show where a rule stops: eight 4-block stacks
  // give Ring at level index 7 but Rows8 at 8, and three 1-block stacks beside ten others give
  // LayoutTypeLv276 when the others hold 5 and LayoutTypeLv61 when they hold 4.
  static const std::vector<ChoiceCase> cases = {
      {{{4, 1}}, 0, "Row"},
      {{{4, 3}, {1, 1}}, 5, "Row"},
      {{{4, 5}}, 0, TubeLayout::kCreationRow},
      {{{10, 3}, {5, 2}, {2, 1}}, 0, "LayoutTypeLv97"},
      {{{4, 6}}, 0, TubeLayout::kCreationRow},
      {{{16, 7}}, 0, "LayoutEdt1"},
      {{{8, 3}, {3, 4}}, 0, "LayoutType1"},
      {{{12, 3}, {4, 4}}, 0, "LayoutTypeLv54"},
      {{{4, 7}}, 0, "Rows7"},
      {{{12, 3}, {3, 5}}, 7, "LayoutTypeLv69"},
      {{{4, 8}}, 7, "Ring"},
      {{{4, 8}}, 8, "Rows8"},
      {{{6, 3}, {3, 6}}, 0, "LayoutType2"},
      {{{6, 9}}, 0, "Grid3x3"},
      {{{5, 9}}, 0, "Cross"},
      {{{4, 9}}, 0, "Cross"},
      {{{6, 6}, {3, 4}}, 0, "LayoutTypeLv52"},
      {{{12, 4}, {3, 6}}, 0, "LayoutType4"},
      {{{8, 7}, {2, 3}}, 0, "LayoutTypeLv237"},
      {{{6, 10}}, 0, "Rows10Tall"},
      {{{4, 10}}, 0, "Rows10"},
      {{{5, 5}, {1, 4}, {3, 1}, {2, 1}}, 0, "LayoutTypeLv257"},
      {{{6, 9}, {4, 2}}, 0, "LayoutTypeLv20"},
      {{{8, 5}, {2, 1}, {1, 3}, {3, 2}}, 0, "LayoutTypeLv79"},
      {{{4, 8}, {2, 2}, {1, 1}}, 0, "LayoutTypeLv88"},
      {{{4, 11}}, 0, "LayoutTypeLv279"},
      {{{7, 11}}, 0, "LayoutType3"},
      {{{4, 12}}, 263, "LayoutTypeLv264"},
      {{{4, 12}}, 262, "Rows12"},
      {{{5, 10}, {2, 2}}, 0, "LayoutTypeLv51"},
      {{{10, 6}, {3, 6}}, 0, "LayoutType11"},
      {{{5, 10}, {1, 3}}, 0, "LayoutTypeLv276"},
      {{{8, 6}, {1, 6}, {4, 1}}, 0, "LayoutTypeLv273"},
      {{{4, 10}, {3, 2}, {2, 1}}, 0, "LayoutType8"},
      {{{4, 9}, {1, 1}, {2, 3}}, 0, "LayoutType10"},
      {{{4, 10}, {1, 3}}, 0, "LayoutTypeLv61"},
      {{{4, 13}}, 0, "Rows13"},
      {{{5, 11}, {1, 2}}, 0, "LayoutTypeLv225"},
      {{{3, 13}}, 0, TubeLayout::kCreationRow},
      {{{5, 8}, {1, 6}}, 0, "LayoutType5"},
      {{{3, 6}, {2, 2}, {1, 6}}, 0, "LayoutType6"},
      {{{8, 3}, {3, 1}, {1, 10}}, 0, "LayoutTypeLv68"},
      {{{5, 10}, {1, 4}}, 0, "LayoutTypeLv210"},
      {{{4, 14}}, 0, TubeLayout::kCreationRow},
      {{{3, 12}, {2, 3}}, 0, "LayoutTypeLv60"},
      {{{3, 14}, {2, 1}}, 0, "LayoutTypeLv66"},
      {{{4, 15}}, 0, "LayoutTypeLv283"},
      {{{3, 14}, {1, 2}}, 0, "LayoutType7"},
      {{{5, 8}, {1, 6}, {3, 2}}, 0, "LayoutType9"},
      {{{1, 15}, {3, 1}}, 0, "LayoutTypeLv59"},
      {{{4, 16}}, 0, TubeLayout::kCreationRow},
      {{{4, 17}}, 0, TubeLayout::kCreationRow},
      {{{1, 17}, {3, 1}}, 0, "LayoutTypeLv239"},
      {{{4, 20}}, 0, TubeLayout::kCreationRow},
      {{{4, 26}}, 0, "Rows26"},
      {{{4, 27}}, 0, TubeLayout::kCreationRow},
  };
  return cases;
}

std::string Describe(const ChoiceCase& c) {
  // Builds the failure text, for example "#12=3 #3=5 level index 7" for three 12-block and five
  // 3-block stacks.
  std::string s;
  for (auto [capacity, count] : c.census) s += "#" + std::to_string(capacity) + "=" + std::to_string(count) + " ";
  return s + "level index " + std::to_string(c.mLevel);
}

TEST(TubeLayoutChoice, EveryRuleOfEveryBoardSizeAndTheFallThroughs) {
  for (const ChoiceCase& c : ChoiceCases()) {
    const TubeLayout chosen = ChooseTubeLayout(Caps(c.census), c.mLevel);
    // EXPECT rather than ASSERT, so one wrong rule does not hide the rows after it.
    EXPECT_EQ(chosen.name, c.expected) << Describe(c);
  }
}

// A typo in a position table shows as two stacks on one spot or a stack left behind.
TEST(TubeLayoutChoice, ANamedShapePlacesEveryStackOnItsOwnSpot) {
  for (const ChoiceCase& c : ChoiceCases()) {
    const std::vector<int32_t> caps = Caps(c.census);
    const TubeLayout chosen = ChooseTubeLayout(caps, c.mLevel);
    // The loop below indexes positions by stack number, so the sizes have to agree first. This
    // holds for the creation row too.
    ASSERT_EQ(chosen.positions.size(), caps.size()) << Describe(c);
    // A board left in its creation row has no new spots to compare; it is enough that the layout
    // reports no move.
    if (chosen.name == TubeLayout::kCreationRow) {
      EXPECT_FALSE(chosen.Moved()) << Describe(c);
      continue;
    }
    std::set<std::pair<long, long>> spots;
    for (size_t i = 0; i < caps.size(); ++i) {
      ASSERT_TRUE(chosen.positions[i].has_value()) << Describe(c) << ": stack " << i << " not placed";
      // Rounding to thousandths makes the coordinates exact set keys: -4.725 becomes -4725. Two
      // stacks on one spot then collapse into one entry and the set ends up smaller than the
      // board.
      spots.insert({std::lround(chosen.positions[i]->x * 1000), std::lround(chosen.positions[i]->y * 1000)});
    }
    EXPECT_EQ(spots.size(), caps.size()) << Describe(c) << " (" << chosen.name << ") puts two stacks on one spot";
  }
}

TEST(TubeLayoutChoice, SmallBoardsStandInOneCentredRow) {
  ExpectAt(ChooseTubeLayout({4}, 0).positions, 0, 0, -1);
  // Mixed capacities make no difference to a row this small. Four stacks stand 2 apart around x =
  // 0, at -3, -1, 1 and 3.
  const Placement four = ChooseTubeLayout({4, 4, 3, 1}, 0).positions;
  for (size_t i = 0; i < 4; ++i) ExpectAt(four, i, -3 + 2 * float(i), -1);
}

// The capacity groups keep level order: the k-th 1-block stack in the file takes the k-th
// 1-block place, however the kinds are interleaved.
TEST(TubeLayoutChoice, CapacityGroupsKeepLevelOrderWhateverTheInterleaving) {
  // The same census as the LayoutTypeLv79 row of the table, shuffled. The 1s are at indices 0, 5
  // and 9, the 3s at 2 and 8, the 2 at 4, and the 8s at 1, 3, 6, 7 and 10.
  const std::vector<int32_t> caps = {1, 8, 3, 8, 2, 1, 8, 8, 3, 1, 8};
  const TubeLayout chosen = ChooseTubeLayout(caps, 0);
  ASSERT_EQ(chosen.name, "LayoutTypeLv79");
  const Placement& p = chosen.positions;
  ExpectAt(p, 0, 0, -4);         // first 1
  ExpectAt(p, 5, 1.2f, -1.75f);  // second 1
  ExpectAt(p, 9, -1.2f, -1.75f);
  ExpectAt(p, 4, 0, -7);  // the 2
  ExpectAt(p, 2, 3.6f, -4);
  ExpectAt(p, 8, -3.6f, -4);
  // The five 8-block stacks fill their row from the centre outwards, right before left: 0, 2.2,
  // -2.2, 4.4, -4.4.
  ExpectAt(p, 1, 0, 1);
  ExpectAt(p, 3, 2.2f, 1);
  ExpectAt(p, 6, -2.2f, 1);
  ExpectAt(p, 7, 4.4f, 1);
  ExpectAt(p, 10, -4.4f, 1);
}

TEST(TubeLayoutChoice, LevelDependentShapes) {
  const TubeLayout ring = ChooseTubeLayout(Caps({{4, 8}}), 7);
  // Index 0 is the top of the ring and index 7 the bottom; index 3 lies at the height halfway
  // between them, (2.8 - 5.2) / 2 = -1.2.
  ExpectAt(ring.positions, 0, 0, 2.8f);
  ExpectAt(ring.positions, 3, -4.725f, -1.2f);
  ExpectAt(ring.positions, 7, 0, -5.2f);
  const TubeLayout rows = ChooseTubeLayout(Caps({{4, 8}}), 8);
  ExpectAt(rows.positions, 0, -3, 1.5f);
  ExpectAt(rows.positions, 7, 3, -4.5f);

  const TubeLayout grid = ChooseTubeLayout(Caps({{4, 12}}), 263);
  // Four columns 2 apart and rows 5 apart: index 5 is row 1, column 1, so x = -3 + 2 and y = 3.5 -
  // 5.
  ExpectAt(grid.positions, 0, -3, 3.5f);
  ExpectAt(grid.positions, 5, -1, -1.5f);
  ExpectAt(grid.positions, 11, 3, -6.5f);
  const TubeLayout sixes = ChooseTubeLayout(Caps({{4, 12}}), 0);
  ExpectAt(sixes.positions, 0, -4.375f, 1.5f);
  ExpectAt(sixes.positions, 11, 4.375f, -4.5f);
}

TEST(TubeLayoutChoice, TheCrossStretchesFurtherForNineFiveBlockStacks) {
  // Both crosses are centred on y = -1.5, but the arm reaches 5.25 up and down here and 4.05
  // below, where a single 4-block stack among the nine is enough to lose the longer form.
  const Placement tall = ChooseTubeLayout(Caps({{5, 9}}), 0).positions;
  ExpectAt(tall, 0, -4.4f, 3.75f);
  ExpectAt(tall, 4, 4.4f, -6.75f);
  const Placement flat = ChooseTubeLayout(Caps({{5, 8}, {4, 1}}), 0).positions;
  ExpectAt(flat, 0, -4.4f, 2.55f);
  ExpectAt(flat, 4, 4.4f, -5.55f);
}

TEST(TubeLayoutChoice, FormulaShapes) {
  const Placement lv276 = ChooseTubeLayout(Caps({{1, 1}, {5, 10}, {1, 2}}), 0).positions;
  // The 1-block stacks sit at indices 0, 11 and 12, so index 1 is the first 5-block stack and
  // index 6 the sixth, which opens the second row of five.
  ExpectAt(lv276, 0, -2.2f, -6);
  ExpectAt(lv276, 1, -4.4f, 3.5f);
  ExpectAt(lv276, 6, -4.4f, -3.5f);
  ExpectAt(lv276, 12, 2.2f, -6);
  const Placement edt = ChooseTubeLayout(Caps({{16, 7}}), 0).positions;
  ExpectAt(edt, 0, -6, -12);
  ExpectAt(edt, 6, 6, -12);
  const Placement lv283 = ChooseTubeLayout(Caps({{4, 15}}), 0).positions;
  // Five columns 2 apart and rows 5.25 apart: index 9 ends the second row at x = -4 + 8 and y =
  // 4.25 - 5.25.
  ExpectAt(lv283, 0, -4, 4.25f);
  ExpectAt(lv283, 9, 4, -1);
  ExpectAt(lv283, 14, 4, -6.25f);
  const Placement rows26 = ChooseTubeLayout(Caps({{4, 26}}), 0).positions;
  // The checked indices fit rows of 7, 6, 6 and 7 stacks, 6 apart in height: index 7 opens the
  // second row, 18 ends the third and 25 ends the last.
  ExpectAt(rows26, 0, -6, 7);
  ExpectAt(rows26, 7, -5, 1);
  ExpectAt(rows26, 18, 5, -5);
  ExpectAt(rows26, 25, 6, -11);
}

TEST(TubeLayoutChoice, EightStackBoardsLogTheirCensus) {
  engine::LogCapture log;
  // Called only for what it logs, so the capture has to exist before it.
  ChooseTubeLayout(Caps({{12, 3}, {3, 5}}), 2);
  EXPECT_TRUE(log.Contains("tube3slot: 5"));
  EXPECT_TRUE(log.Contains("tube12slot: 3"));
  EXPECT_TRUE(log.Contains("layout 69"));
}

TEST(TubeLayoutChoice, GridsRefuseTooFewStacks) {
  engine::LogCapture log;
  // Each grid function gets one stack fewer than it needs, 11 of 12 and 14 of 15. The extra
  // parentheses keep the macro from splitting its argument at the commas inside the braces.
  EXPECT_FALSE((TubeLayout{"LayoutTypeLv264", LayoutTypeLv264(11)}.Moved()));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Không đủ tubes để tạo layout 3x4!"));
  EXPECT_FALSE((TubeLayout{"LayoutTypeLv283", LayoutTypeLv283(14)}.Moved()));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Không đủ tubes để tạo layout 3x5!"));
}

// Applied to plain nodes standing in the creation row.
TEST(LayoutTubes, MovesPlacedNodesAndLeavesUnrecognisedBoardsInTheCreationRow) {
  // The creation row of n nodes: x = 2i - 5, with y and z at 0. The returned vector owns the
  // nodes.
  auto board = [](size_t n) {
    std::vector<std::unique_ptr<engine::Node>> nodes;
    for (size_t i = 0; i < n; ++i) {
      nodes.push_back(std::make_unique<engine::Node>("Tube" + std::to_string(i)));
      nodes.back()->SetLocalPosition({2.f * float(i) - 5, 0, 0});
    }
    return nodes;
  };
  // Borrowed pointers, valid only while the owning vector lives.
  auto raw = [](const std::vector<std::unique_ptr<engine::Node>>& nodes) {
    std::vector<engine::Node*> out;
    for (auto& n : nodes) out.push_back(n.get());
    return out;
  };

  auto five = board(5);
  EXPECT_EQ(LayoutTubes(raw(five), Caps({{4, 5}}), 0).name, TubeLayout::kCreationRow);
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(five[i]->LocalPosition(), Vec3(2.f * float(i) - 5, 0, 0));

  auto seventeen = board(17);
  LayoutTubes(raw(seventeen), Caps({{4, 17}}), 0);
  // The last of 17 nodes is still at its starting x, 2 * 16 - 5 = 27.
  EXPECT_EQ(seventeen[16]->LocalPosition(), Vec3(27, 0, 0));

  auto seven = board(7);
  EXPECT_EQ(LayoutTubes(raw(seven), Caps({{8, 3}, {3, 4}}), 0).name, "LayoutType1");
  // Index 3 is the first 3-block stack and index 6 the fourth. They started at x = 1 and x = 7
  // with y = 0, so these values can only come from the layout.
  EXPECT_NEAR(seven[3]->LocalPosition().x, 2.2f, 1e-5);
  EXPECT_NEAR(seven[3]->LocalPosition().y, 2.4f, 1e-5);
  EXPECT_NEAR(seven[6]->LocalPosition().x, 4.4f, 1e-5);
  EXPECT_NEAR(seven[6]->LocalPosition().y, -3, 1e-5);
}

}  // namespace
