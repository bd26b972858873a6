// The stack's own rules: completion by kind, what may be added, layer bookkeeping, the
// required colour of a layer and the geometry the motion and the markers stand on.
#include "board_fixture.h"

namespace board_test {
namespace {

using TubeRulesTest = BoardTest;

// One row of the completion table; tube is the JSON record of a single stack, spliced into a whole
// level by CompleteOnItsOwn.
struct CompletionCase {
  const char* what;
  const char* tube;  // one stack record
  bool complete;
};

// Whether stack 1 of a board of an empty stack and `tube` counts as complete.
bool CompleteOnItsOwn(const char* tube) {
  // The harness is local, so each case gets its own engine and board, and nothing carries over
  // from the row before.
  testing_support::Harness h;
  // The leading empty stack takes index 0, which is why the stack under test is read at index 1.
  auto level = ParseLevelData(std::string(R"({"tubes":[{"layers":[{"ballIds":[]}]},)") + tube + "]}", nullptr);
  if (!level) return false;
  RegisterBoardScene(h.Engine().Scenes(), *level);
  h.LoadScene("Board");
  // The answer is computed while h is still alive; the board belongs to its engine and must not be
  // used after the return.
  return GameManager::Instance->tubes.at(1)->IsTubeFullyComplete();
}

// Fullness and one colour are not enough by themselves. Four equal blocks complete a normal stack
// but not a storage, and a single block filling a 1-slot stack does not complete it. An empty
// layer completes a normal stack, a storage or a spawner, but not a locker that still has its
// locks.
TEST(TubeRules, CompletionFollowsTheKindOfStack) {
  // Layers after the current one count too: the reloader with [1,1,1,1] then [2,1] has a sorted
  // current layer and is still not complete.
  const CompletionCase cases[] = {
      {"sorted 4 of one colour", R"({"layers":[{"ballIds":[1,1,1,1]}]})", true},
      {"3 of one colour in 4 slots", R"({"layers":[{"ballIds":[1,1,1]}]})", false},
      {"empty normal", R"({"layers":[{"ballIds":[]}]})", true},
      {"one block in a 1-slot stack", R"({"maxBallCapacity":1,"layers":[{"ballIds":[1]}]})", false},
      {"mixed", R"({"layers":[{"ballIds":[1,1,1,2]}]})", false},
      {"storage full of one colour", R"({"tubeType":1,"layers":[{"ballIds":[1,1,1,1]}]})", false},
      {"empty storage", R"({"tubeType":1,"layers":[{"ballIds":[]}]})", true},
      {"reloader, second layer mixed", R"({"tubeType":3,"layers":[{"ballIds":[1,1,1,1]},{"ballIds":[2,1]}]})",
       false},
      {"reloader, both layers sorted", R"({"tubeType":3,"layers":[{"ballIds":[1,1,1,1]},{"ballIds":[2,2,2,2]}]})",
       true},
      {"curtain, sorted behind its curtain", R"({"tubeType":9,"allowedBallId":3,"layers":[{"ballIds":[2,2,2,2]}]})",
       true},
      {"ice holding one block", R"({"tubeType":10,"layers":[{"ballIds":[2]}]})", false},
      {"locker with its locks", R"({"tubeType":6,"layers":[{"ballIds":[]}]})", false},
      {"spawner with a block", R"({"tubeType":2,"layers":[{"ballIds":[2]}]})", false},
      {"spawner spent", R"({"tubeType":2,"layers":[{"ballIds":[]}]})", true},
  };
  for (const auto& c : cases) EXPECT_EQ(CompleteOnItsOwn(c.tube), c.complete) << c.what;
}

TEST_F(TubeRulesTest, AStackWithoutLayersWarnsAndTakesNothing) {
  // The second record has no layers key at all, unlike the empty layer used elsewhere, so there is
  // no current layer to hand out.
  Load(R"({"tubes":[{"layers":[{"ballIds":[1]}]},{"tubeType":0}]})");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Tube 'Tube1' không có BallLayers nào được định nghĩa."));
  Ball* block = T(0)->ballsInTube().front();
  EXPECT_TRUE(T(1)->ballsInTube().empty());
  // ballsInTube() gives a list that can be written to even without a layer. The next call must
  // come back empty, or a block pushed here would turn up in later reads.
  T(1)->ballsInTube().push_back(block);  // the scratch list keeps nothing
  EXPECT_TRUE(T(1)->ballsInTube().empty());
  EXPECT_TRUE(T(1)->IsTubeFullyComplete());
}

TEST_F(TubeRulesTest, AddBallRefusesAFullLayerAndMovesNothing) {
  // Both stacks hold colour 1, so colour cannot be the reason for the refusal; only the four
  // filled slots can.
  Load(R"({"tubes":[{"layers":[{"ballIds":[1,1,1,1]}]},{"layers":[{"ballIds":[1]}]}]})");
  Ball* block = T(1)->ballsInTube().front();
  EXPECT_FALSE(T(0)->CanAddBall(block));
  // A refused AddBall returns the zero vector instead of a slot position. The count and the parent
  // checked below show that the block was neither listed nor moved over.
  EXPECT_EQ(T(0)->AddBall(block), engine::Vec3());
  EXPECT_EQ(T(0)->ballsInTube().size(), 4u);
  EXPECT_EQ(block->Parent(), T(1));
  EXPECT_FALSE(T(0)->CanAddBall(nullptr));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Kiểm tra CanAddBall với bóng null!"));
}

TEST_F(TubeRulesTest, CanAddBallByKind) {
  Load(R"({"tubes":[
    {"layers":[{"ballIds":[3,2]}]},
    {"layers":[{"ballIds":[]}]},
    {"tubeType":2,"layers":[{"ballIds":[]}]},
    {"tubeType":4,"allowedData":"3","layers":[{"ballIds":[]}]},
    {"tubeType":6,"maxBallCapacity":4,"layers":[{"ballIds":[]}]}]})");
  // ballIds run from bottom to top: in [3,2] the front block is file 3 and the back one, file 2,
  // is the top.
  Ball* two = T(0)->ballsInTube().back();   // file 2
  Ball* one = T(0)->ballsInTube().front();  // file 3, the special stack's colour
  // The stack has two free slots, so this refusal comes from colour alone: 3 does not go on a top
  // of 2.
  EXPECT_FALSE(T(0)->CanAddBall(one));      // top colour differs
  EXPECT_TRUE(T(1)->CanAddBall(one));       // empty normal
  // A spawner takes no block by this check even when it is empty.
  EXPECT_FALSE(T(2)->CanAddBall(one));      // empty spawner
  EXPECT_TRUE(T(3)->CanAddBall(one));
  EXPECT_FALSE(T(3)->CanAddBall(two));
  EXPECT_FALSE(T(4)->CanAddBall(one));  // every slot locked
  gm->FindLockerAndOpen();  // the Key: the board's only Locker
  // Opening frees one slot, not all four, and the capacity counts open slots only.
  EXPECT_EQ(T(4)->GetMaxBallCapacity(), 1);
  EXPECT_TRUE(T(4)->CanAddBall(one));
}

