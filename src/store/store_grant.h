#pragma once
// Handing over what a purchase gives, through the hub's reward popup.
#include <cstdint>
#include <string>

// Grants the reward list with reason "purchase" at `location`. Without a hub the list is still
// logged, credited and saved: the player paid for it.
void GrantPurchase(const std::string& rewardList, const std::string& location);

// The price before the discount as the cells show it: `priceByNum` doubled, rounded to two
// places (ties to even), written as a plain number ("9.98", "20"); "" when negative.
std::string FormatOriginalPrice(double priceByNum);
// The same, written as the store writes `shownPrice` ("$4.99" gives "$9.98", "4,99 €" gives
// "9,98 €"), so the crossed-out price carries the currency too; the bare number when the
// shown price has no digits.
std::string FormatOriginalPriceLike(double priceByNum, const std::string& shownPrice);
// A pack item's amount as the shop shows it: unlimited lives in minutes, the rest a count.
std::string ShopAmountText(int32_t id, int32_t amount);
