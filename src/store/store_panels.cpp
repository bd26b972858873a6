/*
 * Hooks the store into the rest of the game: factories for its panels, JSON snapshots for scripted
 * runs, and the function that credits paid orders. Each snapshot function starts from the current
 * menu or MyApp and copies the texts and flags the live widgets hold, so a run sees what the
 * player would. When the menu, panel or application it needs is absent, the section is JSON null
 * rather than an empty object.
 */
#include "store/store_panels.h"

#include <nlohmann/json.hpp>

#include "framework/driver_registry.h"
#include "framework/gm_button.h"
#include "framework/gm_menu.h"
#include "framework/panel_registry.h"
#include "online/my_app.h"
#include "store/base_bundle_pack.h"
#include "store/popup_rewards.h"
#include "store/popup_s_loading.h"
#include "store/popup_shop_game.h"
#include "store/screen_shop.h"
#include "store/store_grant.h"
#include "store/ui_mn_elements.h"
#include "store/ui_rw_element.h"

namespace {

// A missing button gives an empty name and enabled false, and a missing price label an empty
// price, so these four keys are present in every entry. "originalPrice" appears only while its
// label is switched on.
nlohmann::json ButtonOf(GM_Button* b, const std::string& product, engine::TextLabel* price,
                        engine::TextLabel* original = nullptr) {
  nlohmann::json j{{"button", b ? b->Name() : ""}, {"product", product}, {"enabled", b && b->Interacable},
                   {"price", price ? price->text : ""}};
  if (original && original->ActiveSelf()) j["originalPrice"] = original->text;
  return j;
}

nlohmann::json GoldCells(const std::vector<UI_MN_Base_Element*>& cells) {
  // Made an array explicitly, so a panel without cells dumps [] and not null.
  nlohmann::json out = nlohmann::json::array();
  for (UI_MN_Base_Element* c : cells) {
    nlohmann::json j = ButtonOf(c->btnBuy, c->GetStrRequest(), c->txtPrice);
    // A cell without an amount label simply has no "gold" key.
    if (c->txtValue) j["gold"] = c->txtValue->text;
    out.push_back(std::move(j));
  }
  return out;
}

nlohmann::json DumpShop() {
  GM_Menu* menu = GM_Menu::Instance();
  ScreenShop* shop = menu ? menu->GetScreenByName<ScreenShop>() : nullptr;
  if (!shop) return nullptr;
  nlohmann::json packs = nlohmann::json::array();
  for (BaseBundlePack* p : shop->bundlePackList) {
    nlohmann::json j = ButtonOf(p->btnBuy, p->GetStrRequest(), p->txtPrice, p->txtPriceOriginal);
    // A pack can be taken off offer by hiding its card or the node that holds it, so both are
    // checked. Nodes further up are not: onOffer can be true while the shop itself is hidden,
    // which "shown" tells.
    j["onOffer"] = p->ActiveSelf() && p->Parent() && p->Parent()->ActiveSelf();
    packs.push_back(std::move(j));
  }
  return {{"shown", shop->IsShown()}, {"packs", packs}, {"gold", GoldCells(shop->elementList2)}};
}

nlohmann::json DumpMiniShop() {
  GM_Menu* menu = GM_Menu::Instance();
  PopupShopGame* popup = menu ? menu->GetPopupByName<PopupShopGame>() : nullptr;
  if (!popup) return nullptr;
  return {{"shown", popup->IsShown()}, {"gold", GoldCells(popup->elementList)}};
}

nlohmann::json DumpRewards() {
  GM_Menu* menu = GM_Menu::Instance();
  PopupRewards* p = menu ? menu->GetPopupByName<PopupRewards>() : nullptr;
  if (!p) return nullptr;
  nlohmann::json cells = nlohmann::json::array();
  // Cells are listed in the order of activeElements, each as its amount text alone.
  for (UiRwElement* c : p->activeElements) cells.push_back(c->txtNum->text);
  return {{"shown", p->IsShown()}, {"canClose", p->canClose}, {"cells", cells}};
}

nlohmann::json DumpPurchases() {
  MyApp* app = MyApp::Instance();
  if (!app) return nullptr;
  GM_Menu* menu = GM_Menu::Instance();
  PopupSLoading* loading = menu ? menu->GetPopupByName<PopupSLoading>() : nullptr;
  nlohmann::json products = nlohmann::json::array();
  for (const IAPModel& m : app->mListIapModel) products.push_back({{"id", m.productId}, {"price", m.price}});
  // Waiting is read from the loading popup: it is true only while that popup exists and is shown,
  // and false when there is no menu.
  return {{"products", products}, {"waiting", loading && loading->IsShown()}, {"removeAds", app->mIsRemoveAds}};
}

}  // namespace

void RegisterStorePanels() {
  PanelRegistry::Register<ScreenShop>(PanelType::Screen, [] { return std::make_unique<ScreenShop>(); });
  PanelRegistry::Register<PopupShopGame>(PanelType::Popup, [] { return std::make_unique<PopupShopGame>(); });
  PanelRegistry::Register<PopupRewards>(PanelType::Popup, [] { return std::make_unique<PopupRewards>(); });
  PanelRegistry::Register<PopupSLoading>(PanelType::Popup, [] { return std::make_unique<PopupSLoading>(); });
  DriverRegistry::SetDumpSection("shop", DumpShop);
  DriverRegistry::SetDumpSection("miniShop", DumpMiniShop);
  DriverRegistry::SetDumpSection("rewards", DumpRewards);
  DriverRegistry::SetDumpSection("purchases", DumpPurchases);
  // Registered along with the panels because DeliverPurchase reports through PopupRewards, which
  // is registered above.
  InstallPurchaseDelivery();
}
