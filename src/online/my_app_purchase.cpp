// MyApp's side of the platform store: the product list with its prices, one purchase at a
// time, and the helper's answers turned into callbacks and the player's messages.
#include <algorithm>
#include <charconv>
#include <memory>

#include "data/economy/purchase_credit.h"
#include "data/data_user.h"
#include "data/kest_user_data.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "framework/dialog_toast.h"
#include "framework/gm_menu.h"
#include "framework/gm_textutils.h"
#include "device/loom.h"
#include "online/ads_manager.h"
#include "device/config.h"
#include "device/game_helper.h"
#include "online/my_app.h"
#include "device/native_helper.h"

namespace {

constexpr const char* kLoadingPopup = "PopupSLoading";
constexpr double kCachedInfoDelay = 0.1;   // a list already known still answers on a later frame
constexpr double kVideoStoreDelay = 2.0;   // the video build's store pretends to think

// Empty parts are kept, so "1=;=a=;=b=;=" gives four parts, the last one empty. `sep` must not be
// empty: the search would then never move forward.
std::vector<std::string> SplitOn(const std::string& text, std::string_view sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t at = text.find(sep, start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + sep.size();
  }
  return parts;
}

std::optional<int> ParseStatus(const std::string& s) {
  int v = 0;
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, v);
  // The whole text must be a number: "-2" gives -2, while "2x", " 2", an empty text or a number
  // too large for int gives nothing.
  if (ec != std::errc() || p != end || s.empty()) return std::nullopt;
  return v;
}

void ShowToast(std::string_view text) {
  if (DialogToast* t = DialogToast::Ins())
    t->ShowToast(std::string(text));
  else
    engine::Log::Info("MyApp: " + std::string(text));
}

// The message of a negative purchase status. Below -6 the store gave no reason we know: the
// player still learns that nothing was bought.
std::string_view PurchaseMessage(int status) {
  // Callers pass negative values only. -3 has no case of its own and shares the default with
  // everything below -6.
  switch (status) {
    case -1: return GM_Textutils::GetText(GM_Textutils::SHOP_ERR_INFO1);
    case -2: return GM_Textutils::GetText(GM_Textutils::SHOP_ERR_INFO2);
    case -4: return GM_Textutils::GetText(GM_Textutils::SHOP_ERR_INFO4);
    case -5: return GM_Textutils::GetText(GM_Textutils::SHOP_ERR_INFO5);
    case -6: return GM_Textutils::GetText(GM_Textutils::SHOP_ERR_INFO6);
    default: return GM_Textutils::GetText(GM_Textutils::SHOP_ERR_INFO3);
  }
}

void ShowLoading() {
  GM_Menu* menu = GM_Menu::Instance();
  if (!menu || !menu->DoShowByName(PanelType::Popup, kLoadingPopup, ShowType::NotHide))
    engine::Log::Warning("MyApp: no loading popup in this scene; the purchase runs without one");
}

void HideLoading() {
  GM_Menu* menu = GM_Menu::Instance();
  if (!menu) return;
  // The menu holds weak references, so a popup may be gone already. With no loading popup shown,
  // as when ShowLoading failed, this does nothing.
  for (auto& weak : menu->popups)
    if (GM_Panel* p = weak.get(); p && p->ClassName() == kLoadingPopup && p->IsShown()) p->OnCloseClick();
}

// The eleven products at the fixed prices of the promotional-video build.
std::vector<IAPModel> VideoStoreProducts() {
  // Both tables run parallel to ProductIds: index 3 is PACK_REMOVE_ADS at 2.99. A new or moved id
  // needs the same change in both, or the loop below pairs wrong prices or reads past their end.
  static const double kPrices[] = {4.99, 9.99, 29.49, 2.99, 4.99, 1.99, 7.99, 14.99, 29.99, 49.99, 99.99};
  static const char* kTexts[] = {"4.99$", "9.99$", "29.49$", "2.99$", "4.99$", "1.99$",
                                 "7.99$", "14.99$", "29.99$", "49.99$", "99.99$"};
  std::vector<IAPModel> out;
  const auto& ids = MyApp::ProductIds();
  for (size_t i = 0; i < ids.size(); ++i) out.push_back(IAPModel{ids[i], kTexts[i], kPrices[i], "USD"});
  return out;
}