TEST_F(TubeRulesTest, SettingAnUnknownLayerLogsAndKeepsTheCurrentOne) {
  Load(R"({"tubes":[{"tubeType":3,"layers":[{"ballIds":[1]},{"ballIds":[2]}]}]})");
  // Only layers 0 and 1 exist. An id out of range must leave idLayerBall as it was, since it is
  // used to index the layers.
  T(0)->SetLayerBallCurrent(5, true, true);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "SetLayerBallCurrent: ID layer không hợp lệ (5) cho Tube 'Tube0'."));
  EXPECT_EQ(T(0)->idLayerBall, 0);
  T(0)->SetLayerBallCurrent(1, true, true);
  EXPECT_EQ(T(0)->idLayerBall, 1);
  // Switching hides the blocks of the old layer and shows those of the new one. They are read
  // through ballLayers because ballsInTube() covers only the current layer.
  EXPECT_FALSE(T(0)->ballLayers[0].ballsInTube[0]->ActiveSelf());
  EXPECT_TRUE(T(0)->ballLayers[1].ballsInTube[0]->ActiveSelf());
}

// A null allowedData stands for a record without the field, and an expected value of -1 means that
// no colour is required.
struct AllowedCase {
  int tubeType;
  const char* allowedData;
  int layer;
  int expected;  // game colour id
};

