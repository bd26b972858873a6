/*
 * Turns a paid order into credited rewards and a popup, and formats the prices and amounts shown
 * in the shop. DeliverPurchase runs the credit first and goes on to ShowPurchase only when it
 * succeeded. The product lookups and the credit all read the hub's gold text, so the popup lists
 * amounts from the same source as the credit. The price functions double a price to get the
 * crossed-out one.
 */
#include "store/store_grant.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "data/kest_user_data.h"
#include "data/item_manager.h"
#include "data/economy/purchase_credit.h"
#include "data/reward_data.h"
#include "data/economy/reward_grant.h"
#include "engine/log.h"
#include "framework/card_popup.h"
#include "framework/gm_menu.h"
#include "framework/text_keys.h"
#include "hub/world_messenger.h"
#include "device/analytics_types.h"
#include "device/config.h"
#include "online/my_app.h"
#include "store/popup_rewards.h"

std::string PurchaseRewardList(const std::string& productId) {
  const std::optional<economy::Product> product = economy::FindProduct(productId, WorldMessenger::mDataMiniGold);
  return product ? product->rewards : "";
}

// An empty result means either an unknown product or one that is not a one-time pack; callers
// cannot tell the two apart from it.
std::optional<LimitedPackType> PurchasePackType(const std::string& productId) {
  const std::optional<economy::Product> product = economy::FindProduct(productId, WorldMessenger::mDataMiniGold);
  return product ? product->pack : std::nullopt;
}

economy::Outcome DeliverPurchase(const std::string& productId, const std::string& orderId) {
  const economy::Outcome credited = economy::Execute(
      economy::CreditPurchase{orderId, productId, WorldMessenger::mDataMiniGold}, Kest_UserData::Instance());
  // A refused order logs no earn event and opens no popup, so an order reported twice is shown
  // once. The location follows from the product, not from the screen: one-time packs count as
  // Shop, the rest as MiniShop.
  if (credited)
    ShowPurchase(PurchaseRewardList(productId), PurchasePackType(productId) ? KeyTrackings::Shop : KeyTrackings::MiniShop);
  return credited;
}

void InstallPurchaseDelivery() { MyApp::SetPurchaseDelivery(DeliverPurchase); }

void ShowPurchase(const std::string& rewardList, const std::string& location) {
  RewardData data(rewardList);
  // Logged before the popup is looked for, so the event goes out even in a scene without a menu.
  LogRewardEarned(data, location, ReasonTracking::PURCHASE);
  GM_Menu* menu = GM_Menu::Instance();
  if (PopupRewards* popup = menu ? menu->DoShow<PopupRewards>(PanelType::Popup, ShowType::NotHide) : nullptr) {
    popup->InitData(data, nullptr);
    return;
  }
  engine::Log::Warning("Store: no reward popup in this scene; the purchase is credited without it");
}

std::string FormatOriginalPriceLike(double priceByNum, const std::string& shownPrice) {
  const size_t first = shownPrice.find_first_of("0123456789");
  // The negated comparison also catches NaN; FormatOriginalPrice then answers "" for it.
  if (first == std::string::npos || !(priceByNum * 2 >= 0)) return FormatOriginalPrice(priceByNum);
  const size_t last = shownPrice.find_last_of("0123456789");
  const std::string number = shownPrice.substr(first, last - first + 1);
  // A comma two digits from the end is the store's decimal mark.
  const bool comma = number.size() > 3 && number[number.size() - 3] == ',';
  // For "$4.99" the number is "4.99" and its third character from the end is the point, so two
  // decimals are written. "1,234" has a digit there, so its comma is not a decimal mark and the
  // result is whole: 1234 gives "2468".
  const bool decimals = comma || (number.size() > 3 && number[number.size() - 3] == '.');
  char buf[64];
  std::snprintf(buf, sizeof buf, decimals ? "%.2f" : "%.0f", std::nearbyint(priceByNum * 2 * 100) / 100);
  std::string doubled = buf;
  if (comma)
    for (char& c : doubled)
      if (c == '.') c = ',';
  // Only the span from first to last digit is replaced; the currency sign and spaces on either
  // side stay as the store wrote them.
  return shownPrice.substr(0, first) + doubled + shownPrice.substr(last + 1);
}

namespace {
constexpr int32_t kUnlimitedLivesItem = 4;  // the item list's "UnlimitedLive"
}  // namespace

std::string ShopAmountText(int32_t id, int32_t amount) {
  if (id == kUnlimitedLivesItem) return FormatText(LocalText("971", "{0} min"), {std::to_string(amount)});
  return GetAmountText(id, amount);
}

std::string FormatOriginalPrice(double priceByNum) {
  const double doubled = priceByNum * 2;
  if (!(doubled >= 0)) return "";
  // nearbyint rounds half to even in the default rounding mode.
  const double rounded = std::nearbyint(doubled * 100) / 100;
  char buf[64];
  // Writes the shortest text that reads back as the same value, so 4.99 gives "9.98" and 1.25
  // gives "2.5". No terminator is written, hence the string is built from the range.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, rounded);
  if (ec != std::errc()) return "";
  return std::string(buf, end);
}