// Both arguments are taken by value, so they live in the coroutine across the wait.
engine::Routine After(double seconds, std::function<void()> fn) {
  co_await engine::Wait(seconds);
  fn();
}

MyApp::PurchaseDelivery& Delivery() {
  static MyApp::PurchaseDelivery delivery;
  return delivery;
}

// Writes the save now; true once it is on the disk.
bool SaveNow(Kest_UserData& store) {
  const int failed = store.SavesFailed();
  store.SaveData();
  store.FlushSaves();
  return !store.SavePending() && store.SavesFailed() == failed;
}

}  // namespace

const std::vector<std::string>& MyApp::ProductIds() {
  static const std::vector<std::string> ids{
      Config::PACK_BEGINNER, Config::PACK_MINI,   Config::PACK_MEGA,   Config::PACK_REMOVE_ADS,
      Config::PACK_REMOVE_ADS_BUNDLE, Config::GOLD_SHOP_1, Config::GOLD_SHOP_2, Config::GOLD_SHOP_3,
      Config::GOLD_SHOP_4, Config::GOLD_SHOP_5, Config::GOLD_SHOP_6};
  return ids;
}

void MyApp::SetPurchaseDelivery(PurchaseDelivery delivery) { Delivery() = std::move(delivery); }

void MyApp::InstallPurchaseHooks() {
  Route("nativeOnAcknowledgeProduct", &MyApp::nativeOnAcknowledgeProduct);
  Route("nativeOnGetInfoInapp", &MyApp::nativeOnGetInfoInapp);
  Route("nativeOnResultProduct", &MyApp::nativeOnResultProduct);
  Route("nativeOnRestoreProduct", &MyApp::nativeOnRestoreProduct);
  Route("nativeOnRestoreFail", &MyApp::nativeOnRestoreFail);
  DataUser::SetRemoveAdsHandler([] {
    if (MyApp* app = MyApp::Instance()) app->OnIAPRemoveAds();
  });
  GameHelper::SetProductPriceLookup([](const std::string& id) -> std::optional<double> {
    MyApp* app = MyApp::Instance();
    const IAPModel* model = app ? app->GetIAPFromProduct(id) : nullptr;
    if (!model) return std::nullopt;
    return model->GetPriceUSD();
  });
}

// The four message routes are not undone here; OnDestroy removes them by owner.
void MyApp::RemovePurchaseHooks() {
  DataUser::SetRemoveAdsHandler(nullptr);
  GameHelper::SetProductPriceLookup(nullptr);
}

void MyApp::registIAP() {
  if (Config::BUILD_VIDEO_ON) return;
  GameHelper::registObserver();
}

// Every screen that asks for the prices hears the answer: the shop tab and the mini shop can
// both be waiting, and one taking the other's place left its prices at "..." for good.
void MyApp::WaitForIAPInfo(std::function<void()> cbFn) {
  if (!cbFn) return;
  if (!mCbIAPInfo) {
    mCbIAPInfo = std::move(cbFn);
    return;
  }
  mCbIAPInfo = [first = std::move(mCbIAPInfo), next = std::move(cbFn)] {
    first();
    next();
  };
}

void MyApp::RequestInfoIAP(std::function<void()> cbFn) {
  if (mListIapModel.empty()) {
    WaitForIAPInfo(std::move(cbFn));
    if (Config::BUILD_VIDEO_ON) {
      StartCoroutine(After(kVideoStoreDelay, [this] {
        if (mListIapModel.empty()) mListIapModel = VideoStoreProducts();
        if (auto cb = std::exchange(mCbIAPInfo, nullptr)) cb();
      }));
      return;
    }
    std::string ids;
    for (const std::string& id : ProductIds()) ids += (ids.empty() ? "" : "-") + id;
    GameHelper::requestInfoIAP(ids);
    return;
  }
  if (!cbFn) return;
  WaitForIAPInfo(std::move(cbFn));
  StartCoroutine(After(kCachedInfoDelay, [this] {
    if (auto cb = std::exchange(mCbIAPInfo, nullptr)) cb();
  }));
}

