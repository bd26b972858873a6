// The panel framework: panels found and loaded by class name, the show types and drawing
// order, the opening and closing effect, and the menu's failures.
#include <gtest/gtest.h>

#include "engine/log.h"
#include "framework/gm_menu.h"
#include "framework/gm_panel.h"
#include "framework/panel_registry.h"
#include "ui_test_support.h"

namespace {

using engine::CanvasGroup;
using engine::Image;

// A panel as the resources build them: an opacity group holding the frame.
class TestPanel : public GM_Panel {
 public:
  explicit TestPanel(OnEnableFx fx = OnEnableFx::None) {
    onEnableFx = fx;
    auto* group = AddChild<CanvasGroup>("Group");
    group->AddChild<Image>("MainFrame")->size = {600, 800};
    // Must come after the children are built, because it finds mainFrame and popupCanvasGroup
    // among them; the tests use both without ever assigning them.
    AutoSetup();
  }
  void OnEnable() override {
    GM_Panel::OnEnable();
    // Counts how often the panel was switched on, which tells a replayed opening from a mere
    // change of drawing order.
    ++enables;
  }
  void Hide() override {
    // Noted before the base class acts, so the list gives the order in which the menu asked the
    // panels to hide.
    hideOrder().push_back(ClassName());
    GM_Panel::Hide();
  }
  // One list shared by all test panels, so that the order across classes can be seen. It outlives
  // a test, which is why the fixture clears it first.
  static std::vector<std::string>& hideOrder() {
    static std::vector<std::string> order;
    return order;
  }
  int enables = 0;
};

// The one test panel with the scale effect: it closes over time, while those built with the
// default effect are off as soon as they are hidden.
class PopupAlpha : public TestPanel {
 public:
  PopupAlpha() : TestPanel(OnEnableFx::Scale) {}
};
class PopupBeta : public TestPanel {};
// Never registered, so that loading it fails.
class PopupMissing : public TestPanel {};
// Registered with a factory that builds a PopupBeta, so that loading works but the class does not
// match.
class PopupImpostor : public TestPanel {};
class ScreenOne : public TestPanel {};
class ScreenTwo : public TestPanel {};
class ScreenThree : public TestPanel {};

// Files T under the folder of its type and its own class name, the same path the menu builds when
// it is asked for T.
template <class T>
void Provide(PanelType type) {
  PanelRegistry::Register<T>(type, [] { return std::make_unique<T>(); });
}

class PanelTest : public ui_test::UiTest {
 protected:
  PanelTest() {
    TestPanel::hideOrder().clear();
    Provide<PopupAlpha>(PanelType::Popup);
    Provide<PopupBeta>(PanelType::Popup);
    Provide<ScreenOne>(PanelType::Screen);
    Provide<ScreenTwo>(PanelType::Screen);
    Provide<ScreenThree>(PanelType::Screen);
    // A resource whose root is not the class it is filed under.
    PanelRegistry::Register("Popup/PopupImpostor", [] { return std::make_unique<PopupBeta>(); });
    screens = canvas->AddChild<engine::Node>("Screens");
    popups = canvas->AddChild<engine::Node>("Popups");
    menu = canvas->AddChild<GM_Menu>();
    // Both holders must be set before the first show, as a loaded panel is put under the one for
    // its type.
    menu->screenHolder = screens;
    menu->popupHolder = popups;
  }
  engine::Node* screens = nullptr;
  engine::Node* popups = nullptr;
  GM_Menu* menu = nullptr;
};

TEST_F(PanelTest, LoadsAPanelOnceByItsClassNameUnderTheHolderOfItsType) {
  EXPECT_EQ(ClassNameOf<PopupAlpha>(), "PopupAlpha");  // the namespace is not part of the name
  EXPECT_EQ(menu->GetPopupByName<PopupAlpha>(), nullptr);
  EXPECT_TRUE(popups->Children().empty()) << "looking up never loads";

  PopupAlpha* a = menu->DoShow<PopupAlpha>(PanelType::Popup, ShowType::NotHide);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Parent(), popups);
  // A second show returns the same object, and the list still has one entry: the factory is not
  // run again.
  EXPECT_EQ(menu->DoShow<PopupAlpha>(PanelType::Popup, ShowType::NotHide), a);
  EXPECT_EQ(menu->popups.size(), 1u);
  EXPECT_EQ(menu->GetPopupByName<PopupAlpha>(), a);
  // Screens and popups are looked up apart, so a loaded popup is not found as a screen.
  EXPECT_EQ(menu->GetScreenByName<PopupAlpha>(), nullptr);

