#pragma once
// What the platform store's paid orders and the granted reward lists put in the wallet.
#include <string>

#include "data/economy/command.h"
#include "data/economy/economy_table.h"
#include "data/reward_data.h"

namespace economy {

// A reward list credited whole: boosters 0-2, gold 3, minutes of unlimited lives 4 (other ids
// are shown, not credited). Refused when an element would pass its cap or be negative, or
// when nothing in it is credited.
struct GrantRewardList {
  static constexpr const char* kName = "GrantRewardList";
  RewardData reward{std::string_view()};

  Refusal Check(const DataUser& user) const;
  Outcome Apply(Kest_UserData& store) const;
};

// One paid order of a product: its id goes into the credited orders in the same save as what
// it gives, so a restart before the store's acknowledgement, or a store answering twice, never
// credits it again. Refused for an order without an id, an order credited before (the caller
// then only acknowledges it), a product this build does not sell, or a credit that would pass
// a cap (the order stays unacknowledged: the store delivers it again, or gives the money back).
struct CreditPurchase {
  static constexpr const char* kName = "CreditPurchase";
  std::string orderId;
  std::string productId;
  std::string goldPackAmounts = kGoldPackAmounts;  // the hub's amounts of the gold packs

  Refusal Check(const DataUser& user) const;
  Outcome Apply(Kest_UserData& store) const;
};

bool OrderCredited(const DataUser& user, const std::string& orderId);

}  // namespace economy
