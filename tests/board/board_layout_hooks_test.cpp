#include "board/board_layout_hooks.h"

#include <gtest/gtest.h>

#include "board/game_manager.h"
#include "board/tube.h"
#include "board/tube_layout.h"
#include "support/harness.h"

#include <cmath>

namespace {

using engine::Vec3;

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

// A play scene's board controller with the layout installed, on real stacks, under a top
// band and a bottom band of interface.
class BoardLayoutTest : public ::testing::Test {
 protected:
  testing_support::Harness h;
  engine::Camera* cam = nullptr;
  GameManager* gm = nullptr;
  float bottomBar = 150;  // window pixels from the bottom edge

  void SetUp() override {
    h.Engine().Screen().width = 540;
    h.Engine().Screen().height = 960;
    h.Engine().Scenes().Register("Play", [this](engine::Scene& s) {
      cam = s.AddRoot<engine::Camera>("Main Camera");
      gm = s.AddRoot<GameManager>();
      InstallBoardLayout(*gm, [this](OverlayBars& out) {
        out.push_back({"top", {0, 840, 540, 120}});
        out.push_back({"bottom", {60, 0, 420, bottomBar}});
      });
    });
    h.LoadScene("Play");
  }

  // Every stack inside the free band, and the board touching it on at least one side.
  void ExpectFitted() {
    const PixelRect board = board_fit::ToPixels(*cam, BoardBox(*gm));
    EXPECT_GE(board.x, -0.5f);
    EXPECT_LE(board.Right(), 540.5f);
    EXPECT_GE(board.y, bottomBar - 0.5f);
    EXPECT_LE(board.Top(), 840.5f);
    const float maxPpu = board_fit::MaxPixelsPerUnit({540, 960});
    const float ppu = 1 / cam->UnitsPerPixel();
    const PixelRect area = board_fit::FreeArea({540, 960}, FitterOf(*gm)->Bars(), board_fit::kMarginCanvas * 0.5f);
    EXPECT_TRUE(std::fabs(ppu - maxPpu) < 0.01f || std::fabs(board.w - area.w) < 0.5f || std::fabs(board.h - area.h) < 0.5f)
        << "ppu " << ppu << " board " << board.w << "x" << board.h << " area " << area.w << "x" << area.h;
    // Centred in the free band.
    EXPECT_NEAR(board.x + board.w / 2, area.x + area.w / 2, 0.5f);
    EXPECT_NEAR(board.y + board.h / 2, area.y + area.h / 2, 0.5f);
  }
};

TEST_F(BoardLayoutTest, StacksArePlacedBeforeTheBoardIsMeasuredThenTheCameraFits) {
  gm->mLevel = 7;
  gm->BuildBoard(Board({4, 4, 4, 4, 4, 4, 4, 4}));
  // The ring of an odd level.
  EXPECT_NEAR(gm->tubes[0]->LocalPosition().y, 2.8f, 1e-5);
  EXPECT_NEAR(gm->tubes[4]->LocalPosition().x, 4.725f, 1e-5);
  EXPECT_NEAR(gm->maxPosBallX, 4.725f, 1e-5);
  ExpectFitted();
}

TEST_F(BoardLayoutTest, EveryStageIsFittedAfreshAndASmallBoardKeepsItsUsualSize) {
  gm->BuildBoard(Board(std::vector<int32_t>(26, 4)));
  const float tallBoard = cam->orthographicSize;
  ExpectFitted();

  gm->BuildBoard(Board({4, 4, 3}));
  EXPECT_EQ(gm->tubes[0]->LocalPosition(), Vec3(-2, -1, 0));
  EXPECT_LT(cam->orthographicSize, tallBoard);
  EXPECT_NEAR(1 / cam->UnitsPerPixel(), board_fit::MaxPixelsPerUnit({540, 960}), 1e-3);
  ExpectFitted();
}

TEST_F(BoardLayoutTest, FollowsTheWindowAndTheBarsAsTheyChange) {
  gm->BuildBoard(Board(std::vector<int32_t>(26, 4)));
  bottomBar = 400;  // a notice comes up over the booster bar
  h.Frames(1);
  ExpectFitted();
  h.Engine().Screen().width = 1280;
  h.Engine().Screen().height = 720;
  h.Frames(1);
  const PixelRect board = board_fit::ToPixels(*cam, BoardBox(*gm));
  // The bars were given for the portrait window; the board stays inside the new one.
  EXPECT_GE(board.x, 0);
  EXPECT_LE(board.Right(), 1280);
  EXPECT_GE(board.y, 0);
  EXPECT_LE(board.Top(), 720);
}

}  // namespace
