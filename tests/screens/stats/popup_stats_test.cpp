// The statistics screen from the main scene's settings: what it reads from the stats file
// and the daily results, and its plot scrolled by the arrows and by a drag, never past
// either end.
#include <gtest/gtest.h>

#include "data/level_stats.h"
#include "engine/event_system.h"
#include "screens/home_fixture.h"
#include "screens/stats/popup_stats.h"
#include "screens/popup_settings.h"

namespace home_testing {
namespace {

class StatsScreen : public HomeFixture {
 protected:
  // Sixty won levels kept, and a few helps taken.
  void OpenStats() {
    SaveValues save;
    save.level = 60;
    Boot(save);
    RegisterSettingsPopup();
    LevelStats& stats = LevelStats::Get();
    for (int level = 1; level <= 60; ++level) stats.Record(level, 10 + level % 4, 1 + level % 3);
    stats.CountHint();
    stats.CountDeadEnd();
    OpenHome();
    ASSERT_TRUE(Press("btnSetting"));
    harness->RunFor(0.5);
    ASSERT_TRUE(Press("btnStats"));
    harness->RunFor(0.6);
    ASSERT_TRUE(Shown<PopupStats>());
  }
  nlohmann::json Stats() { return Dump("stats"); }
  int First() { return Stats()["visible"][0].get<int>(); }
  int Last() { return Stats()["visible"][1].get<int>(); }

  // A drag across the plot by `dx` screen pixels, over a few frames.
  void Drag(float dx) {
    engine::Node* window = Popup<PopupStats>()->frame;
    engine::Vec2 at = engine::EventSystem::TapPointOf(*window);
    at.y -= 0.17f * float(harness->Engine().Screen().height);  // the plot, below the card's middle
    engine::InputState& input = harness->Engine().Input();
    input.BeginFrame();
    input.PointerDown(at);
    harness->Engine().Frame(testing_support::Harness::kStep);
    for (int i = 1; i <= 4; ++i) {
      input.BeginFrame();
      input.PointerMove({at.x + dx * float(i) / 4, at.y});
      harness->Engine().Frame(testing_support::Harness::kStep);
    }
    input.BeginFrame();
    input.PointerUp({at.x + dx, at.y});
    harness->Frames(2);
  }
};

TEST_F(StatsScreen, ShowsTheKeptResultsAndTheLatestLevelsFirst) {
  OpenStats();
  const nlohmann::json s = Stats();
  EXPECT_EQ(s["levelsWon"], 60);
  int stars = 0;
  for (int level = 1; level <= 60; ++level) stars += 1 + level % 3;
  EXPECT_EQ(s["stars"], stars);
  ASSERT_EQ(s["bands"].size(), 2u);
  EXPECT_EQ(s["bands"][0]["outOf"], 150);
  EXPECT_EQ(s["bands"][1]["outOf"], 30);
  EXPECT_EQ(s["hintsUsed"], 1);
  EXPECT_EQ(s["deadEndsMet"], 1);
  EXPECT_EQ(s["deadEndsRewound"], 0);
  ASSERT_EQ(s["bars"].size(), 60u);
  EXPECT_EQ(s["bars"][11]["moves"], 10 + 12 % 4);
  EXPECT_TRUE(s["bars"][11]["best"].is_number()) << "a built-in level's best is marked";
  EXPECT_EQ(Last(), 60);
  EXPECT_GT(First(), 1) << "sixty bars do not fit at once";
  EXPECT_EQ(s["scroll"], s["maxScroll"]);
}

TEST_F(StatsScreen, TheArrowsAndADragScrollThePlotWithinItsEnds) {
  OpenStats();
  const int first = First();
  Press("btnPlotNext");  // at the end already: nothing moves
  EXPECT_EQ(First(), first);
  ASSERT_TRUE(Press("btnPlotPrev"));
  EXPECT_EQ(First(), first - PopupStats::kPageBars);

  // Dragging to the right shows earlier levels, and stops at level 1.
  Drag(40);
  const int dragged = First();
  EXPECT_LT(dragged, first - PopupStats::kPageBars);
  Drag(2000);
  EXPECT_EQ(First(), 1);
  EXPECT_EQ(Stats()["scroll"], 0);
  Drag(-4000);
  EXPECT_EQ(Last(), 60);
  EXPECT_EQ(Stats()["scroll"], Stats()["maxScroll"]);
}

}  // namespace
}  // namespace home_testing
