/*
 * Reports a reward list to analytics and credits it to the running save store, as two separate
 * calls: crediting here sends no earn event, and logging changes no balance.
 */
#include "data/economy/reward_grant.h"

#include "data/economy/purchase_credit.h"
#include "data/item_manager.h"
#include "device/analytics_types.h"
#include "device/game_helper.h"

void LogRewardEarned(const RewardData& reward, const std::string& location, const std::string& reason) {
  // An empty list sends no event at all.
  if (reward.mElements.empty()) return;
  ResourceLogs logs;
  for (const RewardElement& e : reward.mElements)
    logs.AddLog(ResourceLog(ItemManager::GetTypeById(e.mId), ItemManager::GetItemNameById(e.mId), e.mAmount, reason,
                            location));
  GameHelper::LogEvtEarnResource(logs);
}

economy::Outcome CreditReward(const RewardData& reward) {
  return economy::Execute(economy::GrantRewardList{reward}, Kest_UserData::Instance());
}
