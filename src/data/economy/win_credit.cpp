/*
 * Pays the fixed win gold and then asks for the next level. Check compares mLevel with wonLevel,
 * so once the level has moved on, the same win is refused.
 */
#include "data/economy/win_credit.h"

#include "data/economy/economy_table.h"

namespace economy {

Refusal CreditWin::Check(const DataUser& user) const {
  return user.mLevel == wonLevel ? Refusal::None : Refusal::WinAlreadyCredited;
}

Outcome CreditWin::Apply(Kest_UserData& store) const {
  DataUser& user = store.dataUser;
  user.AddGold(kWinGold);
  // The last level stays the last.
  user.SetLevel(int64_t(user.mLevel) + 1);
  return {Refusal::None, kWinGold};
}

}  // namespace economy