TEST_F(TubeRulesTest, RequiredColourOfTheCurrentLayer) {
  // Entries are file ids and the result is a game id: 3 gives 1, 0 gives 2 and 4 gives 11, while
  // -1 stays -1. With "3,0" layer 1 picks the second entry, so 2. With "3,-1" layer 2 lies past
  // the two entries and gives -1, whereas a lone "3" still gives 1 there.
  const AllowedCase cases[] = {
      {4, "3", 0, 1}, {4, "3", 2, 1},       // one entry applies to every layer
      {4, "3,0", 1, 2},                     // per layer
      {7, "3,-1", 0, 1}, {7, "3,-1", 1, -1}, {7, "3,-1", 2, -1},  // past the list: none
      {8, " 4 ", 0, 11},                    // blanks allowed, converted
      {8, "", 0, -1}, {0, nullptr, 0, -1},
  };
  Load(R"({"tubes":[{"layers":[{"ballIds":[]}]}]})");
  // One stack is reused for every row by overwriting its fields. Layer numbers beyond its single
  // layer work here because the lookup goes by allowedData, not by the layers present.
  Tube* t = T(0);
  for (const auto& c : cases) {
    // The null check is needed because appending a null char pointer to a std::string is
    // undefined.
    SCOPED_TRACE(std::to_string(c.tubeType) + " '" + (c.allowedData ? c.allowedData : "null") + "' layer " +
                 std::to_string(c.layer));
    t->tubeType = TubeType(c.tubeType);
    t->allowedData = c.allowedData ? std::optional<std::string>(c.allowedData) : std::nullopt;
    t->idLayerBall = c.layer;
    EXPECT_EQ(t->GetAllowedId(), c.expected);
  }
}

TEST_F(TubeRulesTest, SlotsPeakAndPartSizesFollowTheCapacity) {
  // Two blocks in five slots: the sizes below must come from the capacity, not from the number of
  // blocks.
  Load(R"({"tubes":[{"maxBallCapacity":5,"layers":[{"ballIds":[1,1]}]}]})");
  Tube* t = T(0);
  const engine::Vec3 base = t->WorldPosition();
  EXPECT_EQ(t->GetBallPosition(3), base + engine::Vec3(0, 3 * t->ballVerticalOffset, 0));
  // Slot 0 lies on the base, so the top slot is number 4. The peak is one step above it, at 5
  // offsets, plus peakHeightOffset.
  EXPECT_FLOAT_EQ(t->GetPeakPosition().y, base.y + 5 * t->ballVerticalOffset + t->peakHeightOffset);
  const float h = 5 * t->ballVerticalOffset;
  EXPECT_FLOAT_EQ(t->box2d->size.y, h + 0.2f);
  // The offset is the centre of the box. Half the size either way puts its bottom edge 0.2 below
  // the base and its top edge at h.
  EXPECT_FLOAT_EQ(t->box2d->offset.y, (h + 0.2f) / 2 - 0.2f);
  EXPECT_FLOAT_EQ(t->mVisual->size.y, h + 0.12f);
  EXPECT_FLOAT_EQ(t->mVisualSorted->size.y, h + 0.25f);
  // Blocks stand in their slots.
  EXPECT_EQ(t->ballsInTube()[1]->WorldPosition(), t->GetBallPosition(1));
}

}  // namespace
}  // namespace board_test
