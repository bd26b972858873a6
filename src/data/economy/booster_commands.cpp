/*
 * Moves boosters into the player's counts for gold and out of them by use, with each Check first
 * ruling out an unknown booster, which BuyBooster would otherwise use as an index into the prices.
 */
#include "data/economy/booster_commands.h"

#include "data/economy/economy_table.h"

namespace economy {

Refusal BuyBooster::Check(const DataUser& user) const {
  if (!wallet::IsBooster(item)) return Refusal::UnknownBooster;
  if (user.mGold < kBoosterPrices[size_t(item)]) return Refusal::NotEnoughGold;
  return wallet::CheckBoosters(user, item, kBoostersPerPurchase);
}

Outcome BuyBooster::Apply(Kest_UserData& store) const {
  wallet::PayGold(store.dataUser, kBoosterPrices[size_t(item)], "GamePlay", "consume_buy_booster");
  wallet::AddBoosters(store.dataUser, item, kBoostersPerPurchase);
  // Told last, when both the gold and the boosters have their new counts.
  wallet::TellGoldChanged();
  return {Refusal::None, kBoostersPerPurchase};
}

Refusal SpendBooster::Check(const DataUser& user) const {
  if (!wallet::IsBooster(item)) return Refusal::UnknownBooster;
  return wallet::BoosterCount(user, item) < 1 ? Refusal::NoBoosterLeft : Refusal::None;
}

Outcome SpendBooster::Apply(Kest_UserData& store) const {
  wallet::ReportBoosterSpent(item);
  wallet::AddBoosters(store.dataUser, item, -1);
  return {Refusal::None, 1};
}

}  // namespace economy
