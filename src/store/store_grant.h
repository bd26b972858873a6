#pragma once
// Handing over what a purchase gives, through the hub's reward popup.
#include <optional>
#include <string>

#include "data/data_user.h"

// What each product of the store gives: its reward list ("" for a product the game does not
// sell) and, for a one-time pack, the pack it marks as bought.
std::string PurchaseRewardList(const std::string& productId);
std::optional<LimitedPackType> PurchasePackType(const std::string& productId);

// Credits a paid product: marks a one-time pack as bought and grants its reward list (the
// reward popup shows it where there is one). False, crediting nothing, for an unknown
// product. MyApp runs it once per paid order, whether or not the cell that asked still lives.
bool DeliverPurchase(const std::string& productId);
// Makes DeliverPurchase what MyApp credits paid orders with.
void InstallPurchaseDelivery();

// Grants the reward list with reason "purchase" at `location`. Without a hub the list is still
// logged, credited and saved: the player paid for it.
void GrantPurchase(const std::string& rewardList, const std::string& location);

// The price before the discount as the cells show it: `priceByNum` doubled, rounded to two
// places (ties to even), written as a plain number ("9.98", "20"); "" when negative.
std::string FormatOriginalPrice(double priceByNum);
