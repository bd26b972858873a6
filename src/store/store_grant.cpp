/*
 * Credits purchases and formats the price before the discount. GrantPurchase normally leaves
 * everything to the hub and does the logging and crediting itself only when there is none.
 */
#include "store/store_grant.h"

#include <charconv>
#include <cmath>

#include "data/reward_data.h"
#include "data/reward_grant.h"
#include "engine/log.h"
#include "hub/world_messenger.h"
#include "online/analytics_types.h"

void GrantPurchase(const std::string& rewardList, const std::string& location) {
  RewardData data(rewardList);
  // An empty list is reported but not refused.
  if (data.mElements.empty()) engine::Log::Warning("Store: the reward list \"" + rewardList + "\" gives nothing");
  if (WorldMessenger* hub = WorldMessenger::Instance()) {
    hub->GetRw(data, nullptr, location, ReasonTracking::PURCHASE);
    return;
  }
  engine::Log::Warning("Store: no game hub; the purchase is credited without the reward popup");
  LogRewardEarned(data, location, ReasonTracking::PURCHASE);
  CreditReward(data);
}

std::string FormatOriginalPrice(double priceByNum) {
  const double doubled = priceByNum * 2;
  // Written as a negation so that NaN fails too.
  if (!(doubled >= 0)) return "";
  // nearbyint rounds half to even in the default rounding mode.
  const double rounded = std::nearbyint(doubled * 100) / 100;
  char buf[64];
  // Without a format to_chars writes the shortest exact text, so 20.0 becomes "20".
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, rounded);
  if (ec != std::errc()) return "";
  return std::string(buf, end);
}
