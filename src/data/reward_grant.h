#pragma once
// Granting a reward list: the earn event first, then (when the reward popup shows the items)
// the crediting of every element, in list order, with one save at the end.
#include <string>

#include "data/reward_data.h"

// One earn-resource event with an entry per element (analytics type and name of its id).
void LogRewardEarned(const RewardData& reward, const std::string& location, const std::string& reason);

// Credits every element by its id: boosters 0-2, gold 3, minutes of unlimited lives 4; other
// ids credit nothing. Saves once when there was anything to credit.
void CreditReward(const RewardData& reward);
