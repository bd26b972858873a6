#pragma once
// Granting a reward list: the earn event, then the crediting of every element, in list order,
// with one save (the reward popup only shows what was credited).
#include <string>

#include "data/economy/refusal.h"
#include "data/reward_data.h"

// One earn-resource event with an entry per element (analytics type and name of its id).
void LogRewardEarned(const RewardData& reward, const std::string& location, const std::string& reason);

// Credits every element by its id: boosters 0-2, gold 3, minutes of unlimited lives 4; other
// ids credit nothing. Saves once when it credits; a list that would pass a cap, or credits
// nothing, is refused whole (economy::GrantRewardList).
economy::Outcome CreditReward(const RewardData& reward);
