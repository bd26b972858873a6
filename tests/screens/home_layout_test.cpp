// Nothing of the main scene or its popups is cut off: at a phone's portrait window and a
// desktop's landscape one, in English and in Vietnamese, every picture and text of a shown
// panel lies on screen and every text fits inside the picture it sits on. With
// TINDLE_SCREENSHOTS set to a folder the test also writes each view as a PNG there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/event_system.h"
#include "framework/gm_button.h"
#include "framework/text_metrics.h"
#include "home_fixture.h"
#include "platform/backend.h"
#include "platform/sdl/headless_backend.h"
#include "screens/main/popup_main_layer.h"
#include "screens/video/popup_video_editor.h"
#include "store/popup_buy_item.h"
#include "store/popup_more_lives.h"

using namespace home_testing;

namespace {

struct View {
  int width, height;
  const char* language;
};

// Also names the PNG files, e.g. 540x960_en. gtest accepts only letters, digits and underscores
// here and needs each name to be unique, so a new language code must not contain a hyphen.
std::string ViewName(const ::testing::TestParamInfo<View>& info) {
  return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) + "_" + info.param.language;
}

class HomeLayoutTest : public HomeFixture, public ::testing::WithParamInterface<View> {
 protected:
  void SetUp() override {
    HomeFixture::SetUp();
    Reboot();
  }
  void Reboot() {
    // `lives` counts lives spent, so 2 shows as 3 left, with the next one due 700 seconds after
    // the day's start. Level index 104 is level 105, a hard one.
    Boot({.level = 104, .gold = 12500, .lives = 2, .nextLife = kDayStart + 700});
    // Size and language are set after the boot and before a test opens the scene, so the scene
    // comes up in the view under test.
    harness->Engine().Screen().width = GetParam().width;
    harness->Engine().Screen().height = GetParam().height;
    LocalizationManager::Instance()->SetLanguage(GetParam().language);
  }

  // Every shown picture and text under `panel` must lie on the canvas; every text must fit
  // the picture it sits on. Backdrops larger than any screen are exempt.
  void ExpectNothingCutOff(engine::Node* panel, const std::string& what) {
    const engine::Vec2 canvas = harness->Engine().CanvasSize();
    // The canvas has its origin in the middle. One unit of slack on each side absorbs rounding: a
    // canvas 1000 wide accepts x from -501 to 501.
    const engine::CanvasRect screen{{-canvas.x / 2 - 1, -canvas.y / 2 - 1}, {canvas.x / 2 + 1, canvas.y / 2 + 1}};
    auto inside = [](const engine::CanvasRect& outer, const engine::CanvasRect& r) {
      return r.min.x >= outer.min.x && r.min.y >= outer.min.y && r.max.x <= outer.max.x && r.max.y <= outer.max.y;
    };
    int checked = 0;
    panel->ForEachDescendant([&](engine::Node& n) {
      if (!n.ActiveInHierarchy()) return;
      // A window that clips what scrolls through it: its own height must be on screen.
      if (auto* clip = dynamic_cast<engine::ClipRect*>(&n)) {
        const engine::CanvasRect r = engine::RectOf(*clip);
        EXPECT_TRUE(r.min.y >= screen.min.y && r.max.y <= screen.max.y) << what << ": window " << n.Name();
        return;
      }
      // What scrolls inside a clipping window may rightly lie outside the screen, so only the
      // window itself is measured.
      if (n.FindParentOfType<engine::ClipRect>()) return;
      if (auto* img = dynamic_cast<engine::Image*>(&n)) {
        // Pictures without art are skipped along with the backdrops, and neither adds to
        // `checked`.
        if (img->size.x >= 2000 || img->size.y >= 2000 || !img->art) return;
        ++checked;
        EXPECT_TRUE(inside(screen, engine::RectOf(n))) << what << ": picture " << n.Name() << " under "
                                                       << (n.Parent() ? n.Parent()->Name() : "");
        return;
      }
      auto* label = dynamic_cast<engine::TextLabel*>(&n);
      if (!label || label->text.empty()) return;
      ++checked;
      // The text is measured from its font rather than from its node's size, so a translation that
      // outgrows its node is noticed.
      const engine::Vec2 want = text_metrics::PreferredSize(label->text, label->fontSize, label->bold);
      const engine::Vec3 at = label->WorldPosition();
      const float scale = label->WorldScale().x;
      // The measured text is taken as centred on the label's position, with the x scale used for
      // both axes.
      const engine::CanvasRect rect{{at.x - want.x * scale / 2, at.y - want.y * scale / 2},
                                    {at.x + want.x * scale / 2, at.y + want.y * scale / 2}};
      EXPECT_TRUE(inside(screen, rect)) << what << ": text \"" << label->text << "\" leaves the screen";
      // Only the nearest ancestor with a usable width is compared, and only in width. Nodes of
      // zero width and backdrops are passed over on the way up.
      for (engine::Node* p = label->Parent(); p; p = p->Parent()) {
        if (p->size.x <= 0 || p->size.x >= 2000) continue;
        engine::CanvasRect box = engine::RectOf(*p);
        // Two units of slack per side: a box 200 wide accepts centred text up to 204.
        box.min.x -= 2;
        box.max.x += 2;
        EXPECT_TRUE(rect.min.x >= box.min.x && rect.max.x <= box.max.x)
            << what << ": text \"" << label->text << "\" is wider than " << p->Name();
        break;
      }
    });
    // Keeps an empty or hidden panel from passing with nothing measured: at least four pictures or
    // texts must have been checked.
    EXPECT_GT(checked, 3) << what;
  }

