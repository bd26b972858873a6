// The level map shows the stars kept in the stats file under each won level's marker, the
// way the stats file has them when the main scene opens, and only won markers take a press.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "data/level_stats.h"
#include "framework/gm_button.h"
#include "framework/popup_key_focus.h"
#include "engine/event_system.h"
#include "screens/main/level_replay.h"
#include "screens/main/screen_main.h"
#include "screens/home_fixture.h"
#include "screens/main/ui_level_element.h"
#include "screens/main/ui_scroll_level.h"

namespace home_testing {
namespace {

using HomeStars = HomeFixture;

TEST_F(HomeStars, WonLevelsShowTheirKeptStars) {
  SaveValues save;
  save.level = 15;  // level 16 to play
  Boot(save);
  LevelStats::Get().Record(15, 40, 2);
  OpenHome();
  ScreenMain* screen = GM_Menu::Instance()->GetScreenByName<ScreenMain>();
  ASSERT_TRUE(screen && screen->uiScrollLevel);
  std::map<int, int> stars;
  for (UiLevelElement* e : screen->uiScrollLevel->elements) stars[e->Level()] = e->StarsShown();
  ASSERT_TRUE(stars.count(15) && stars.count(16));
  EXPECT_EQ(stars[15], 2) << "a won level with kept stars";
  EXPECT_EQ(stars[16], 0) << "the level to play has none";
  if (stars.count(14)) {
    EXPECT_EQ(stars[14], 0) << "a level won before stars were kept shows none";
  }
  // Scripts see them in the dump.
  const nlohmann::json markers = Dump("home").at("screenMain").at("markers");
  for (const nlohmann::json& m : markers) EXPECT_EQ(m.at("stars"), stars[m.at("level").get<int>()]) << m.dump();
  // The won marker is a button of the keyboard's ring (it plays the level again); the level to
  // play and those after it are not.
  std::vector<std::string> ring;
  for (GM_Button* b : PopupKeyFocus::FocusOrder(*screen)) ring.push_back(b->Name());
  EXPECT_NE(std::find(ring.begin(), ring.end(), "btnLevel15"), ring.end());
  for (const std::string& name : ring) EXPECT_TRUE(name.rfind("btnLevel", 0) != 0 || name == "btnLevel15") << name;
}

// Dragging the strip up turns it back over the levels won, a level per marker's spacing, and
// never past level 1 or the player's level; the press that dragged plays nothing, a tap on an
// older won marker then plays that level again.
TEST_F(HomeStars, DraggingTheStripBackReachesEarlierWonLevels) {
  SaveValues save;
  save.level = 3;  // level 4 to play
  Boot(save);
  OpenHome();
  ScreenMain* screen = GM_Menu::Instance()->GetScreenByName<ScreenMain>();
  ASSERT_TRUE(screen);
  auto point = [](const std::string& name) {
    engine::Node* n = engine::EventSystem::FindShownUiNode(name);
    EXPECT_TRUE(n) << name;
    return n ? engine::EventSystem::TapPointOf(*n) : engine::Vec2{};
  };
  const engine::Vec2 from = point("btnLevel3");
  const float step = point("btnLevel4").y - from.y;  // a marker's spacing, in pixels
  ASSERT_GT(step, 10.f);
  auto drag = [&](float dy) {
    engine::InputState& input = harness->Engine().Input();
    input.BeginFrame();
    input.PointerDown(from);
    harness->Engine().Frame(testing_support::Harness::kStep);
    for (int i = 1; i <= 5; ++i) {
      input.BeginFrame();
      input.PointerMove({from.x, from.y + dy * float(i) / 5});
      harness->Engine().Frame(testing_support::Harness::kStep);
    }
    input.BeginFrame();
    input.PointerUp({from.x, from.y + dy});
    harness->Frames(2);
  };
  drag(step * 1.1f);
  EXPECT_EQ(screen->LevelsBack(), 1);
  EXPECT_FALSE(LevelReplay::Playing()) << "the press that dragged is no tap";
  drag(step * 5);
  EXPECT_EQ(screen->LevelsBack(), 2) << "level 1 at the foot is as far as it goes";
  std::vector<int> replayable;
  for (UiLevelElement* e : screen->uiScrollLevel->elements)
    if (e->Replayable()) replayable.push_back(e->Level());
  EXPECT_EQ(replayable, (std::vector<int>{1, 2, 3}));
  drag(-step * 9);
  EXPECT_EQ(screen->LevelsBack(), 0) << "and never past the player's level";
  drag(step * 1.1f);
  ASSERT_TRUE(Press("btnLevel2"));
  EXPECT_EQ(LevelReplay::Number(), 2);
}

}  // namespace
}  // namespace home_testing