// The pointer leads into mListIapModel and must not be kept: the next product list answer clears
// or replaces the entries.
const IAPModel* MyApp::GetIAPFromProduct(const std::string& id) const {
  for (const IAPModel& m : mListIapModel)
    if (m.productId == id) return &m;
  return nullptr;
}

std::string MyApp::GetPriceFromProduct(const std::string& id) const {
  const IAPModel* m = GetIAPFromProduct(id);
  return m ? m->price : std::string();
}

double MyApp::GetOriginalPriceFromProduct(const std::string& id) const {
  const IAPModel* m = GetIAPFromProduct(id);
  return m ? m->priceByNum : 10;
}

void MyApp::RequestPurchase(const std::string& package, std::function<void(const std::string&)> cbPurchase) {
  if (mListIapModel.empty() || GetPriceFromProduct(package).empty()) return;
  ShowLoading();
  mCbPurchase = std::move(cbPurchase);
  mPurchaseProduct = package;
  StartCoroutine(PurchaseTimeout(++purchaseSerial_));
  if (Config::BUILD_VIDEO_ON) {
    // The filming store has no orders to lose: it credits and answers at once.
    // Its orders are named by the time and the purchase, so that no two are taken for one.
    const std::string order =
        "video." + std::to_string(GameHelper::SystemCurrentSecond()) + "." + std::to_string(purchaseSerial_);
    StartCoroutine(After(kVideoStoreDelay, [this, package, order] {
      if (Delivery()) Delivery()(package, order);
      EndPurchaseWait(package);
    }));
    return;
  }
  GameHelper::purchaseProduct(package);
}

void MyApp::OnIAPRemoveAds() {
  // The stored key serves later runs, where Awake reads it; the flag below serves the current one.
  engine::Prefs::Get().SetInt(Config::KEY_REMOVE_ADS, 1);
  mIsRemoveAds = true;
  if (AdsManager* ads = AdsManager::Instance()) ads->HideBanner();
}

void MyApp::nativeOnGetInfoInapp(const std::string& text) {
  // The list is everything after the status: a price text may itself hold a ";".
  const size_t cut = text.find(';');
  // "1;[...]" is cut at index 1 into status 1 and the list "[...]". A text without ";" has no
  // status and is treated as -1 below.
  std::optional<int> status = cut == std::string::npos ? std::nullopt : ParseStatus(text.substr(0, cut));
  if (!status) {
    engine::Log::Warning("MyApp: unreadable product list answer \"" + text.substr(0, 80) + "\"");
    status = -1;
  }
  const std::string list = status && cut != std::string::npos ? text.substr(cut + 1) : std::string();
  // An empty list counts as a failure, except under status -2, which keeps its own message.
  if (*status == -1 || (*status != -2 && list.empty())) {
    ShowToast(GM_Textutils::GetText(GM_Textutils::SHOP_ERR_INFO2));
  } else if (*status == -2) {
    ShowToast(GM_Textutils::GetText(GM_Textutils::SHOP_ERR_INFO1));
  } else {
    // Cleared before parsing, so after an unreadable list the next RequestInfoIAP asks the store
    // again. The error branches above keep a list received earlier.
    mListIapModel.clear();
    int skipped = 0;
    if (auto parsed = IAPModel::ParseList(list, &skipped)) {
      mListIapModel = std::move(*parsed);
      if (skipped > 0)
        engine::Log::Warning("MyApp: the product list had " + std::to_string(skipped) + " entries that are no products");
    } else {
      engine::Log::Warning("MyApp: the product list is not a JSON array; no product can be bought");
    }
  }
  // Runs on failure as well, so the waiting screen goes on; the callback gets no result and has to
  // look at the list.
  if (auto cb = std::exchange(mCbIAPInfo, nullptr)) cb();
}

namespace {
struct PurchaseAnswer {
  int status = 0;
  std::string sku, token, order;
};
PurchaseAnswer ParsePurchaseAnswer(const std::string& text) {
  std::vector<std::string> parts = SplitOn(text, "=;=");
  std::optional<int> status = parts.size() >= 4 ? ParseStatus(parts[0]) : std::nullopt;
  if (!status) {
    engine::Log::Warning("MyApp: unreadable purchase answer \"" + text.substr(0, 80) + "\"; counted as status 0");
    return {};
  }
  return {*status, parts[1], parts[2], parts[3]};
}
}  // namespace

