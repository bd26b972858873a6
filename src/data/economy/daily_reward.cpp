/*
 * Pays the daily gold once per day number, refusing the day last paid and those before it: after
 * day 20000, 19999 and 20000 are refused and 20001 passes.
 */
#include "data/economy/daily_reward.h"

namespace economy {

int64_t LocalDay(int64_t localSecond) {
  // Plain division would put second -1 in day 0; the negative branch gives -((1 + 86399) / 86400)
  // = -1.
  constexpr int64_t kDay = 86400;
  // Whole days, rounded down also before 1970.
  return localSecond >= 0 ? localSecond / kDay : -((-localSecond + kDay - 1) / kDay);
}

Refusal GrantDailyReward::Check(const DataUser& user) const {
  if (gold < 1) return Refusal::BadAmount;
  if (user.mDailyRewardDay != 0 && day <= user.mDailyRewardDay) return Refusal::RewardGrantedToday;
  return wallet::CheckGold(user, gold);
}

Outcome GrantDailyReward::Apply(Kest_UserData& store) const {
  DataUser& user = store.dataUser;
  user.AddGold(gold);
  user.mDailyRewardDay = day;
  wallet::ReportDailyRewardGold(gold);
  return {Refusal::None, gold};
}

}  // namespace economy
