// Locker stacks and the Key booster.
#include "board_fixture.h"

namespace board_test {
namespace {

using SpecialLockerTest = BoardTest;

TEST_F(SpecialLockerTest, EveryKeyOpensOneSlotFromTheBottom) {
  Load(R"({"levelNumber":9,"tubes":[{"layers":[{"ballIds":[1,0,0]}]},{"tubeType":6,"layers":[{"ballIds":[]}]}]})");
  EXPECT_EQ(T(1)->lockCount, 4);
  ASSERT_EQ(T(1)->lockers.size(), 4u);
  Locker* bottom = T(1)->lockers.front();
  Move(0, 1);
  EXPECT_TRUE(Current(1).empty()) << "every slot locked";
  EXPECT_EQ(Selected(), std::vector<int>{}) << "the locker has nothing to pick up either";

  EXPECT_TRUE(gm->FindLockerAndOpen());
  EXPECT_EQ(T(1)->lockCount, 3);
  EXPECT_EQ(T(1)->lockers.size(), 3u);
  EXPECT_EQ(std::count(T(1)->lockers.begin(), T(1)->lockers.end(), bottom), 0) << "the lowest lock went first";
  // The run holds two blocks but one slot is open, so the move splits it and the second block
  // stays behind.
  Move(0, 1);
  EXPECT_EQ(Current(1), File({0})) << "one block for one open slot";
  EXPECT_EQ(Current(0), File({1, 0}));
}

TEST_F(SpecialLockerTest, KeysEmptyTheFirstLockerBeforeTheNext) {
  Load(R"({"tubes":[{"tubeType":6,"maxBallCapacity":3,"layers":[{"ballIds":[]}]},
                    {"layers":[{"ballIds":[]}]},
                    {"tubeType":6,"maxBallCapacity":2,"layers":[{"ballIds":[]}]}]})");
  // The first locker has three slots and takes all three keys, so the locker at the end still has
  // both its locks.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(gm->FindLockerAndOpen());
  EXPECT_EQ(T(0)->lockCount, 0);
  EXPECT_EQ(T(0)->GetMaxBallCapacity(), 3);
  EXPECT_EQ(T(2)->lockCount, 2);
  EXPECT_TRUE(gm->FindLockerAndOpen());
  EXPECT_TRUE(gm->FindLockerAndOpen());
  EXPECT_EQ(T(2)->lockCount, 0);
  EXPECT_FALSE(gm->FindLockerAndOpen()) << "no lock left anywhere";
}

struct FrameCase {
  const char* what;
  const char* tubes;
  // Whether the locker, stack 1 in each case, shows the storage frame.
  bool frame;
};

TEST(SpecialLocker, ALockerSmallerThanTheOrdinaryStacksIsALockedStorage) {
  // A stack without a capacity gets 4 slots, so in the first case both have 4, and in the second
  // the locker's 3 fall short. With no normal stack to measure against, the kind of stack before
  // the locker decides.
  const FrameCase cases[] = {
      {"as big as the normal stacks", R"([{"layers":[]},{"tubeType":6,"layers":[]}])", false},
      {"smaller than the first normal stack", R"([{"layers":[]},{"tubeType":6,"maxBallCapacity":3,"layers":[]}])",
       true},
      {"no normal stack, nothing special before",
       R"([{"tubeType":1,"layers":[]},{"tubeType":6,"maxBallCapacity":3,"layers":[]}])", false},
      {"no normal stack, a special colour before",
       R"([{"tubeType":4,"allowedData":"1","layers":[]},{"tubeType":6,"layers":[]}])", true},
  };
  for (const auto& c : cases) {
    testing_support::Harness h;
    auto level = ParseLevelData(std::string(R"({"tubes":)") + c.tubes + "}", nullptr);
    ASSERT_TRUE(level) << c.what;
    RegisterBoardScene(h.Engine().Scenes(), *level);
    h.LoadScene("Board");
    EXPECT_EQ(GameManager::Instance->tubes.at(1)->IsStorageShown(), c.frame) << c.what;
  }
}

TEST_F(SpecialLockerTest, AnOpenedLockerFullOfOneColourFinishes) {
  // The empty stack of 4 comes first so that the locker is as big as the first normal stack; after
  // the one of 6 it would count as a locked storage.
  Load(R"({"levelNumber":9,"tubes":[{"maxBallCapacity":4,"layers":[]},
    {"maxBallCapacity":6,"layers":[{"ballIds":[0,0,0,0,0]}]},{"tubeType":6,"layers":[{"ballIds":[]}]}]})");
  for (int i = 0; i < 4; ++i) gm->FindLockerAndOpen();
  Tap(1);
  Tap(2);
  // Steps frame by frame to catch the transition while it runs; after Idle only its result could
  // be seen. The limit of 30 frames ends the loop if it does not start.
  for (int f = 0; f < 30 && !T(2)->isTransitionLayering; ++f) h.Frames(1);
  EXPECT_TRUE(T(2)->isTransitionLayering);
  Idle();
  // Four of the five blocks fit; the fifth stays on the stack of 6.
  EXPECT_EQ(Current(2), File({0, 0, 0, 0}));
  EXPECT_TRUE(T(2)->IsTubeFullyComplete());
}

}  // namespace
}  // namespace board_test
