/*
 * Decides whether a watched advert may pay, and then pays it. Check changes nothing and Apply
 * relies on it having passed; Execute runs both and saves once afterwards. The count of daily gold
 * adverts lives in the preferences, where DataUser::OnNewDay sets it back to 0.
 */
#include "data/economy/advert_reward.h"

#include <limits>

#include "engine/prefs.h"

namespace economy {

int32_t GoldAdvertsWatchedToday() { return engine::Prefs::Get().GetInt(DataUser::KEY_VIEW_ADS_PER_DAY, 0); }

Refusal GrantAdvertReward::Check(const DataUser& user) const {
  switch (reward) {
    case AdvertReward::BuyItemGold:
      if (GoldAdvertsWatchedToday() >= goldAdvertsPerDay) return Refusal::AdvertLimitReached;
      return wallet::CheckGold(user, kBuyItemAdvertGold);
    case AdvertReward::VictoryGold: return wallet::CheckGold(user, kVictoryAdvertGold);
    case AdvertReward::Boosters: return wallet::CheckBoosters(user, booster, boosters);
    case AdvertReward::Life: return user.mLives <= 0 ? Refusal::LivesFull : Refusal::None;
  }
  return Refusal::BadAmount;
}

Outcome GrantAdvertReward::Apply(Kest_UserData& store) const {
  DataUser& user = store.dataUser;
  switch (reward) {
    case AdvertReward::BuyItemGold:
      user.AddGold(kBuyItemAdvertGold);
      // The preference store is flushed with the save.
      engine::Prefs::Get().SetInt(DataUser::KEY_VIEW_ADS_PER_DAY, GoldAdvertsWatchedToday() + 1);
      return {Refusal::None, kBuyItemAdvertGold};
    case AdvertReward::VictoryGold:
      user.AddGold(kVictoryAdvertGold);
      wallet::ReportVictoryAdvertGold(kVictoryAdvertGold);
      return {Refusal::None, kVictoryAdvertGold};
    case AdvertReward::Boosters:
      wallet::AddBoosters(user, booster, boosters);
      return {Refusal::None, boosters};
    case AdvertReward::Life:
      // Check has made sure that mLives, the lives missing, is at least 1, so this does not go
      // below 0.
      --user.mLives;
      wallet::ReportLivesAvailable(user);
      if (user.mBoughtLive < std::numeric_limits<int32_t>::max()) ++user.mBoughtLive;
      // With nothing missing the clock is cleared, so the next loss sees it as over and starts a
      // full 1200 seconds.
      if (user.mLives <= 0) user.mNextTimeAddLive = 0;
      return {Refusal::None, 1};
  }
  return {};
}

}  // namespace economy
