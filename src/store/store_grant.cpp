#include "store/store_grant.h"

#include <charconv>
#include <cmath>

#include "data/kest_user_data.h"
#include "data/reward_data.h"
#include "data/reward_grant.h"
#include "engine/log.h"
#include "hub/world_messenger.h"
#include "online/analytics_types.h"
#include "online/config.h"
#include "online/my_app.h"

namespace {

struct PackProduct {
  const char* id;
  LimitedPackType type;
  const char* rewards;
};

const PackProduct kPacks[] = {
    {Config::PACK_BEGINNER, LimitedPackType::Beginner, "3,3000-4,60"},
    {Config::PACK_MINI, LimitedPackType::Mini, "3,5000-4,180-0,6-1,6-2,6"},
    {Config::PACK_MEGA, LimitedPackType::Mega, "3,8000-4,360-0,12-1,12-2,12"},
    {Config::PACK_REMOVE_ADS, LimitedPackType::NoAds, "5,1"},
    {Config::PACK_REMOVE_ADS_BUNDLE, LimitedPackType::NoAdsBundle, "3,600-0,3-1,3-2,3-5,1"},
};

const char* const kGoldPacks[] = {Config::GOLD_SHOP_1, Config::GOLD_SHOP_2, Config::GOLD_SHOP_3,
                                  Config::GOLD_SHOP_4, Config::GOLD_SHOP_5, Config::GOLD_SHOP_6};

const PackProduct* FindPack(const std::string& id) {
  for (const PackProduct& p : kPacks)
    if (id == p.id) return &p;
  return nullptr;
}

// The gold of the n-th gold pack, from the hub's "#"-joined amounts (the remote config may
// change them).
std::string GoldPackAmount(size_t n) {
  const std::string& amounts = WorldMessenger::mDataMiniGold;
  size_t start = 0;
  for (size_t i = 0; i < n; ++i) {
    start = amounts.find('#', start);
    if (start == std::string::npos) return "";
    ++start;
  }
  return amounts.substr(start, amounts.find('#', start) - start);
}

}  // namespace

std::string PurchaseRewardList(const std::string& productId) {
  if (const PackProduct* p = FindPack(productId)) return p->rewards;
  for (size_t i = 0; i < std::size(kGoldPacks); ++i)
    if (productId == kGoldPacks[i]) {
      const std::string amount = GoldPackAmount(i);
      return amount.empty() ? "" : "3," + amount;
    }
  return "";
}

std::optional<LimitedPackType> PurchasePackType(const std::string& productId) {
  if (const PackProduct* p = FindPack(productId)) return p->type;
  return std::nullopt;
}

bool DeliverPurchase(const std::string& productId) {
  const std::string rewards = PurchaseRewardList(productId);
  if (rewards.empty()) return false;
  const std::optional<LimitedPackType> pack = PurchasePackType(productId);
  if (pack) {
    if (Kest_UserData* store = Kest_UserData::Instance())
      store->dataUser.SetBoughtIap(*pack);
    else
      engine::Log::Warning("Store: no save store; " + productId + " cannot be recorded as bought");
  }
  GrantPurchase(rewards, pack ? KeyTrackings::Shop : KeyTrackings::MiniShop);
  return true;
}

void InstallPurchaseDelivery() { MyApp::SetPurchaseDelivery(DeliverPurchase); }

void GrantPurchase(const std::string& rewardList, const std::string& location) {
  RewardData data(rewardList);
  if (data.mElements.empty()) engine::Log::Warning("Store: the reward list \"" + rewardList + "\" gives nothing");
  if (WorldMessenger* hub = WorldMessenger::Instance()) {
    hub->GetRw(data, nullptr, location, ReasonTracking::PURCHASE);
    return;
  }
  engine::Log::Warning("Store: no game hub; the purchase is credited without the reward popup");
  LogRewardEarned(data, location, ReasonTracking::PURCHASE);
  CreditReward(data);
}

std::string FormatOriginalPrice(double priceByNum) {
  const double doubled = priceByNum * 2;
  if (!(doubled >= 0)) return "";
  // nearbyint rounds half to even in the default rounding mode.
  const double rounded = std::nearbyint(doubled * 100) / 100;
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, rounded);
  if (ec != std::errc()) return "";
  return std::string(buf, end);
}
