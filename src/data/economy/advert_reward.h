#pragma once
// What a rewarded advert, watched to its end, pays.
#include <cstdint>

#include "board/level/game_defs.h"
#include "data/economy/command.h"
#include "data/economy/economy_table.h"

namespace economy {

enum class AdvertReward {
  BuyItemGold,  // the buy-item popup's gold, a few times a day
  VictoryGold,  // the victory popup's gold, as much again as the win
  Boosters,     // boosters of one kind, from an empty booster button
  Life,         // one life back, from the more-lives popup
};

// Refusals: the gold adverts of the day used up (BuyItemGold; counted in the preference
// "cfgviewadsperday", saved with the wallet), a wallet or booster count that would pass its
// cap, an unknown booster, no life missing (Life: the refill clock may have beaten the advert).
struct GrantAdvertReward {
  static constexpr const char* kName = "GrantAdvertReward";
  AdvertReward reward = AdvertReward::BuyItemGold;
  BoosterItem booster = BoosterItem::Back;              // Boosters: the kind
  int32_t boosters = kBoostersPerAdvert.fallback;       // Boosters: how many (the config's)
  int32_t goldAdvertsPerDay = kGoldAdvertsPerDay.fallback;  // BuyItemGold: the day's limit (the config's)

  Refusal Check(const DataUser& user) const;
  Outcome Apply(Kest_UserData& store) const;
};

// Gold adverts of the buy-item popup watched today.
int32_t GoldAdvertsWatchedToday();

}  // namespace economy
