/*
 * Credits reward lists and paid orders to the user through the wallet's shared steps. Check
 * settles every reason to refuse, and Apply then changes the user without testing again, so it
 * must follow a passed Check on the same data.
 */
#include "data/economy/purchase_credit.h"

#include <algorithm>

#include "data/item_manager.h"
#include "data/value_ranges.h"

namespace economy {

namespace {

// Sums in 64 bits, so several gold elements cannot overflow before the clamp brings the total into
// the range of an outcome's amount.
int32_t GoldIn(const RewardData& reward) {
  int64_t gold = 0;
  for (const RewardElement& e : reward.mElements)
    if (e.mId == ItemManager::INDEX_GOLD) gold += e.mAmount;
  return int32_t(std::clamp<int64_t>(gold, 0, value_ranges::kMaxGold));
}

}  // namespace

Refusal GrantRewardList::Check(const DataUser& user) const { return wallet::CheckRewardList(user, reward); }

Outcome GrantRewardList::Apply(Kest_UserData& store) const {
  wallet::CreditRewardList(store.dataUser, reward);
  return {Refusal::None, GoldIn(reward)};
}

bool OrderCredited(const DataUser& user, const std::string& orderId) {
  return std::find(user.mCreditedOrders.begin(), user.mCreditedOrders.end(), orderId) != user.mCreditedOrders.end();
}

Refusal CreditPurchase::Check(const DataUser& user) const {
  if (orderId.empty()) return Refusal::NoOrderId;
  // Asked before the product lookup, so a repeated order is reported as credited even when its
  // product is unknown.
  if (OrderCredited(user, orderId)) return Refusal::OrderCredited;
  const std::optional<Product> product = FindProduct(productId, goldPackAmounts);
  if (!product) return Refusal::UnknownProduct;
  const Refusal r = wallet::CheckRewardList(user, RewardData(product->rewards));
  // The advert removal alone credits no balance: the pack it marks is the purchase.
  if (r == Refusal::NothingToCredit && product->pack) return Refusal::None;
  return r;
}

Outcome CreditPurchase::Apply(Kest_UserData& store) const {
  DataUser& user = store.dataUser;
  // Dereferenced untested: Check found a product for this same id and these amounts.
  const Product product = *FindProduct(productId, goldPackAmounts);
  user.mCreditedOrders.push_back(orderId);
  // Ids are appended, so the front one is the oldest and makes room.
  if (user.mCreditedOrders.size() > DataUser::kMaxCreditedOrders) user.mCreditedOrders.erase(user.mCreditedOrders.begin());
  if (product.pack) user.SetBoughtIap(*product.pack);
  const RewardData reward(product.rewards);
  wallet::CreditRewardList(user, reward);
  return {Refusal::None, GoldIn(reward)};
}

}  // namespace economy