  void Picture(const std::string& name) {
    const char* folder = std::getenv("TINDLE_SCREENSHOTS");
    if (!folder || !*folder) return;
    auto backend = platform::CreateHeadlessBackend(GetParam().width, GetParam().height);
    std::string error;
    // ViewName ignores the index, so 0 will do. "home" becomes home_540x960_en.png.
    const std::string file = (std::filesystem::path(folder) / (name + "_" + ViewName({GetParam(), 0}) + ".png")).string();
    EXPECT_TRUE(backend->SaveScreenshot(harness->Engine(), file, &error)) << error;
  }

  template <class T>
  T* ShowPopup() {
    T* p = GM_Menu::Instance()->DoShow<T>(PanelType::Popup, ShowType::NotHide);
    // Gives the popup time to finish opening, so that it is measured at rest.
    harness->RunFor(0.6);
    return p;
  }
};

TEST_P(HomeLayoutTest, TheMainSceneAndItsPopupsFitTheWindow) {
  OpenHome(1.0);
  GM_Menu* menu = GM_Menu::Instance();
  ExpectNothingCutOff(menu->GetScreenByName<ScreenMain>(), "ScreenMain");
  ExpectNothingCutOff(menu->GetPopupByName<PopupMainLayer>(), "PopupMainLayer");
  Picture("home");

  auto* lives = ShowPopup<PopupMoreLives>();
  ExpectNothingCutOff(lives, "PopupMoreLives");
  Picture("more_lives");
  lives->OnCloseClick();
  harness->RunFor(0.6);

  auto* buy = ShowPopup<PopupBuyItem>();
  for (int b = 0; b < 3; ++b) {
    buy->InitData(b);
    // One frame lets the new item's data reach the panel before it is measured.
    harness->Frames(1);
    ExpectNothingCutOff(buy, "PopupBuyItem " + std::to_string(b));
  }
  // The loop ended on item 2; the picture is of item 1.
  buy->InitData(1);
  harness->Frames(1);
  Picture("buy_item");
  buy->OnCloseClick();
  harness->RunFor(0.6);

  ExpectNothingCutOff(ShowPopup<PopupVideoEditor>(), "PopupVideoEditor");
  Picture("video_editor");
}

TEST_P(HomeLayoutTest, TheStripAfterAWinAndAHardLevelFitToo) {
  // Set before the scene opens because the screen consumes the flag as it comes up. The three
  // seconds that follow cover the strip's slide to the next marker.
  ScreenMain::_IsCurrentWinned = true;
  // Brings up the designers' test tools, so they are measured as well.
  hub->developmentBuild = true;
  OpenHome(3.0);
  ExpectNothingCutOff(GM_Menu::Instance()->GetScreenByName<ScreenMain>(), "ScreenMain after a win");
  Picture("home_after_win");
}

INSTANTIATE_TEST_SUITE_P(Windows, HomeLayoutTest,
                         ::testing::Values(View{540, 960, "en"}, View{1280, 720, "en"}, View{540, 960, "vi"},
                                           View{1280, 720, "vi"}),
                         ViewName);

}  // namespace
