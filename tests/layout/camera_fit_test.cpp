#include "layout/camera_fit.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "support/harness.h"

namespace {

using engine::Vec3;

// A board's scene: the game camera and a behaviour to run the fit on.
class CameraFitTest : public ::testing::Test {
 protected:
  testing_support::Harness h;
  engine::LogCapture log;
  engine::Camera* cam = nullptr;
  engine::Behaviour* host = nullptr;
  CameraFitResult result;

  void SetUp() override {
    h.Engine().Scenes().Register("Fit", [this](engine::Scene& s) {
      cam = s.AddRoot<engine::Camera>("Main Camera");
      cam->orthographicSize = 5;
      host = s.AddRoot<engine::Behaviour>("Host");
    });
    h.LoadScene("Fit");
  }

  // The button in the screen's top right corner: the head line is the view's top edge and
  // the side line its right edge, so the expected sizes are easy to work out by hand.
  static Vec3 Corner() { return {540, 960, 0}; }

  void Start(CameraFitBoard board, ScreenPointSource button = Corner) {
    host->StartCoroutine(Camsizelize(cam, board, std::move(button), &result));
  }
  // Runs until the fit is over (at most the two phases' 62 steps and the wait).
  void RunToEnd() {
    for (int i = 0; i < 80 && !result.finished; ++i) h.Frames(1);
    ASSERT_TRUE(result.finished);
  }
};

TEST_F(CameraFitTest, ABoardThatFitsKeepsSizeTenAfterTheWait) {
  Start({.maxPosBallX = 3, .maxPosBallY = 6, .tubeCount = 4});
  h.RunFor(0.05);
  EXPECT_EQ(cam->orthographicSize, 5) << "nothing changes during the first 0.1 s";
  RunToEnd();
  EXPECT_FLOAT_EQ(cam->orthographicSize, 10);
  EXPECT_EQ(result.stepsY + result.stepsX, 0);
  EXPECT_FALSE(log.Contains("Zoom"));
}

// Head line = size, side line = size * 9/16 with the button in the corner.
TEST_F(CameraFitTest, GrowsUntilPeakAndRightmostStackClearTheirMargins) {
  struct Case {
    CameraFitBoard board;
    int stepsY, stepsX;
  };
  const Case cases[] = {
      // peak 10.05 + 2.5 needs 12.55: 13 steps.
      {{.maxPosBallY = 10.05f, .tubeCount = 9}, 13, 0},
      // a multi-stage board keeps 3 below the button: 13.05, 16 steps.
      {{.maxPosBallY = 10.05f, .multiLevel = true, .tubeCount = 9}, 16, 0},
      // 6.1 + 0.75 needs 12.18: 11 steps; twelve stacks keep 0.5: 11.73, 9 steps.
      {{.maxPosBallX = 6.1f, .tubeCount = 10}, 0, 11},
      {{.maxPosBallX = 6.1f, .tubeCount = 12}, 0, 9},
      // eight stacks: the smaller margin on odd levels only.
      {{.maxPosBallX = 6.1f, .tubeCount = 8, .mLevel = 7}, 0, 9},
      {{.maxPosBallX = 6.1f, .tubeCount = 8, .mLevel = 8}, 0, 11},
      // the vertical growth counts towards the side line too.
      {{.maxPosBallX = 6.1f, .maxPosBallY = 10.05f, .tubeCount = 10}, 13, 0},
  };
  for (const Case& c : cases) {
    cam->orthographicSize = 5;
    result = {};
    Start(c.board);
    RunToEnd();
    EXPECT_EQ(result.stepsY, c.stepsY) << "maxY " << c.board.maxPosBallY << " multi " << c.board.multiLevel;
    EXPECT_EQ(result.stepsX, c.stepsX) << "maxX " << c.board.maxPosBallX << " stacks " << c.board.tubeCount << " level "
                                       << c.board.mLevel;
    EXPECT_NEAR(cam->orthographicSize, 10 + 0.2f * float(c.stepsY + c.stepsX), 1e-3);
  }
}

TEST_F(CameraFitTest, OneStepPerFrame) {
  Start({.maxPosBallY = 100, .tubeCount = 4});
  h.RunFor(0.1);
  while (result.stepsY == 0) h.Frames(1);
  const float first = cam->orthographicSize;
  h.Frames(5);
  EXPECT_NEAR(cam->orthographicSize, first + 5 * 0.2f, 1e-4);
  EXPECT_EQ(result.stepsY, 6);
}

TEST_F(CameraFitTest, ATooTallBoardBreaksTheLimitAfter31StepsThenFitsItsWidth) {
  Start({.maxPosBallX = 8.4f, .maxPosBallY = 100, .tubeCount = 4});
  RunToEnd();
  EXPECT_EQ(result.stepsY, 31);
  EXPECT_TRUE(result.limitBreakY);
  EXPECT_EQ(log.Count("Zoom Y"), 31);
  EXPECT_TRUE(log.Contains("Limit Break"));
  // 8.4 + 0.75 needs 16.27, one step past the 16.2 the vertical phase stopped at.
  EXPECT_EQ(result.stepsX, 1);
  EXPECT_NEAR(cam->orthographicSize, 16.4f, 1e-3);

  const auto lines = log.Lines();
  size_t lastY = 0, firstX = lines.size(), breakAt = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].text == "Zoom Y") lastY = i;
    if (lines[i].text == "Limit Break") breakAt = i;
    if (lines[i].text == "Zoom X" && firstX == lines.size()) firstX = i;
  }
  EXPECT_LT(lastY, breakAt);
  EXPECT_LT(breakAt, firstX);
}

