// SSwipeSnap: page windows, the pull toward the selected page and page buttons.
#include <gtest/gtest.h>

#include "engine/log.h"
#include "framework/s_swipe_snap.h"
#include "ui_test_support.h"

namespace {

// Five pages sit 0.25 apart, so each window reaches 0.125 to either side and includes its lower
// edge: 0.125 belongs to page 1, and 0.375, halfway between 0.25 and 0.5, to page 2. Targets
// beyond the outer windows, such as -0.2 and 1.2, give -1.
TEST(SwipeSnapMathTest, EachPageOwnsAWindowAroundItsPosition) {
  EXPECT_FLOAT_EQ(SSwipeSnap::PagePosition(2, 5), 0.5f);
  struct Case {
    float target;
    int page;
  } cases[] = {{0, 0}, {0.124f, 0}, {0.125f, 1}, {0.374f, 1}, {0.375f, 2}, {1, 4}, {-0.2f, -1}, {1.2f, -1}};
  for (const Case& c : cases) EXPECT_EQ(SSwipeSnap::PageAt(c.target, 5), c.page) << c.target;
  // A lone page owns 0.7 although it has no neighbour to measure a spacing from, and with no pages
  // the answer is -1.
  EXPECT_EQ(SSwipeSnap::PageAt(0.7f, 1), 0);
  EXPECT_EQ(SSwipeSnap::PageAt(0.5f, 0), -1);
}

class SwipeSnapTest : public ui_test::UiTest {
 protected:
  SwipeSnapTest() {
    bar = canvas->AddChild<UiScrollbar>();
    dots = canvas->AddChild<engine::Node>("Dots");
    snap = canvas->AddChild<SSwipeSnap>();
    for (int i = 0; i < 3; ++i) {
      snap->AddChild<engine::Node>("Page" + std::to_string(i));
      dots->AddChild<engine::Image>("Dot" + std::to_string(i));
    }
    snap->scrollbar = bar;
    snap->imageContent = dots;
  }
  UiScrollbar* bar = nullptr;
  engine::Node* dots = nullptr;
  SSwipeSnap* snap = nullptr;
};

TEST_F(SwipeSnapTest, APageButtonPullsTheBarTenPercentOfTheWayEachFrameAndLightsItsDot) {
  engine::LogCapture log;
  // Each frame covers a tenth of what is left: 0 + 0.1 * 1 = 0.1, then 0.1 + 0.1 * 0.9 = 0.19.
  // After 82 frames the gap is 0.9^82, about 0.0002, inside the tolerance of 1e-3.
  snap->WhichBtnClicked(snap->GetChild(2));
  EXPECT_FLOAT_EQ(snap->Target(), 1);
  h.Frames(1);
  EXPECT_NEAR(bar->value, 0.1f, 1e-5);
  h.Frames(1);
  EXPECT_NEAR(bar->value, 0.19f, 1e-5);
  h.Frames(80);
  EXPECT_NEAR(bar->value, 1, 1e-3);
  EXPECT_EQ(snap->SelectedPage(), 2);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Current Selected Level2"));

  auto* selected = static_cast<engine::Image*>(dots->GetChild(2));
  auto* other = static_cast<engine::Image*>(dots->GetChild(0));
  EXPECT_NEAR(selected->LocalScale().x, 1.2f, 1e-3);
  EXPECT_NEAR(other->LocalScale().x, 0.8f, 1e-3);
  EXPECT_EQ(selected->color, snap->colors[1]);
  EXPECT_EQ(other->color, snap->colors[0]);
  EXPECT_NEAR(snap->GetChild(2)->LocalScale().y, 1, 1e-3);
  EXPECT_NEAR(snap->GetChild(1)->LocalScale().y, 0.8f, 1e-3);
}

TEST_F(SwipeSnapTest, WhileThePointerIsHeldTheBarsValueBecomesTheTarget) {
  bar->value = 0.6f;
  h.Engine().Input().BeginFrame();
  h.Engine().Input().PointerDown({5, 5});
  h.Engine().Frame(testing_support::Harness::kStep);
  EXPECT_FLOAT_EQ(snap->Target(), 0.6f);
  EXPECT_FLOAT_EQ(bar->value, 0.6f) << "no pull while held";
  h.Engine().Input().BeginFrame();
  h.Engine().Input().PointerUp({5, 5});
  h.Engine().Frame(testing_support::Harness::kStep);
  // With three pages 0.5 apart, the middle window runs from 0.25 to 0.75, so the released 0.6 is
  // pulled back to 0.5.
  h.Frames(100);
  EXPECT_NEAR(bar->value, 0.5f, 1e-3) << "released, it settles on the middle page";
}

}  // namespace
