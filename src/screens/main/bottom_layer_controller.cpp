/*
 * Builds a bar of three tab buttons and switches the menu's screen when one is tapped. The builder
 * creates the nodes and leaves each icon below the bar; Start then gives the buttons their types
 * and listeners, raises the icons and opens the first tab. Each switch goes through OpenTabByType,
 * which lowers the old tab, raises the new one and asks the menu for its screen. currentSelected
 * carries the choice from one switch to the next.
 */
#include "screens/main/bottom_layer_controller.h"

#include "engine/tween_shortcuts.h"
#include "framework/banner_lift.h"
#include "framework/card_popup.h"
#include "framework/gm_menu.h"
#include "framework/text_keys.h"
#include "framework/ui_kit.h"
#include "screens/daily/daily_art.h"
#include "screens/daily/daily_play.h"
#include "screens/main/home_art.h"
#include "screens/main/screen_main.h"

namespace {
constexpr float kBarY = -860;       // the bar's centre on the reference screen
constexpr float kBarHeight = 200;
constexpr float kTabWidth = 340;
// Relative to the button's centre: a 130-high icon centred at -220 reaches up to -155, below the
// bar's lower edge at -100.
constexpr float kHiddenIconY = -220;  // where the icons wait before they rise in
}  // namespace

const char* BottomLayerController::TypeName(BottomButtonType type) {
  switch (type) {
    case BottomButtonType::Shop: return "Shop";
    case BottomButtonType::Main: return "Main";
    case BottomButtonType::Daily: return "Daily";
  }
  return "";
}

void BottomLayerController::Start() {
  for (size_t i = 0; i < bottomButtons.size(); ++i) {
    BottomButton* b = bottomButtons[i];
    // The position in the list becomes the type, so the list has to keep the enum's order: Shop,
    // Main, Daily.
    b->buttonType = BottomButtonType(int32_t(i));
    b->controller = this;
    b->onClick.AddListener([this, type = b->buttonType] { OpenTabByType(type); }, this);
  }
  // This has to come before the first tab opens: Select kills the chosen icon's delayed move to
  // originY and sends it to iconOffsetY instead. In the other order the late move would pull the
  // selected icon back down.
  for (BottomButton* b : bottomButtons)
    if (b->icon) engine::DOLocalMoveY(b->icon, originY, moveDuration).SetDelay(0.2f);
  // Back from the day's board, the tab it was started from.
  OpenTabByType(DailyPlay::TakeReturnToTab() ? BottomButtonType::Daily : BottomButtonType::Main);
}

void BottomLayerController::OpenTabByType(BottomButtonType type) {
  const size_t index = size_t(type);
  if (index >= bottomButtons.size()) return;
  // Null on the first call. Tapping the current tab again lowers and raises it in one call;
  // Select's kill drops the lowering tweens, and its screen is requested again.
  if (currentSelected) Deselect(currentSelected);
  Select(bottomButtons[index]);
  ShowTabScreen(type);
}

void BottomLayerController::Deselect(BottomButton* button) {
  if (engine::Image* icon = button->icon) {
    // Ends a rise still running from a quick earlier switch, which would compete with the tweens
    // below.
    engine::DOKill(icon);
    engine::DOScale(icon, normalScale, moveDuration);
    engine::DOLocalMoveY(icon, originY, moveDuration);
    icon->art = button->spriteOff;
  }
  if (button->labelText) button->labelText->SetActive(false);
}

void BottomLayerController::Select(BottomButton* button) {
  currentSelected = button;
  if (highlightBg) {
    engine::DOKill(highlightBg);
    // Moves in world space because the button's position is read in world space too.
    engine::DOMoveX(highlightBg, button->WorldPosition().x, moveDuration).SetEase(engine::Ease::OutQuad);
  }
  if (engine::Image* icon = button->icon) {
    engine::DOKill(icon);
    engine::DOScale(icon, selectedScale, moveDuration).SetEase(engine::Ease::OutBack);
    engine::DOLocalMoveY(icon, iconOffsetY, moveDuration);
    icon->art = button->spriteOn;
  }
  if (button->labelText) button->labelText->SetActive(true);
}

void BottomLayerController::ShowTabScreen(BottomButtonType type) {
  GM_Menu* menu = GM_Menu::Instance();
  // Without a menu the tab still changes its look, but no screen is shown.
  if (!menu) return;
  if (type == BottomButtonType::Shop)
    menu->DoShowByName(PanelType::Screen, "ScreenShop", ShowType::DissmissCurrent);
  else if (type == BottomButtonType::Daily)
    menu->DoShowByName(PanelType::Screen, "ScreenDaily", ShowType::DissmissCurrent);
  else
    menu->DoShow<ScreenMain>(PanelType::Screen, ShowType::DissmissCurrent);
}

BottomLayerController* BuildTabBar(engine::Node* parent) {
  using engine::Color;
  auto* bar = parent->AddChild<BottomLayerController>();
  bar->SetLocalPosition({0, kBarY, 0});
  // Above the advert banner while one shows.
  parent->AddChild<BannerLift>()->Lift(bar);
  // Wide enough for a landscape window; it takes the taps that miss the buttons.
  ui_kit::AddImage(bar, "Bar", home_art::TabBarArt(), {4000, kBarHeight}, {}, true);
  bar->highlightBg = ui_kit::AddImage(bar, "Highlight", home_art::TabHighlightArt(), {kTabWidth - 30, kBarHeight - 36}, {0, -4, 0});

  struct Tab {
    const char* node;
    const char* key;
    const char* text;
    engine::ArtRef on, off;
  };
  const Tab tabs[3] = {
      {"btnShop", text_keys::kShop, "Shop", home_art::ShopIconArt(true), home_art::ShopIconArt(false)},
      {"btnMain", text_keys::kHome, "Home", home_art::HomeIconArt(true), home_art::HomeIconArt(false)},
      {"btnDaily", "2828", "Daily", daily_art::TabIconArt(true), daily_art::TabIconArt(false)},
  };
  ui_kit::LabelStyle label{.fontSize = 40, .color = Color::White(), .outlineWidth = 4, .outlineColor = Color::Hex(0x1b1640)};
  for (int i = 0; i < 3; ++i) {
    auto* b = bar->AddChild<BottomButton>(tabs[i].node);
    b->size = {kTabWidth, kBarHeight};
    // Centres the middle tab: x is -340, 0 and 340.
    b->SetLocalPosition({float(i - 1) * kTabWidth, 0, 0});
    b->buttonImage = ui_kit::AddImage(b, "Hit", nullptr, {kTabWidth, kBarHeight}, {}, true);
    // Invisible, yet it takes taps over the tab's full 340 by 200 area, not just on the icon.
    b->buttonImage->color = Color::Clear();
    b->spriteOn = tabs[i].on;
    b->spriteOff = tabs[i].off;
    b->icon = ui_kit::AddImage(b, "Icon", tabs[i].off, {130, 130}, {0, kHiddenIconY, 0});
    b->labelText = ui_kit::AddLabel(b, "Label", LocalText(tabs[i].key, tabs[i].text), label, {0, -62, 0});
    b->labelText->SetActive(false);
    b->multiScale = 0.97f;
    // OpenTabByType indexes this list by type, so a new tab needs the same place here as in the
    // enum.
    bar->bottomButtons.push_back(b);
  }
  return bar;
}