TEST_F(CameraFitTest, NeverPassesTheLargestSize) {
  Start({.maxPosBallX = 100, .maxPosBallY = 100, .tubeCount = 4});
  RunToEnd();
  EXPECT_TRUE(result.limitBreakX);
  EXPECT_EQ(result.stepsX, 31);
  EXPECT_NEAR(cam->orthographicSize, CameraFit::kMaxSize, 1e-3);
  EXPECT_NEAR(CameraFit::kMaxSize, 22.4f, 1e-5);
}

TEST_F(CameraFitTest, RestartsFromTenForEveryBoard) {
  Start({.maxPosBallY = 100, .tubeCount = 4});
  RunToEnd();
  ASSERT_GT(cam->orthographicSize, 16);
  result = {};
  Start({.maxPosBallX = 1, .maxPosBallY = 1, .tubeCount = 4});
  RunToEnd();
  EXPECT_FLOAT_EQ(cam->orthographicSize, 10);
}

TEST_F(CameraFitTest, EndsQuietlyWhenTheCameraGoesMidFit) {
  Start({.maxPosBallY = 100, .tubeCount = 4});
  h.RunFor(0.2);
  engine::Destroy(cam);
  h.Frames(40);
  EXPECT_LT(result.stepsY, 31);
  EXPECT_FALSE(result.finished);
}

// The fit follows the button, wherever the camera stands.
TEST_F(CameraFitTest, MeasuresAgainstTheButtonThroughTheCamera) {
  cam->SetWorldPosition({0, -4, 0});
  // Button halfway up the right half: head line = camera y + size / 2.
  Start({.maxPosBallY = 2, .tubeCount = 4}, [] { return Vec3(540, 720, 0); });
  RunToEnd();
  // -4 + s/2 - 2.5 >= 2 needs s >= 17: 35 steps wanted, the limit stops at 31.
  EXPECT_EQ(result.stepsY, 31);
}

TEST(CameraFitNow, AgreesWithTheRoutineAndNeedsNoFrames) {
  engine::Camera cam;
  const CameraFitResult r = FitCameraNow(
      cam, {.maxPosBallX = 6.1f, .maxPosBallY = 10.05f, .tubeCount = 12}, [] { return Vec3(540, 960, 0); });
  EXPECT_TRUE(r.finished);
  EXPECT_EQ(r.stepsY, 13);
  EXPECT_EQ(r.stepsX, 0);
  EXPECT_NEAR(cam.orthographicSize, 12.6f, 1e-4);
}

TEST(CameraFitDefaults, TheSettingsButtonSitsTopRightAndFollowsTheWindow) {
  testing_support::Harness h;
  EXPECT_EQ(DefaultSettingsButtonScreenPoint(), Vec3(485, 885, 0));
  h.Engine().Screen().width = 1080;
  h.Engine().Screen().height = 1920;
  EXPECT_EQ(DefaultSettingsButtonScreenPoint(), Vec3(970, 1770, 0));
}

}  // namespace
