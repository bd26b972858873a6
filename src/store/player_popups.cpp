/*
 * Registers factories for the two player popups and the functions that report their visible state
 * to a scripted run's dump.
 */
#include "store/player_popups.h"

#include "framework/driver_registry.h"
#include "framework/gm_button.h"
#include "framework/gm_menu.h"
#include "framework/panel_registry.h"
#include "store/popup_buy_item.h"
#include "store/popup_more_lives.h"

namespace {

// Gives JSON null when there is no menu or the popup is not found; a popup that is found but
// hidden still reports its texts, with shown false. The values are read from the labels, so the
// dump reflects what the player would see.
nlohmann::json DumpBuyItem() {
  GM_Menu* menu = GM_Menu::Instance();
  PopupBuyItem* p = menu ? menu->GetPopupByName<PopupBuyItem>() : nullptr;
  if (!p) return nullptr;
  return {{"shown", p->IsShown()},
          {"booster", int(p->boosterItem)},
          {"title", p->txtTitle->text},
          {"price", p->txtGoldPrice->text},
          {"gold", p->txtGold->text},
          {"adsShown", p->groupAds->ActiveSelf()}};
}

// Follows the same null rule as DumpBuyItem.
nlohmann::json DumpMoreLives() {
  GM_Menu* menu = GM_Menu::Instance();
  PopupMoreLives* p = menu ? menu->GetPopupByName<PopupMoreLives>() : nullptr;
  if (!p) return nullptr;
  return {{"shown", p->IsShown()}, {"lives", p->txtLiveCount->text}, {"time", p->txtTime->text},
          {"price", p->txtPrice->text}};
}

}  // namespace

void RegisterPlayerPopups() {
  PanelRegistry::Register<PopupBuyItem>(PanelType::Popup, [] { return std::make_unique<PopupBuyItem>(); });
  PanelRegistry::Register<PopupMoreLives>(PanelType::Popup, [] { return std::make_unique<PopupMoreLives>(); });
  DriverRegistry::SetDumpSection("buyItem", DumpBuyItem);
  DriverRegistry::SetDumpSection("moreLives", DumpMoreLives);
}
