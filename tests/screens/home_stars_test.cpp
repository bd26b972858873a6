// The level map shows the stars kept in the stats file under each won level's marker, the
// way the stats file has them when the main scene opens, and only won markers take a press.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "data/level_stats.h"
#include "framework/gm_button.h"
#include "framework/popup_key_focus.h"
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

}  // namespace
}  // namespace home_testing
