/*
 * Runs a shop cell from locked button to logged purchase. FirstInitialize wires the button and
 * locks it, CallbackIAPInfo unlocks it once a price is known, and CallBuyPack sends the request
 * whose answer comes back through CallbackIAPPurchase to CallbackRw. The product id from
 * GetStrRequest ties these steps together, so a cell needs its index from InitData before prices
 * arrive. The cells only report and announce a purchase; they do not credit it.
 */
#include "store/ui_mn_elements.h"

#include "engine/log.h"
#include "engine/prefs.h"
#include "framework/gm_button.h"
#include "framework/gm_global_event.h"
#include "framework/text_keys.h"
#include "hub/world_messenger.h"
#include "device/config.h"
#include "device/game_helper.h"
#include "online/my_app.h"
#include "store/store_grant.h"

namespace {

constexpr const char* kNoPrice = "...";

// Empty pieces are kept so that positions still match pack indexes: "100##300" gives "100", "" and
// "300", and an empty text gives one empty piece.
std::vector<std::string> SplitHash(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t at = text.find('#', start);
    out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return out;
    start = at + 1;
  }
}

}  // namespace

std::string UI_MN_Base_Element::Placement() {
  return WorldMessenger::isInPlayScene ? LocaltionTrackings::GamePlay : LocaltionTrackings::MAIN_MENU;
}

void UI_MN_Base_Element::InitData(int index) { mId = index; }

void UI_MN_Base_Element::FirstInitialize() {
  // The listener is added once, since a second one would send two requests per tap. The lock and
  // the placeholder price below are applied again on every call.
  if (!initialized) {
    if (!btnBuy && ChildCount() > 2) btnBuy = dynamic_cast<GM_Button*>(GetChild(2));
    if (btnBuy) btnBuy->onClick.AddListener([this] { CallBuyPack(); }, this);
    initialized = true;
  }
  if (btnBuy) btnBuy->SetButtonState(false);
  if (txtPrice) txtPrice->text = kNoPrice;
}

void UI_MN_Base_Element::CallbackIAPInfo() {
  MyApp* app = MyApp::Instance();
  // Until the product list has arrived the cell stays as it is, locked with the placeholder.
  if (!app || app->mListIapModel.empty()) return;
  const std::string price = app->GetPriceFromProduct(GetStrRequest());
  if (!txtPrice || price.empty()) {
    if (btnBuy) btnBuy->SetButtonState(false);
    if (txtPrice) txtPrice->text = kNoPrice;
    return;
  }
  if (btnBuy) btnBuy->SetButtonState(true);
  txtPrice->text = price;
}

void UI_MN_Base_Element::CallBuyPack() {
  MyApp* app = MyApp::Instance();
  if (!app) {
    engine::Log::Warning("UI_MN_Base_Element: no application object; nothing can be bought");
    return;
  }
  const std::string id = GetStrRequest();
  // The answer may come after the cell is destroyed, so the callback holds a weak reference
  // instead of this.
  engine::Weak<UI_MN_Base_Element> self(this);
  app->RequestPurchase(id, [self](const std::string& bought) {
    if (UI_MN_Base_Element* cell = self.get()) cell->CallbackIAPPurchase(bought);
    else if (!bought.empty()) engine::Log::Warning("UI_MN_Base_Element: " + bought + " was bought after its cell went away");
  });
  GameHelper::LogEvtIAPClick(Placement(), "popup", id);
}

void UI_MN_Base_Element::CallbackIAPPurchase(const std::string& id) {
  // The base class's GetStrRequest returns "", which an empty id would match without the first
  // test.
  if (!id.empty() && id == GetStrRequest()) CallbackRw();
}

void Ui_MN_Coin_Element::InitData(int index) {
  mId = index;
  if (imgVisual && index >= 0 && size_t(index) < sprVisual.size()) {
    imgVisual->art = sprVisual[size_t(index)].art;
    imgVisual->size = sprVisual[size_t(index)].size;
  }
  std::vector<std::string> amounts = SplitHash(WorldMessenger::mDataMiniGold);
  // An index beyond the hub's list leaves the amount empty instead of reading past the end.
  mValueData = index >= 0 && size_t(index) < amounts.size() ? amounts[size_t(index)] : "";
  if (txtValue) txtValue->text = mValueData;
}

std::string Ui_MN_Coin_Element::GetStrRequest() const {
  static const char* const kIds[] = {Config::GOLD_SHOP_1, Config::GOLD_SHOP_2, Config::GOLD_SHOP_3,
                                     Config::GOLD_SHOP_4, Config::GOLD_SHOP_5, Config::GOLD_SHOP_6};
  return mId >= 0 && mId < 6 ? kIds[mId] : "";
}

void Ui_MN_Coin_Element::CallbackRw() {
  // The gold itself was credited by MyApp when the store reported the order paid.
  if (GM_GlobalEvent::OnBuyGoldFromMiniShop.HasListeners()) GM_GlobalEvent::OnBuyGoldFromMiniShop.Invoke();
  engine::Prefs& prefs = engine::Prefs::Get();
  const std::string key = FormatText(kPayCountKey, {std::to_string(mId)});
  // The stored number is that of the next purchase: the first logs 1 and stores 2. Each pack
  // counts under its own key, such as "paypackcoin2" for mId 2.
  const int32_t n = prefs.GetInt(key, 1);
  GameHelper::LogEvtIAPPurchase(Placement(), "popup", GetStrRequest(), n);
  prefs.SetInt(key, n + 1);
  prefs.Save();
}
