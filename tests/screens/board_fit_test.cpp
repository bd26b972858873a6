// Every built-in board and stage, on the real game screen, at five window shapes with and
// without the advert banner: each stack inside the window and clear of every interface
// element over the play area, the board centred in the room left to it.
#include <gtest/gtest.h>

#include "board/board_dump.h"
#include "board/level/config_list.h"
#include "engine/log.h"
#include "engine/tween_shortcuts.h"
#include "framework/safe_area_ui.h"
#include "hub/world_messenger.h"
#include "board/board_layout_hooks.h"
#include "screens/game/dead_end_notice.h"
#include "screens/game/game_bars.h"
#include "screens/game_fixture.h"
#include "tools/validate/level_validation.h"

namespace {

struct Shape {
  int w, h;
};
constexpr Shape kShapes[] = {{540, 960}, {360, 640}, {1080, 1080}, {1280, 720}, {2560, 1440}};

struct Rect {
  float x, y, w, h;
};
Rect ToRect(const nlohmann::json& j) { return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()}; }
bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

class BoardFitTest : public game_test::GameTest {
 protected:
  int banner = 0;

  void Resize(Shape s) {
    h->Engine().Screen().width = s.w;
    h->Engine().Screen().height = s.h;
    h->Frames(1);  // the screen follows the window and the bars the banner
    FitterOf(Gm())->Refit();
  }

  // The board's stacks against the bars, from the dump as a script sees it.
  void ExpectClear(const std::string& board, Shape s) {
    const nlohmann::json layout = DumpLayout(Gm());
    const std::string where = board + " at " + std::to_string(s.w) + "x" + std::to_string(s.h) +
                              (banner ? " with the banner" : "");
    ASSERT_EQ(layout["window"], nlohmann::json::array({s.w, s.h})) << where;
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
    for (const auto& j : layout["stacks"]) {
      const Rect r = ToRect(j);
      EXPECT_GE(r.x, 0) << where;
      EXPECT_GE(r.y, 0) << where;
      EXPECT_LE(r.x + r.w, s.w + 0.1f) << where;
      EXPECT_LE(r.y + r.h, s.h + 0.1f) << where;
      for (const auto& [name, bar] : layout["bars"].items()) EXPECT_FALSE(Overlap(r, ToRect(bar))) << where << ": " << name;
      left = std::min(left, r.x), right = std::max(right, r.x + r.w);
      top = std::min(top, r.y), bottom = std::max(bottom, r.y + r.h);
    }
    // Centred across the window: the booster bar and the top bar are both centred.
    EXPECT_NEAR((left + right) / 2, s.w / 2.f, 1.f) << where;
    // Nor do the bars run into each other (the caption under the hint bulb, the boosters
    // under the banner).
    for (const auto& [a, ra] : layout["bars"].items())
      for (const auto& [b, rb] : layout["bars"].items())
        if (a < b) {
          EXPECT_FALSE(Overlap(ToRect(ra), ToRect(rb))) << where << ": " << a << " and " << b;
        }
    for (const char* bar : {"btnSetting", "btnReplay", "txtLevel"})
      EXPECT_TRUE(layout["bars"].contains(bar)) << where << ": " << bar;
    // The first levels keep their boosters for later.
    const bool slotShown = std::any_of(Scr().items.begin(), Scr().items.end(), [](auto& slot) { return !slot.locked; });
    if (slotShown) {
      EXPECT_TRUE(layout["bars"].contains("boosters")) << where;
    }
    if (banner) {
      EXPECT_TRUE(layout["bars"].contains("banner")) << where;
    }
  }
};

TEST_F(BoardFitTest, EveryBuiltInBoardFitsEveryWindowShapeClearOfTheBars) {
  StartAt(306);
  SafeAreaUI::SetBannerSource([this]() -> std::optional<int> { return banner; });
  const engine::QuietLog quiet;
  const std::vector<int32_t> kinds = ParseConfigList(WorldMessenger::kDefaultConfigLevels);
  int boards = 0;
  for (int32_t i = 0; i < int32_t(kinds.size()); ++i) {
    int stage = 0;
    for (const char* suffix : {"", "a", "b"}) {
      const std::string name = "Level_" + std::to_string(i + 1) + suffix;
      const auto level = ParseLevelData(BuiltInLevelText("Levels/" + name), nullptr);
      if (!level) break;
      Gm().mLevel = i;
      Gm().mStage = stage++;
      Gm().BuildBoard(*level);
      // A stage slides in from the side: look at it where it comes to rest.
      engine::DOKill(Gm().mHolderStage);
      Gm().mHolderStage->SetLocalPosition({0, 0, 0});
      ++boards;
      for (const Shape s : kShapes) {
        // The banner's strip is 150 layout units tall, as the desktop adverts draw it.
        banner = (boards % 2) ? int(std::ceil(150 * std::min(s.w / 1080.f, s.h / 1920.f))) : 0;
        Resize(s);
        ExpectClear(name, s);
      }
      if (HasFailure()) return;
    }
  }
  EXPECT_GT(boards, 350);
  SafeAreaUI::SetBannerSource(nullptr);
}

}  // namespace

namespace {

// A booster lesson up when the board runs into a dead end: the notice rises above the
// lesson, and the board makes room for both.
TEST_F(BoardFitTest, ADeadEndNoticeRisesAboveALessonAndTheBoardClearsBoth) {
  StartAt(306);
  engine::Node* notice = nullptr;
  for (size_t i = 0; i < Scr().ChildCount(); ++i)
    if (Scr().GetChild(i)->Name() == "DeadEndNotice") notice = Scr().GetChild(i);
  ASSERT_NE(notice, nullptr);
  for (const Shape s : kShapes) {
    Scr().PlayTutorial(TutorialType::IntroHidden, 0);
    static_cast<DeadEndNotice*>(notice)->Show(true);
    h->RunFor(0.5);  // the notice has settled in
    Resize(s);
    const nlohmann::json bars = DumpLayout(Gm())["bars"];
    ASSERT_TRUE(bars.contains("notice") && bars.contains("boosterLesson")) << bars;
    ExpectClear("Level_307", s);
    static_cast<DeadEndNotice*>(notice)->Hide();
    Scr().EndTutorial(TutorialType::IntroHidden);
    h->Frames(1);
    // Without the lesson the notice comes back down to its place.
    EXPECT_EQ(notice->GetChild(0)->LocalPosition().y, 0);
  }
}

}  // namespace
