#pragma once
// Handing over what a purchase gives, through the hub's reward popup.
#include <string>

// Grants the reward list with reason "purchase" at `location`. Without a hub the list is still
// logged, credited and saved: the player paid for it.
void GrantPurchase(const std::string& rewardList, const std::string& location);

// The price before the discount as the cells show it: `priceByNum` doubled, rounded to two
// places (ties to even), written as a plain number ("9.98", "20"); "" when negative.
std::string FormatOriginalPrice(double priceByNum);
