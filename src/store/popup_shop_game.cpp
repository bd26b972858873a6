/*
 * Lays out six gold cells in the constructor, gives each its index in Start, and at every showing
 * initialises them again before asking MyApp for prices. The answer comes back through
 * CallbackIAPInfo, which passes it on to the cells.
 */
#include "store/popup_shop_game.h"

#include "engine/log.h"
#include "framework/text_keys.h"
#include "framework/ui_kit.h"
#include "online/my_app.h"
#include "store/shop_cells.h"
#include "store/ui_mn_elements.h"

namespace {
constexpr engine::Vec2 kCell{270, 250};
constexpr float kGap = 20;
}  // namespace

PopupShopGame::PopupShopGame() : CardPopup("PopupShopGame") {
  BuildCard({940, 820}, LocalText(text_keys::kShop, "Shop"), "btnClose");
  auto* grid = frame->AddChild<engine::Node>("GoldGrid");
  grid->SetLocalPosition({0, -60, 0});
  for (int i = 0; i < 6; ++i) {
    // Columns fall at -290, 0 and 290 and rows at 135 and -135; the grid is 850 wide, inside the
    // 940 card.
    const float x = (float(i % 3) - 1) * (kCell.x + kGap);
    const float y = i < 3 ? (kCell.y + kGap) / 2 : -(kCell.y + kGap) / 2;
    elementList.push_back(shop_cells::AddGoldCell(grid, i, {x, y, 0}, kCell));
  }
}

void PopupShopGame::Start() {
  CardPopup::Start();
  for (size_t i = 0; i < elementList.size(); ++i) elementList[i]->InitData(int(i));
}

void PopupShopGame::OnEnable() {
  CardPopup::OnEnable();
  for (UI_MN_Base_Element* cell : elementList) cell->FirstInitialize();
  CallRequestPrice();
}

void PopupShopGame::CallRequestPrice() {
  MyApp* app = MyApp::Instance();
  if (!app) {
    engine::Log::Warning("PopupShopGame: no application object; prices stay unknown");
    return;
  }
  // The answer may arrive after the popup is destroyed; the weak reference then yields null and
  // nothing is called.
  engine::Weak<PopupShopGame> self(this);
  app->RequestInfoIAP([self] {
    if (PopupShopGame* popup = self.get()) popup->CallbackIAPInfo();
  });
}

void PopupShopGame::CallbackIAPInfo() {
  for (UI_MN_Base_Element* cell : elementList) cell->CallbackIAPInfo();
}
