/*
 * Both commands work on mLives, which counts the lives that are missing, so 0 means a full set.
 * Apply tests nothing itself and relies on Check having passed.
 */
#include "data/economy/lives_refill.h"

#include "data/economy/economy_table.h"

namespace economy {

static_assert(kLivesRefillPrice == Kest_UserData::GPRICE_LIVES, "the store's refill price is the table's");

Refusal RefillLives::Check(const DataUser& user) const {
  if (user.mLives <= 0) return Refusal::LivesFull;
  return user.mGold < kLivesRefillPrice ? Refusal::NotEnoughGold : Refusal::None;
}

Outcome RefillLives::Apply(Kest_UserData& store) const {
  DataUser& user = store.dataUser;
  // Read before the reset below, since the outcome reports it: with mLives at 3, three lives
  // return and the amount is 3.
  const int32_t missing = user.mLives;
  wallet::PayGold(user, kLivesRefillPrice, "MainScreen", "consume_buy_lives");
  user.mLives = 0;
  user.mNextTimeAddLive = 0;
  wallet::TellGoldChanged();
  return {Refusal::None, missing};
}

Outcome LoseLife::Apply(Kest_UserData& store) const {
  DataUser& user = store.dataUser;
  const int32_t before = user.mLives;
  user.LoseInGame();
  return {Refusal::None, user.mLives - before};
}

}  // namespace economy
