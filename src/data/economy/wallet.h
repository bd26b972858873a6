#pragma once
// The steps the economy commands share: the checks against the wallet's bounds, the credits
// and the payment, and what analytics are told. Only the commands use these; everything else
// changes the wallet through a command.
#include <cstdint>
#include <string>

#include "board/level/game_defs.h"
#include "data/economy/refusal.h"
#include "data/reward_data.h"

class DataUser;
class Kest_UserData;

namespace economy::wallet {

bool IsBooster(BoosterItem item);
int32_t BoosterCount(const DataUser& user, BoosterItem item);

// None when `amount` more gold (or boosters of `item`) still fit in the wallet.
Refusal CheckGold(const DataUser& user, int64_t amount);
Refusal CheckBoosters(const DataUser& user, BoosterItem item, int64_t amount);
// None when every element of the list can be credited in full (the same id twice counts
// twice); NothingToCredit for a list of no element the wallet holds.
Refusal CheckRewardList(const DataUser& user, const RewardData& reward);

// Adds boosters of a kind (its user property with it). The caller checked the kind.
void AddBoosters(DataUser& user, BoosterItem item, int32_t amount);
// Credits every element by its id: boosters 0-2, gold 3, minutes of unlimited lives 4; other
// ids credit nothing.
void CreditRewardList(DataUser& user, const RewardData& reward);
// Takes `price` gold (checked), sets the balance property and sends the spend event.
void PayGold(DataUser& user, int32_t price, const std::string& location, const std::string& reason);

// The spend event of one booster used in play.
void ReportBoosterSpent(BoosterItem item);
// Tells the main screen's gold counter to catch up, when anyone listens.
void TellGoldChanged();
// The earn event of gold from a victory advert.
void ReportVictoryAdvertGold(int32_t amount);
// The earn event of the daily challenge's gold.
void ReportDailyRewardGold(int32_t amount);
// The lives-available user property after a life came back.
void ReportLivesAvailable(const DataUser& user);

// One log line for a refusal of `command`.
void LogRefusal(const char* command, Refusal refusal);

}  // namespace economy::wallet
