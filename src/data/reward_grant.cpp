/*
 * Logs a reward list as earned resources and, separately, credits it to the player's data. Neither
 * function calls the other, so a caller wanting both must call both.
 */
#include "data/reward_grant.h"

#include "data/item_manager.h"
#include "data/kest_user_data.h"
#include "device/game_helper.h"
#include "engine/log.h"

void LogRewardEarned(const RewardData& reward, const std::string& location, const std::string& reason) {
  if (reward.mElements.empty()) return;
  ResourceLogs logs;
  for (const RewardElement& e : reward.mElements)
    logs.AddLog(ResourceLog(ItemManager::GetTypeById(e.mId), ItemManager::GetItemNameById(e.mId), e.mAmount, reason,
                            location));
  GameHelper::LogEvtEarnResource(logs);
}

// Amounts for the same id add up, as each element is applied in turn. Without a store nothing is
// credited and the caller gets no result to tell it so.
void CreditReward(const RewardData& reward) {
  if (reward.mElements.empty()) return;
  Kest_UserData* store = Kest_UserData::Instance();
  if (!store) {
    engine::Log::Warning("CreditReward: no save store is running; nothing credited");
    return;
  }
  DataUser& user = store->dataUser;
  for (const RewardElement& e : reward.mElements) {
    switch (e.mId) {
      case ItemManager::INDEX_BOOSTER_BACK: user.AddBoosterBack(e.mAmount); break;
      case ItemManager::INDEX_BOOSTER_KEY: user.AddBoosterKey(e.mAmount); break;
      case ItemManager::INDEX_BOOSTER_HIDDEN: user.AddBoosterHidden(e.mAmount); break;
      case ItemManager::INDEX_GOLD: user.AddGold(e.mAmount); break;
      case ItemManager::INDEX_UNLIMITED_LIVE: user.AddLivesByMinute(e.mAmount); break;
      default: break;  // adverts removed and the timed items are recorded by their own flows
    }
  }
  // One request after the loop covers the whole list, so no save is asked for with only some
  // elements credited here.
  store->SaveData();
}
