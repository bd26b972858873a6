// Staggered slides and scales, the fade, and the safe-area arithmetic.
#include <gtest/gtest.h>

#include "framework/s_fade_ui.h"
#include "framework/s_move_ui.h"
#include "framework/s_scale_ui.h"
#include "framework/safe_area_ui.h"
#include "ui_test_support.h"

namespace {

using MoveType = SMoveUi::MoveType;

// Adds three plain nodes and a frame-by-frame stopwatch to the shared canvas set-up, so tests can
// check when an element starts as well as where it ends.
class UiMotionTest : public ui_test::UiTest {
 protected:
  // Three elements at rest, and the moments each first leaves its resting place.
  std::vector<engine::Node*> Elements() {
    // The resting places are (0, 0), (100, 50) and (200, 100), all different, so an element that
    // comes back to another's place is noticed.
    std::vector<engine::Node*> out;
    for (int i = 0; i < 3; ++i) {
      auto* n = canvas->AddChild<engine::Node>("E" + std::to_string(i));
      n->SetLocalPosition({float(i) * 100, float(i) * 50, 0});
      out.push_back(n);
    }
    return out;
  }
  // Runs the clock itself for `seconds` at 60 frames a second and returns, for each node, the time
  // from this call to the first frame on which `started` held, or -1 if it never did. Call it
  // straight after the motion begins, since its zero is the moment of the call; the times are
  // exact to one frame.
  std::vector<double> StartTimes(const std::vector<engine::Node*>& nodes, std::function<bool(engine::Node*)> started,
                                 double seconds) {
    std::vector<double> at(nodes.size(), -1);
    double t0 = h.Engine().TimeNow().time;
    auto look = [&] {
      for (size_t i = 0; i < nodes.size(); ++i)
        if (at[i] < 0 && started(nodes[i])) at[i] = h.Engine().TimeNow().time - t0;
    };
    // One look before any frame passes, so that an element which jumps at once is timed at 0 and
    // not at the first frame.
    look();
    for (int f = 0; f < int(seconds * 60); ++f) {
      h.Frames(1);
      look();
    }
    return at;
  }
};

TEST_F(UiMotionTest, ASlideEntranceStaggersItsElementsByTheirDelays) {
  auto nodes = Elements();
  auto* move = canvas->AddChild<SMoveUi>();
  // mTimeNext is the wait before the next element, not before its own: the starts add up to 0, 0.1
  // and 0.2 s.
  move->mElements = {{.mTarget = nodes[0], .moveType = MoveType::FromLeft, .mTimeNext = 0.1f},
                     {.mTarget = nodes[1], .moveType = MoveType::FromBottom, .mTimeNext = 0.1f},
                     {.mTarget = nodes[2], .moveType = MoveType::FromRight}};
  move->Visualize();
  EXPECT_FLOAT_EQ(nodes[0]->LocalPosition().x, -1280) << "the start value applies at once";
  // At rest no coordinate is above 200, so a value beyond 1000 either way means the element has
  // been put at its off-screen start. Until its turn it stays at its resting place.
  auto starts = StartTimes(nodes, [](engine::Node* n) { return n->LocalPosition().x < -1000 || n->LocalPosition().y < -1000 ||
                                                                n->LocalPosition().x > 1000; }, 0.4);
  const double frame = 1.0 / 60;
  EXPECT_NEAR(starts[0], 0.0, 1e-9);
  EXPECT_NEAR(starts[1], 0.1, frame + 1e-6);
  EXPECT_NEAR(starts[2], 0.2, frame + 1e-6);
  // The checks above allow a frame either way; these two rule out an early start.
  EXPECT_GE(starts[1], 0.1 - 1e-6);
  EXPECT_GE(starts[2], 0.2 - 1e-6);

  h.RunFor(0.6);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(nodes[size_t(i)]->LocalPosition(), (engine::Vec3{float(i) * 100, float(i) * 50, 0})) << i;
}

// The resting place is taken once. If the second entrance took it again, it would record the 1920
// left by the exit and the element would end there instead of at 50.
TEST_F(UiMotionTest, ReopeningReplaysFromTheCapturedRestingPositions) {
  auto nodes = Elements();
  auto* move = canvas->AddChild<SMoveUi>();
  move->mElements = {{.mTarget = nodes[1], .moveType = MoveType::FromTop, .mDuration = 0.3f}};
  move->Visualize();
  h.RunFor(0.4);
  move->Reverse();
  h.RunFor(0.4);
  EXPECT_FLOAT_EQ(nodes[1]->LocalPosition().y, 1920) << "the exit leaves it off screen";
  move->Visualize();
  h.RunFor(0.4);
  EXPECT_FLOAT_EQ(nodes[1]->LocalPosition().y, 50) << "not from where the exit left it";
  EXPECT_FLOAT_EQ(nodes[1]->LocalPosition().x, 100);
}

TEST_F(UiMotionTest, SwitchingOffStopsThePendingStaggerButNotTheSlidesAlreadyStarted) {
  auto nodes = Elements();
  auto* move = canvas->AddChild<SMoveUi>();
  move->mElements = {{.mTarget = nodes[0], .moveType = MoveType::FromLeft, .mDuration = 0.3f, .mTimeNext = 0.2f},
                     {.mTarget = nodes[1], .moveType = MoveType::FromLeft}};
  move->Visualize();
  // Two frames are about 0.03 s, well inside the 0.2 s wait, so only the first slide is under way
  // when the component is switched off.
  h.Frames(2);
  move->SetActive(false);
  h.RunFor(0.5);
  EXPECT_FLOAT_EQ(nodes[0]->LocalPosition().x, 0) << "the first slide ran on";
  EXPECT_FLOAT_EQ(nodes[1]->LocalPosition().x, 100) << "the second never started";

  move->isCallOnEnable = true;
  move->SetActive(true);
  EXPECT_FLOAT_EQ(nodes[0]->LocalPosition().x, -1280) << "switched on again, it plays its entrance";
}

TEST_F(UiMotionTest, AScaleEntranceGrowsEachElementFromNothingInTurn) {
  auto nodes = Elements();
  nodes[2]->SetLocalScale(1.5f);
  auto* scale = canvas->AddChild<SScaleUi>();
  scale->mElements = {{.mTarget = nodes[0], .mDuration = 0.2f, .mTimeNext = 0.1f},
                      {.mTarget = nodes[1], .mDuration = 0.2f, .mTimeNext = 0.1f},
                      {.mTarget = nodes[2], .mDuration = 0.2f}};
  scale->Visualize();
  // Unlike the slides, where an element keeps its place until its turn, here all three shrink to
  // nothing at once, even those that grow later.
  for (auto* n : nodes) EXPECT_FLOAT_EQ(n->LocalScale().x, 0);
  auto starts = StartTimes(nodes, [](engine::Node* n) { return n->LocalScale().x > 0; }, 0.4);
  EXPECT_LE(starts[0], 1.0 / 60 + 1e-6);
  // The first element shows a scale above 0 only once its growth has advanced, which may take a
  // frame, so the others are timed from it and not from the call.
  EXPECT_NEAR(starts[1] - starts[0], 0.1, 1.0 / 60 + 1e-6);
  EXPECT_NEAR(starts[2] - starts[0], 0.2, 1.0 / 60 + 1e-6);
  h.RunFor(0.3);
  EXPECT_FLOAT_EQ(nodes[2]->LocalScale().x, 1.5f) << "back to its own resting scale";

  scale->Reverse();
  h.RunFor(0.6);
  for (auto* n : nodes) EXPECT_FLOAT_EQ(n->LocalScale().x, 0);
  // After the exit every scale is 0; capturing the resting scale again here would make the third
  // element grow to 0 instead of 1.5.
  scale->Visualize();
  h.RunFor(0.6);
  EXPECT_FLOAT_EQ(nodes[2]->LocalScale().x, 1.5f) << "the resting scale was captured once";
}

TEST_F(UiMotionTest, FadeInStartsTransparentAndFadeOutGoesFromWhereItIs) {
  auto* group = canvas->AddChild<engine::CanvasGroup>();
  auto* fade = canvas->AddChild<SFadeUi>();
  fade->mCanvas = group;
  fade->FadeIn();
  EXPECT_FLOAT_EQ(group->alpha, 0);
  h.RunFor(0.25);
  EXPECT_GT(group->alpha, 0.3f);
  h.RunFor(0.3);
  EXPECT_FLOAT_EQ(group->alpha, 1);
  fade->FadeOut();
  h.RunFor(0.55);
  EXPECT_FLOAT_EQ(group->alpha, 0);
}

TEST(SafeAreaTest, InsetsOfATallPhoneWithABannerAreItsPixelsAtScaleOne) {
  engine::ScreenInfo phone;
  phone.width = 1080;
  phone.height = 2340;
  phone.safeTop = 80;
  phone.safeBottom = 0;
  SafeAreaUI::Insets in = SafeAreaUI::ComputeInsets(phone, 50);
  EXPECT_FLOAT_EQ(in.bottom, 50);
  EXPECT_FLOAT_EQ(in.top, 80);

  // The same phone at half the pixels: insets are in canvas units, pixels divided by the scale.
  // The top is 40 / 0.5 = 80 as before, the bottom 35 / 0.5 = 70, with the banner added to the
  // unsafe strip before dividing.
  engine::ScreenInfo half = phone;
  half.width = 540;
  half.height = 1170;
  half.safeTop = 40;
  half.safeBottom = 10;
  in = SafeAreaUI::ComputeInsets(half, 25);
  EXPECT_FLOAT_EQ(in.bottom, 70) << "(10 + 25) pixels at half scale";
  EXPECT_FLOAT_EQ(in.top, 80);
}

TEST(SafeAreaTest, EachFlagSetAdjustsTheRectangleItsWay) {
  struct Case {
    const char* name;
    bool twoSide, withHigh, bottomOnly, top;
    // Position is that of the centre. With both sides cut, the height is 1000 - 130 = 870 and the
    // centre moves by (50 - 80) / 2 = -15; with the bottom edge only, 950 and 50 / 2 = 25, which
    // leaves the top edge where it was. The last two cases move the rectangle by a whole inset and
    // keep its height.
    float y, height;  // expected, from y 0 and height 1000 with bottom 50 and top 80
  } cases[] = {
      {"two sides, height", true, true, false, false, 0, 870},
      {"two sides", true, false, false, false, -15, 870},
      {"bottom edge only", false, true, true, false, 25, 950},
      {"grow by bottom", false, true, false, false, 0, 1050},
      {"shrink by top", false, true, false, true, 0, 920},
      {"move up", false, false, false, false, 50, 1000},
      {"move down", false, false, false, true, -80, 1000},
  };
  for (const Case& c : cases) {
    // Apply changes the node it is given, so each case starts from a new one.
    SafeAreaUI area;
    area.isTwoSide = c.twoSide;
    area.isChangeWithHigh = c.withHigh;
    area.bottomOnly = c.bottomOnly;
    area.isTop = c.top;
    engine::Node n;
    n.size = {1080, 1000};
    area.Apply(n, {80, 50});
    EXPECT_FLOAT_EQ(n.LocalPosition().y, c.y) << c.name;
    EXPECT_FLOAT_EQ(n.size.y, c.height) << c.name;
  }
}

TEST_F(UiMotionTest, ASafeAreaStaysUnsettledUntilTheAdvertManagerExists) {
  h.Engine().Screen().safeBottom = 20;
  auto* area = canvas->AddChild<SafeAreaUI>();
  area->size = {1080, 1920};
  h.Frames(1);
  // The screen's own inset of 20 is known already, but nothing is applied while the banner's
  // height is missing.
  EXPECT_FALSE(area->_Initialized);
  EXPECT_FLOAT_EQ(area->LocalPosition().y, 0);

  SafeAreaUI::SetBannerSource([] { return std::optional<int>(30); });
  auto* move = canvas->AddChild<SMoveUi>();
  move->safeAreaUI = area;
  move->Visualize();  // settles it first, so resting positions include it
  EXPECT_TRUE(area->_Initialized);
  // 20 pixels of unsafe strip and 30 of banner make 50, turned into canvas units by the scale.
  float scale = h.Engine().CanvasScale();
  EXPECT_NEAR(area->LocalPosition().y, 50 / scale, 1e-3);
}

}  // namespace
