/*
 * Checks that building a board places its stacks, measures them and then widens the camera until
 * they clear an on-screen button. The layout is installed on the board controller while the scene
 * is built, so each BuildBoard call goes through it. The fit goes on over several frames, so the
 * tests run the clock before they read the camera size. A further board must start its own fit
 * from the beginning, even if the last one is still going.
 */
#include "layout/board_layout_hooks.h"

#include <gtest/gtest.h>

#include "board/game_manager.h"
#include "board/tube.h"
#include "layout/tube_layout.h"
#include "support/harness.h"

namespace {

using engine::Vec3;

// Makes one tube per capacity, each with a single layer filled to the top with value 0: a capacity
// of 3 gives {0, 0, 0}.
LevelData Board(std::vector<int32_t> capacities) {
  LevelData level;
  for (int32_t c : capacities) {
    TubeData t;
    t.maxBallCapacity = c;
    t.layers.push_back({std::vector<int32_t>(size_t(c), 0)});
    level.tubes.push_back(t);
  }
  return level;
}

// A play scene's board controller with the layout installed, on real stacks.
class BoardLayoutTest : public ::testing::Test {
 protected:
  testing_support::Harness h;
  engine::Camera* cam = nullptr;
  GameManager* gm = nullptr;
  // A point on the screen, not in the world: where it falls in the world depends on the camera's
  // size, so it must be converted again after each change of size.
  static Vec3 Button() { return {500, 900, 0}; }

  void SetUp() override {
    h.Engine().Scenes().Register("Play", [this](engine::Scene& s) {
      cam = s.AddRoot<engine::Camera>("Main Camera");
      gm = s.AddRoot<GameManager>();
      InstallBoardLayout(*gm, Button);
    });
    h.LoadScene("Play");
  }

  // After the fit the board's peak and rightmost stack clear the button by the margins, or
  // the fit gave up at its limit.
  void ExpectFitted() {
    const Vec3 button = cam->ScreenToWorldPoint(Button());
    const float margin = CameraFit::HorizontalMargin(int32_t(gm->tubes.size()), gm->mLevel);
    EXPECT_LE(gm->maxPosBallY, button.y - CameraFit::VerticalMargin(gm->multiLevel) + 1e-4);
    EXPECT_LE(gm->maxPosBallX, button.x - margin + 1e-4);
    // One step less would not have done.
    const float tighter = cam->orthographicSize - CameraFit::kStep;
    // Shows that the fit stopped at the first size that works: one step smaller, at least one of
    // the two margins must fail. At the start size there is no smaller step to try. The camera's
    // size is put back because the caller may go on to read it.
    if (tighter >= CameraFit::kStartSize) {
      const float saved = cam->orthographicSize;
      cam->orthographicSize = tighter;
      const Vec3 b = cam->ScreenToWorldPoint(Button());
      EXPECT_TRUE(gm->maxPosBallY > b.y - CameraFit::VerticalMargin(gm->multiLevel) || gm->maxPosBallX > b.x - margin);
      cam->orthographicSize = saved;
    }
  }
};

TEST_F(BoardLayoutTest, StacksArePlacedBeforeTheBoardIsMeasuredThenTheCameraFits) {
  // The level has to be set before the build, since its being odd selects the ring.
  gm->mLevel = 7;
  gm->BuildBoard(Board({4, 4, 4, 4, 4, 4, 4, 4}));
  // The ring of an odd level.
  EXPECT_NEAR(gm->tubes[0]->LocalPosition().y, 2.8f, 1e-5);
  EXPECT_NEAR(gm->tubes[4]->LocalPosition().x, 4.725f, 1e-5);
  EXPECT_NEAR(gm->maxPosBallX, 4.725f, 1e-5);
  EXPECT_NEAR(gm->maxPosBallY, gm->tubes[0]->GetPeakPosition().y, 1e-5);
  h.RunFor(1.5);
  EXPECT_GT(cam->orthographicSize, CameraFit::kStartSize);
  ExpectFitted();
}

TEST_F(BoardLayoutTest, EveryStageIsLaidOutAndFittedAfresh) {
  gm->BuildBoard(Board(std::vector<int32_t>(26, 4)));
  h.RunFor(1.5);
  const float tallBoard = cam->orthographicSize;
  ExpectFitted();

  gm->BuildBoard(Board({4, 4, 3}));
  EXPECT_EQ(gm->tubes[0]->LocalPosition(), Vec3(-2, -1, 0));
  h.RunFor(0.5);
  EXPECT_LT(cam->orthographicSize, tallBoard);
  // The small board ends at the start size, so its fit began there and not at the wide view left
  // by the 26 stacks.
  EXPECT_FLOAT_EQ(cam->orthographicSize, CameraFit::kStartSize);
}

TEST_F(BoardLayoutTest, ANewBoardStopsTheFitOfTheOneBefore) {
  gm->BuildBoard(Board(std::vector<int32_t>(26, 4)));
  // A short run, so that the second board arrives early in the first one's fit. If that fit went
  // on, it would widen the camera past the start size during the next 1.5 seconds.
  h.RunFor(0.2);
  gm->BuildBoard(Board({4, 4}));
  h.RunFor(1.5);
  EXPECT_FLOAT_EQ(cam->orthographicSize, CameraFit::kStartSize);
}

}  // namespace
