#pragma once
// Handing over what a purchase gives, through the hub's reward popup.
#include <optional>
#include <cstdint>
#include <string>

#include "data/data_user.h"
#include "data/economy/refusal.h"

// What each product of the store gives (economy's product table, with the hub's gold pack
// amounts): its reward list ("" for a product the game does not sell) and, for a one-time
// pack, the pack it marks as bought.
std::string PurchaseRewardList(const std::string& productId);
std::optional<LimitedPackType> PurchasePackType(const std::string& productId);

// Credits one paid order of a product (economy::CreditPurchase: the order id in the same save
// as what it gives) and, when credited, shows it in the reward popup. MyApp runs it for every
// paid order, whether or not the cell that asked still lives; a refusal (an order credited
// before, a product the game does not sell, ...) credits nothing.
economy::Outcome DeliverPurchase(const std::string& productId, const std::string& orderId);
// Makes DeliverPurchase what MyApp credits paid orders with.
void InstallPurchaseDelivery();

// The earn event of a purchase's reward list (reason "purchase", at `location`) and the reward
// popup showing it. Credits nothing: the order's credit came first.
void ShowPurchase(const std::string& rewardList, const std::string& location);

// The price before the discount as the cells show it: `priceByNum` doubled, rounded to two
// places (ties to even), written as a plain number ("9.98", "20"); "" when negative.
std::string FormatOriginalPrice(double priceByNum);
// The same, written as the store writes `shownPrice` ("$4.99" gives "$9.98", "4,99 €" gives
// "9,98 €"), so the crossed-out price carries the currency too; the bare number when the
// shown price has no digits.
std::string FormatOriginalPriceLike(double priceByNum, const std::string& shownPrice);
// A pack item's amount as the shop shows it: unlimited lives in minutes, the rest a count.
std::string ShopAmountText(int32_t id, int32_t amount);
