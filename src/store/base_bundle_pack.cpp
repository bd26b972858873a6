/*
 * Runs a shop cell for a one-time pack, from its placeholder price through to the purchase answer.
 * The product id from GetStrRequest ties the steps together: it picks the price, goes out with the
 * request and is compared with the id that comes back. A matching answer goes to the virtual
 * CallbackRw, where the no-ads packs add their toast.
 */
#include "store/base_bundle_pack.h"

#include "data/kest_user_data.h"
#include "engine/display.h"
#include "engine/log.h"
#include "framework/card_popup.h"
#include "framework/dialog_toast.h"
#include "framework/gm_button.h"
#include "framework/gm_global_event.h"
#include "framework/text_keys.h"
#include "framework/text_metrics.h"
#include "device/config.h"
#include "device/game_helper.h"
#include "online/my_app.h"
#include "store/store_grant.h"

namespace {
constexpr const char* kNoPrice = "...";
}

void BaseBundlePack::Start() {
  if (btnBuy) btnBuy->onClick.AddListener([this] { CallBuyPack(); }, this);
}

void BaseBundlePack::FirstInitialize() {
  if (btnBuy) btnBuy->SetButtonState(false);
  if (txtPrice) txtPrice->text = kNoPrice;
  if (txtPriceOriginal) txtPriceOriginal->text = kNoPrice;
}

void BaseBundlePack::CallbackIAPInfo() {
  MyApp* app = MyApp::Instance();
  // With no product list, the cell keeps the state that FirstInitialize gave it.
  if (!app || app->mListIapModel.empty()) return;
  const std::string id = GetStrRequest();
  const std::string price = app->GetPriceFromProduct(id);
  // Buying is enabled only when a price can be shown, so a cell without a price label keeps its
  // button disabled.
  if (!txtPrice) {
    if (btnBuy) btnBuy->SetButtonState(false);
  } else if (price.empty()) {
    if (btnBuy) btnBuy->SetButtonState(false);
    txtPrice->text = kNoPrice;
  } else {
    if (btnBuy) btnBuy->SetButtonState(true);
    txtPrice->text = price;
  }
  if (txtPriceOriginal) {
    const std::string original = FormatOriginalPriceLike(app->GetOriginalPriceFromProduct(id), price);
    txtPriceOriginal->SetActive(!original.empty());
    if (strikeOriginal) strikeOriginal->SetActive(!original.empty());
    txtPriceOriginal->text = original;
    // The line is sized from the text just set, with 16 units to spare: a text 120 wide gets a
    // line of 136.
    if (strikeOriginal)
      strikeOriginal->size.x = text_metrics::PreferredSize(original, txtPriceOriginal->fontSize, txtPriceOriginal->bold).x + 16;
  }
}

void BaseBundlePack::CallBuyPack() {
  MyApp* app = MyApp::Instance();
  if (!app) {
    engine::Log::Warning("BaseBundlePack: no application object; nothing can be bought");
    return;
  }
  const std::string id = GetStrRequest();
  // The answer may arrive after the cell has been destroyed, so the callback holds a weak
  // reference instead of this. In that case a completed purchase is only logged here.
  engine::Weak<BaseBundlePack> self(this);
  app->RequestPurchase(id, [self](const std::string& bought) {
    if (BaseBundlePack* pack = self.get()) pack->CallbackIAPPurchase(bought);
    else if (!bought.empty()) engine::Log::Warning("BaseBundlePack: " + bought + " was bought after its cell went away");
  });
  // Counts the click, not the purchase; GrantPack logs the purchase.
  GameHelper::LogEvtIAPClick(KeyTrackings::Shop, "shop", id);
}

void BaseBundlePack::CallbackIAPPurchase(const std::string& id) {
  if (id.empty()) {
    GameHelper::Log("Buy Fail");
    return;
  }
  // An answer for another product is ignored.
  if (id == GetStrRequest()) CallbackRw();
}

std::string BaseBundlePack::DataPack() const { return PurchaseRewardList(GetStrRequest()); }

void BaseBundlePack::GrantPack() {
  // Listeners of the shop's event run before the purchase is logged.
  if (GM_GlobalEvent::OnBuyLimitedFromShop.HasListeners()) GM_GlobalEvent::OnBuyLimitedFromShop.Invoke();
  GameHelper::LogEvtIAPPurchase(KeyTrackings::Shop, "shop", GetStrRequest(), 1);
}

void BaseBundlePack::CallbackRw() { GrantPack(); }

namespace {
void AnnounceAdsRemoved() {
  if (DialogToast* t = DialogToast::Ins()) t->ShowToast(LocalText(text_keys::kRemovedAds, "Removed Ads"));
  if (GM_GlobalEvent::OnBuyLimitedFromShop.HasListeners()) GM_GlobalEvent::OnBuyLimitedFromShop.Invoke();
}
}  // namespace

void AdsPack::CallbackRw() {
  GrantPack();
  AnnounceAdsRemoved();
}

void AdsBundlePack::CallbackRw() {
  GrantPack();
  AnnounceAdsRemoved();
}

std::string BeginnerBundlePack::GetStrRequest() const { return Config::PACK_BEGINNER; }
std::string MiniBundlePack::GetStrRequest() const { return Config::PACK_MINI; }
std::string MegaBundlePack::GetStrRequest() const { return Config::PACK_MEGA; }
std::string AdsPack::GetStrRequest() const { return Config::PACK_REMOVE_ADS; }
std::string AdsBundlePack::GetStrRequest() const { return Config::PACK_REMOVE_ADS_BUNDLE; }