  ScreenOne* s = menu->DoShow<ScreenOne>(PanelType::Screen, ShowType::NotHide);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Parent(), screens);
  EXPECT_EQ(GM_Menu::Instance(), menu);
}

TEST_F(PanelTest, APanelWithoutAResourceYieldsNoneAndStopsWithAnError) {
  engine::LogCapture log;
  bool called = false;
  EXPECT_EQ(menu->DoShow<PopupMissing>(PanelType::Popup, ShowType::NotHide), nullptr);
  // DoHide loads a panel that is not there yet, so it fails for the same reason as DoShow and
  // returns false.
  EXPECT_FALSE(menu->DoHide<PopupMissing>(PanelType::Popup, [&] { called = true; }));
  EXPECT_FALSE(called) << "a failed DoHide never calls back";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"Popup/PopupMissing\" does not exist")) << log.Text();
  EXPECT_TRUE(menu->popups.empty());

  // Filed under the screen folder only: asking for it as a popup finds nothing.
  EXPECT_EQ(menu->DoShow<ScreenOne>(PanelType::Popup, ShowType::NotHide), nullptr);
}

TEST_F(PanelTest, AResourceThatLacksTheClassYieldsNoneAndItsInstanceStays) {
  engine::LogCapture log;
  EXPECT_EQ(menu->DoShow<PopupImpostor>(PanelType::Popup, ShowType::NotHide), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "does not carry the class")) << log.Text();
  EXPECT_TRUE(menu->popups.empty());
  // The object is built under the holder before its class is checked. After the mismatch it stays
  // there as a child, but the menu does not list it.
  ASSERT_EQ(popups->ChildCount(), 1u);
  EXPECT_NE(dynamic_cast<PopupBeta*>(popups->GetChild(0)), nullptr);
}

TEST_F(PanelTest, ShowingWithNotHideDrawsAboveWithoutReplayingTheOpening) {
  auto* a = menu->DoShow<PopupAlpha>(PanelType::Popup, ShowType::NotHide);
  auto* b = menu->DoShow<PopupBeta>(PanelType::Popup, ShowType::NotHide);
  // Long enough for the opening to end, so that a replay would be visible below as a scale that
  // starts from 0 again.
  h.RunFor(0.5);
  EXPECT_EQ(a->SiblingIndex(), 0);
  EXPECT_EQ(b->SiblingIndex(), 1);

  menu->DoShow<PopupAlpha>(PanelType::Popup, ShowType::NotHide);
  EXPECT_EQ(a->SiblingIndex(), 1) << "the popup shown again is drawn above the others";
  EXPECT_EQ(a->enables, 1) << "it was on: its opening effect does not replay";
  EXPECT_FLOAT_EQ(a->mainFrame->LocalScale().x, 1);

  // Other show types keep the drawing order.
  menu->DoShow<PopupBeta>(PanelType::Popup, ShowType::Always);
  // PopupBeta stays at index 0 although it was shown last, because NotHide is what moves a panel
  // to the top. The new show type is stored all the same.
  EXPECT_EQ(b->SiblingIndex(), 0);
  EXPECT_EQ(b->showType, ShowType::Always);
}

TEST_F(PanelTest, DismissCurrentSwitchesOffEveryOtherScreenAtOnceButTheOutFormHidesNothing) {
  auto* one = menu->DoShow<ScreenOne>(PanelType::Screen, ShowType::NotHide);
  auto* two = menu->DoShow<ScreenTwo>(PanelType::Screen, ShowType::NotHide);
  auto* popup = menu->DoShow<PopupBeta>(PanelType::Popup, ShowType::NotHide);
  // Hides every other screen before the call returns, without waiting for a frame.
  auto* three = menu->DoShow<ScreenThree>(PanelType::Screen, ShowType::DissmissCurrent);
  EXPECT_FALSE(one->IsShown());
  EXPECT_FALSE(two->IsShown());
  EXPECT_TRUE(three->IsShown());
  EXPECT_TRUE(popup->IsShown()) << "popups are not screens";
  EXPECT_EQ(TestPanel::hideOrder(), (std::vector<std::string>{"ScreenOne", "ScreenTwo"})) << "in load order";

  ScreenOne* handed = nullptr;
  // This form takes a pointer and fills it with the panel it also returns. It stores the show type
  // without acting on it, so ScreenThree stays on.
  EXPECT_EQ(menu->DoShow(handed, PanelType::Screen, ShowType::DissmissCurrent), one);
  EXPECT_EQ(handed, one);
  EXPECT_TRUE(one->IsShown());
  EXPECT_TRUE(three->IsShown());
  EXPECT_EQ(one->showType, ShowType::DissmissCurrent);
}

