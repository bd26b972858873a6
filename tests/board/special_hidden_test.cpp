// Hidden stacks: which blocks start covered, how covers come off, and the Hidden booster.
#include "board_fixture.h"

namespace board_test {
namespace {

class SpecialHiddenTest : public BoardTest {
 protected:
  // Reads the covers off the blocks themselves, bottom to top. A block counts as covered while its
  // effect is still on the way, so the tests let the effect run out before they ask.
  std::vector<bool> Covered(int i) {
    std::vector<bool> out;
    for (const Ball* b : T(i)->ballsInTube()) out.push_back(b->IsCovered());
    return out;
  }
  // The same list from the model, to be held against what the blocks show.
  std::vector<bool> ModelCovered(int i) {
    const board::StackCell& c = gm->Position().cells.at(size_t(i));
    std::vector<bool> out;
    for (int k = 0; k < c.count; ++k) out.push_back(c.Covered(k));
    return out;
  }
};

TEST_F(SpecialHiddenTest, OnlyTheTopAndItsColourStartUncovered) {
  // Bottom to top: blue, red, blue, green; and red, blue, red, red.
  Load(R"({"levelNumber":9,"tubes":[
    {"tubeType":5,"layers":[{"ballIds":[4,0,4,5]}]},
    {"tubeType":5,"layers":[{"ballIds":[0,4,0,0]}]},
    {"layers":[{"ballIds":[]}]}]})");
  EXPECT_EQ(Covered(0), (std::vector<bool>{true, true, true, false}));
  // The top is colour 0, so the 0 at the bottom is uncovered too, although a covered 4 lies
  // between them.
  EXPECT_EQ(Covered(1), (std::vector<bool>{false, true, false, false}));
  Tap(1);
  EXPECT_EQ(Selected(), File({0, 0})) << "the pick-up stops at the covered blue";
}

TEST_F(SpecialHiddenTest, MovingTheTopAwayUncoversTheNextRunWithoutEffect) {
  Load(R"({"levelNumber":9,"tubes":[
    {"tubeType":5,"layers":[{"ballIds":[4,0,4,5]}]},
    {"layers":[{"ballIds":[]}]}]})");
  Move(0, 1);
  EXPECT_EQ(Current(0), File({4, 0, 4}));
  h.RunFor(0.3);  // the cover fades for 0.25 s
  // With 5 gone the new top 4 is uncovered, but the 4 at the bottom stays covered: after a move
  // only the run on top opens, not every block of its colour.
  EXPECT_EQ(Covered(0), (std::vector<bool>{true, true, false}));
}

TEST_F(SpecialHiddenTest, TheBoosterUncoversOneBlockOnEveryHiddenStack) {
  Load(R"({"levelNumber":9,"tubes":[
    {"tubeType":5,"layers":[{"ballIds":[1,0,4,5]}]},
    {"tubeType":5,"layers":[{"ballIds":[1,4]}]},
    {"tubeType":5,"layers":[{"ballIds":[0,4]}]},
    {"layers":[{"ballIds":[0]}]}]})");
  EXPECT_TRUE(gm->OpenHidden());
  h.RunFor(1.0);  // the spark flies for 0.5 s, then the cover fades
  EXPECT_EQ(Covered(0), (std::vector<bool>{true, true, false, false}));
  EXPECT_EQ(Covered(1), (std::vector<bool>{false, false}));
  EXPECT_EQ(Covered(2), (std::vector<bool>{false, false}));
  // The two-block stacks have nothing left to uncover; the booster still works because the first
  // stack has two covers to go, one per use.
  for (int use = 0; use < 2; ++use) {
    EXPECT_TRUE(gm->OpenHidden());
    h.RunFor(1.0);
  }
  EXPECT_EQ(Covered(0), (std::vector<bool>{false, false, false, false}));
  EXPECT_FALSE(gm->OpenHidden()) << "nothing covered anywhere";
}

TEST_F(SpecialHiddenTest, AQuickSecondPressUncoversTheNextBlockNotTheFadingOne) {
  Load(R"({"levelNumber":9,"tubes":[
    {"tubeType":5,"layers":[{"ballIds":[1,0,4,5]}]},
    {"layers":[{"ballIds":[0]}]}]})");
  ASSERT_TRUE(gm->OpenHidden());
  h.RunFor(0.2);  // the first block is still covered while its spark flies
  ASSERT_TRUE(gm->OpenHidden()) << "a second booster must still uncover something";
  h.RunFor(1.0);
  // Two presses took two covers, from slot 2 and then slot 1. Had the second press picked slot 2
  // again, slot 1 would still be covered.
  EXPECT_EQ(Covered(0), (std::vector<bool>{true, false, false, false}));
}

TEST_F(SpecialHiddenTest, UndoNeverCoversABlockAgain) {
  Load(R"({"levelNumber":9,"tubes":[{"tubeType":5,"layers":[{"ballIds":[4,0,5]}]},{"layers":[{"ballIds":[]}]}]})");
  Move(0, 1);
  h.RunFor(0.3);
  EXPECT_TRUE(gm->UndoLastMove());
  Idle();
  EXPECT_EQ(Current(0), File({4, 0, 5}));
  // Slot 1 became the top when 5 left and was uncovered; it stays so after 5 is back above it.
  EXPECT_EQ(Covered(0), (std::vector<bool>{true, false, false}));
}

TEST_F(SpecialHiddenTest, UndoOfALayerAdvanceKeepsTheBoostersRevealForTheLayerComingBack) {
  // The first layer finishes; the second comes up with its bottom and third blocks covered.
  Load(R"({"levelNumber":9,"tubes":[
    {"tubeType":5,"layers":[{"ballIds":[0,0,0]},{"ballIds":[1,2,1,2]}]},
    {"layers":[{"ballIds":[0]}]},
    {"layers":[{"ballIds":[]}]}]})");
  // The fourth 0 completes the first layer and brings up 1,2,1,2, where the top 2 and the other 2
  // in slot 1 are uncovered.
  Move(1, 0);
  ASSERT_EQ(T(0)->idLayerBall, 1);
  ASSERT_EQ(Covered(0), (std::vector<bool>{true, false, true, false}));
  ASSERT_TRUE(gm->OpenHidden());
  h.RunFor(1.0);
  ASSERT_TRUE(gm->UndoLastMove());
  Idle();
  ASSERT_EQ(T(0)->idLayerBall, 0);
  // Finishing the layer again brings the second one back up. It must show slot 2 as the booster
  // left it, not the covers it first started with.
  Move(1, 0);
  EXPECT_EQ(Covered(0), (std::vector<bool>{true, false, false, false}));
  EXPECT_EQ(ModelCovered(0), Covered(0)) << "the model and the stack see other covers";
}

}  // namespace
}  // namespace board_test
