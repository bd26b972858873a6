/*
 * Holds the bound checks, balance changes and analytics reports that the economy commands are
 * built from. The checks take the user as const and answer with a Refusal; the functions that
 * change balances return nothing and refuse nothing, so a command runs the matching check first.
 * Nothing here asks for a save.
 */
#include "data/economy/wallet.h"

#include <map>

#include "data/data_user.h"
#include "data/item_manager.h"
#include "data/value_ranges.h"
#include "engine/log.h"
#include "framework/gm_global_event.h"
#include "device/analytics_types.h"
#include "device/game_helper.h"

namespace economy::wallet {

namespace {

// The gold counter counts up a moment after the payment, as the store's own spending does.
constexpr float kGoldCounterDelay = 0.1f;

}  // namespace

bool IsBooster(BoosterItem item) {
  return item == BoosterItem::Back || item == BoosterItem::Key || item == BoosterItem::Hidden;
}

int32_t BoosterCount(const DataUser& user, BoosterItem item) {
  switch (item) {
    case BoosterItem::Back: return user.mNumBoosterBack;
    case BoosterItem::Key: return user.mNumBoosterKey;
    case BoosterItem::Hidden: return user.mNumBoosterHidden;
    // Other kinds count as 0, so CheckBoosters tests the kind before it uses this count.
    default: return 0;
  }
}

Refusal CheckGold(const DataUser& user, int64_t amount) {
  if (amount < 0) return Refusal::BadAmount;
  // Widened before adding, because a 32-bit sum could overflow and slip under the cap. A balance
  // that lands exactly on the cap is accepted.
  return int64_t(user.mGold) + amount > value_ranges::kMaxGold ? Refusal::GoldCap : Refusal::None;
}

Refusal CheckBoosters(const DataUser& user, BoosterItem item, int64_t amount) {
  if (!IsBooster(item)) return Refusal::UnknownBooster;
  if (amount < 0) return Refusal::BadAmount;
  return int64_t(BoosterCount(user, item)) + amount > value_ranges::kMaxBoosters ? Refusal::BoosterCap
                                                                                 : Refusal::None;
}

// Adds up the amounts per id first and tests the totals afterwards. With room for 1000 gold, two
// elements of 600 would each fit alone, but their sum of 1200 is refused with GoldCap.
Refusal CheckRewardList(const DataUser& user, const RewardData& reward) {
  std::map<int32_t, int64_t> sums;
  for (const RewardElement& e : reward.mElements) {
    // Tested before the id, so a negative amount refuses the whole list even on an element that
    // would not be credited.
    if (e.mAmount < 0) return Refusal::BadAmount;
    // The range covers ids 0 to 4; others are skipped without refusing the list. An amount of 0
    // still makes an entry, so such a list does not count as NothingToCredit.
    if (e.mId >= ItemManager::INDEX_BOOSTER_BACK && e.mId <= ItemManager::INDEX_UNLIMITED_LIVE) sums[e.mId] += e.mAmount;
  }
  if (sums.empty()) return Refusal::NothingToCredit;
  for (const auto& [id, sum] : sums) {
    Refusal r = Refusal::None;
    // Minutes of unlimited lives have no cap to test here. The boosters' cast relies on
    // BoosterItem having the same values as the item ids.
    if (id == ItemManager::INDEX_GOLD)
      r = CheckGold(user, sum);
    else if (id != ItemManager::INDEX_UNLIMITED_LIVE)
      r = CheckBoosters(user, BoosterItem(id), sum);
    // The map is ordered by id, so when several totals fail, the lowest id gives the reason.
    if (r != Refusal::None) return r;
  }
  return Refusal::None;
}

void AddBoosters(DataUser& user, BoosterItem item, int32_t amount) {
  switch (item) {
    case BoosterItem::Back: user.AddBoosterBack(amount); break;
    case BoosterItem::Key: user.AddBoosterKey(amount); break;
    case BoosterItem::Hidden: user.AddBoosterHidden(amount); break;
    default: break;
  }
}

// Applies the elements one at a time in list order, so a repeated id is credited each time it
// appears. The ids handled must match the range CheckRewardList accepts, or a list could pass the
// check and credit nothing.
void CreditRewardList(DataUser& user, const RewardData& reward) {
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
}

// Subtracts without comparing price and balance, so a price above mGold would leave it negative.
// The property is set after the subtraction and so carries the new balance, while the event
// carries the price.
void PayGold(DataUser& user, int32_t price, const std::string& location, const std::string& reason) {
  user.mGold -= price;
  GameHelper::SetFirUserProperty("balance_gold", std::to_string(user.mGold));
  ResourceLogs logs;
  logs.AddLog(ResourceLog(ItemManager::GetTypeById(ItemManager::INDEX_GOLD),
                          ItemManager::GetItemNameById(ItemManager::INDEX_GOLD), price, reason, location));
  GameHelper::LogEvtSpendResource(logs);
}

void ReportBoosterSpent(BoosterItem item) {
  // The enum value doubles as the item id for the name and type lookups.
  const int32_t id = int32_t(item);
  ResourceLogs logs;
  logs.AddLog(ResourceLog(ItemManager::GetTypeById(id), ItemManager::GetItemNameById(id), 1,
                          ReasonTracking::CONSUME_BOOSTER, LocaltionTrackings::GamePlay));
  GameHelper::LogEvtSpendResource(logs);
}

// Kept apart from PayGold so that a command can finish its other changes before listeners run, as
// RefillLives does with the lives.
void TellGoldChanged() {
  if (GM_GlobalEvent::OnUpdateResources.HasListeners())
    GM_GlobalEvent::OnUpdateResources.Invoke(MainResource::Gold, kGoldCounterDelay);
}

void ReportVictoryAdvertGold(int32_t amount) {
  ResourceLogs logs;
  logs.AddLog(ResourceLog("currency", "gold", amount, ReasonTracking::REWARDS_VICTORY_ADS, LocaltionTrackings::GamePlay));
  GameHelper::LogEvtEarnResource(logs);
}

void ReportDailyRewardGold(int32_t amount) {
  ResourceLogs logs;
  logs.AddLog(ResourceLog("currency", "gold", amount, "reward_daily_challenge", LocaltionTrackings::MAIN_MENU));
  GameHelper::LogEvtEarnResource(logs);
}

void ReportLivesAvailable(const DataUser& user) {
  // mLives counts missing lives, so the property is the maximum less that count: with 2 missing it
  // reports two below kMaxLives.
  GameHelper::SetFirUserProperty("balance_heart", std::to_string(int64_t(DataUser::kMaxLives) - user.mLives));
}

void LogRefusal(const char* command, Refusal refusal) {
  engine::Log::Info(std::string("Economy: ") + command + " refused: " + RefusalText(refusal));
}

}  // namespace economy::wallet
