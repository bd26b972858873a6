/*
 * Reads the daily reward's size from the stored remote config and pays it through the economy's
 * transaction.
 */
#include "screens/daily/daily_reward.h"

#include <nlohmann/json.hpp>

#include "data/economy/daily_reward.h"
#include "data/kest_user_data.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "device/config.h"

namespace daily_reward {

int32_t Gold() {
  const std::string text = engine::Prefs::Get().GetString(Config::KEY_CF_DATA);
  // With exceptions off, unreadable text gives a discarded value, which is no object and so falls
  // to the default.
  const nlohmann::json config = nlohmann::json::parse(text, nullptr, false);
  if (!config.is_object()) return kDefaultGold;
  const auto it = config.find(economy::kDailyRewardGold.key);
  if (it == config.end()) return kDefaultGold;
  // The range is checked in 64 bits before narrowing: 1000000 passes, 1000001 or 50.0 pays the
  // default.
  if (!it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > 1000000) {
    engine::Log::Warning("Daily reward: the config's daily_gold " + it->dump() + " is not a whole number of gold; paying " +
                         std::to_string(kDefaultGold));
    return kDefaultGold;
  }
  return it->get<int32_t>();
}

bool Credit(int64_t day, int32_t gold) {
  return economy::Execute(economy::GrantDailyReward{day, gold}, Kest_UserData::Instance()).Done();
}

}  // namespace daily_reward