TEST_F(PanelTest, ScaleEffectGrowsTheFrameInAndShrinksItOutBeforeSwitchingOff) {
  auto* a = menu->DoShow<PopupAlpha>(PanelType::Popup, ShowType::NotHide);
  // The start value is set inside DoShow, before any frame, so the panel is never drawn at full
  // size first.
  EXPECT_FLOAT_EQ(a->mainFrame->LocalScale().x, 0) << "the frame starts from nothing";
  h.RunFor(0.12);
  float mid = a->mainFrame->LocalScale().x;
  EXPECT_GT(mid, 0.1f);
  // 0.12 + 0.15 = 0.27 seconds after the show, the opening has to be finished.
  h.RunFor(0.15);
  EXPECT_FLOAT_EQ(a->mainFrame->LocalScale().x, 1);

  bool called = false;
  EXPECT_TRUE(menu->DoHide<PopupAlpha>(PanelType::Popup, [&] {
    called = true;
    // The callback runs inside DoHide, so code that needs the panel to be off cannot rely on it.
    EXPECT_TRUE(a->IsShown()) << "the callback comes before the closing effect ends";
  }));
  EXPECT_TRUE(called);
  // 0.2 seconds is short of the 0.25 of the shrink, so the panel is still on; the next 0.1 goes
  // past the end.
  h.RunFor(0.2);
  EXPECT_TRUE(a->IsShown());
  EXPECT_LT(a->mainFrame->LocalScale().x, 1);
  h.RunFor(0.1);
  EXPECT_FALSE(a->IsShown()) << "off once the 0.25 s shrink has ended";
}

TEST_F(PanelTest, HidingAPanelThatWasNeverShownLoadsItAndClosesIt) {
  // The load starts the opening and the hide follows in the same call, so the closing effect must
  // win over one that has barely begun.
  ASSERT_TRUE(menu->DoHide<PopupAlpha>(PanelType::Popup));
  auto* a = menu->GetPopupByName<PopupAlpha>();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->enables, 1) << "loading switched it on, which started its opening";
  h.RunFor(0.3);
  EXPECT_FALSE(a->IsShown());

  // Without the scale effect the close is immediate.
  ASSERT_TRUE(menu->DoHide<PopupBeta>(PanelType::Popup));
  EXPECT_FALSE(menu->GetPopupByName<PopupBeta>()->IsShown());
}

TEST_F(PanelTest, FadeAllStartsTransparentAndShowRestoresFullOpacity) {
  auto* b = menu->GetPanel<PopupBeta>(PanelType::Popup);
  // GetPanel loads the panel switched on. Hiding it first makes the DoShow below a real switch-on,
  // which is what starts the fade.
  b->Hide();
  b->onEnableFx = OnEnableFx::Force;
  b->canFadeAll = true;
  // A value that is neither the start nor the end of the fade, so that 0 and then 1 can only come
  // from the effect itself.
  b->popupCanvasGroup->alpha = 0.3f;
  menu->DoShow<PopupBeta>(PanelType::Popup, ShowType::NotHide);
  EXPECT_FLOAT_EQ(b->popupCanvasGroup->alpha, 0) << "the fade's start value applies at once";
  h.RunFor(0.3);
  EXPECT_FLOAT_EQ(b->popupCanvasGroup->alpha, 1);
  b->OnCloseClick();
  EXPECT_FALSE(b->IsShown()) << "Force closes at once";
}

TEST_F(PanelTest, TheMenuIsFoundAgainAfterASceneChange) {
  EXPECT_EQ(GM_Menu::Instance(), menu);
  GM_Menu* second = nullptr;
  h.Engine().Scenes().Register("Other", [&](engine::Scene& s) { second = s.AddRoot<GM_Menu>(); });
  h.LoadScene("Other");
  ASSERT_NE(second, nullptr);
  // The first menu went away with its scene, so an instance remembered from the call above would
  // be stale here.
  EXPECT_EQ(GM_Menu::Instance(), second);
}

}  // namespace
