#include "screens/daily/daily_reward.h"

#include <nlohmann/json.hpp>

#include "data/kest_user_data.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "online/config.h"

namespace daily_reward {

int32_t Gold() {
  const std::string text = engine::Prefs::Get().GetString(Config::KEY_CF_DATA);
  const nlohmann::json config = nlohmann::json::parse(text, nullptr, false);
  if (!config.is_object()) return kDefaultGold;
  const auto it = config.find("daily_gold");
  if (it == config.end()) return kDefaultGold;
  if (!it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > 1000000) {
    engine::Log::Warning("Daily reward: the config's daily_gold " + it->dump() + " is not a whole number of gold; paying " +
                         std::to_string(kDefaultGold));
    return kDefaultGold;
  }
  return it->get<int32_t>();
}

void Credit(int32_t gold) {
  Kest_UserData* store = Kest_UserData::Instance();
  if (!store || gold <= 0) return;
  store->dataUser.AddGold(gold);
  store->SaveData();
}

}  // namespace daily_reward