engine::Routine MyApp::PurchaseTimeout(int serial) {
  co_await engine::WaitRealtime(kPurchaseTimeout);
  if (serial != purchaseSerial_ || !mCbPurchase) co_return;
  engine::Log::Warning("MyApp: no answer from the store about " + mPurchaseProduct + " in " +
                       std::to_string(int(kPurchaseTimeout)) + " s; the player is told it failed");
  ShowToast(GM_Textutils::GetText(GM_Textutils::SHOP_ERR_INFO1));
  EndPurchaseWait("");
}

void MyApp::EndPurchaseWait(const std::string& answer) {
  ++purchaseSerial_;  // the time-out of this purchase is over
  HideLoading();
  mPurchaseProduct.clear();
  if (auto cb = std::exchange(mCbPurchase, nullptr)) cb(answer);
}

void MyApp::nativeOnResultProduct(const std::string& text) {
  PurchaseAnswer a = ParsePurchaseAnswer(text);
  if (a.status > 0 && !a.token.empty() && !a.sku.empty()) {
    // A store that names no order is keyed by its token, which is as unique.
    OnPaidOrder(a.sku, a.order.empty() ? a.token : a.order);
    return;
  }
  HideLoading();
  ++purchaseSerial_;
  if (a.status < 0) ShowToast(PurchaseMessage(a.status));
  if (auto cb = mCbPurchase) cb("");  // a copy: the buyer may ask again from inside
}

void MyApp::OnPaidOrder(const std::string& sku, const std::string& order) {
  Kest_UserData* store = Kest_UserData::Instance();
  if (store && !store->HasStarted()) {
    // The save is read at the store's start; a credit before it would be read over.
    Loom::Queue([sku, order] {
      if (MyApp* app = MyApp::Instance()) app->OnPaidOrder(sku, order);
    });
    return;
  }
  const bool awaited = mCbPurchase && sku == mPurchaseProduct;
  if (!store) {
    engine::Log::Warning("MyApp: order " + order + " (" + sku +
                         ") is paid but no save store runs; the store delivers it again at the next start");
    if (awaited) EndPurchaseWait("");
    return;
  }
  if (awaited) HideLoading();
  // An order credited before is acknowledged even by a build that cannot credit it any more.
  const economy::Outcome credit = economy::OrderCredited(store->dataUser, order)
                                      ? economy::Refused(economy::Refusal::OrderCredited)
                                  : Delivery() ? Delivery()(sku, order)
                                               : economy::Refused(economy::Refusal::UnknownProduct);
  const bool already = credit.refusal == economy::Refusal::OrderCredited;
  const bool delivered = credit.Done() || already;
  if (already)
    engine::Log::Info("MyApp: order " + order + " was credited before; it is only acknowledged");
  else if (!delivered)
    engine::Log::Error("MyApp: order " + order + " for " + sku + " is not credited (" +
                       economy::RefusalText(credit.refusal) + "); it is left unacknowledged with the store");
  if (delivered) {
    if (SaveNow(*store))
      GameHelper::acknowledgeProduct(order);
    else
      engine::Log::Warning("MyApp: the credit of order " + order +
                           " is not on the disk yet; it stays unacknowledged and the store delivers it again at the "
                           "next start");
  }
  if (awaited) EndPurchaseWait(credit.Done() ? sku : "");
}

void MyApp::nativeOnAcknowledgeProduct(const std::string& text) {
  std::vector<std::string> parts = SplitOn(text, "=;=");
  std::optional<int> status = parts.size() >= 2 ? ParseStatus(parts[0]) : std::nullopt;
  // Not taken: the store answers the order again at the next start, and as the save has it
  // credited it is then only acknowledged.
  if (!status || *status <= 0)
    engine::Log::Warning("MyApp: the store did not take the acknowledgement \"" + text.substr(0, 80) + "\"");
}

void MyApp::nativeOnRestoreProduct(const std::string& text) {
  PurchaseAnswer a = ParsePurchaseAnswer(text);
  if (a.status < 0) ShowToast(PurchaseMessage(a.status));
}

void MyApp::nativeOnRestoreFail(const std::string&) {}
