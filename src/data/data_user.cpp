/*
 * Turns the player's fields into save text and back, and changes the balances, the level and the
 * one-time pack flags. Saved numbers are read through one SaveFieldReader with a range given for
 * each, and the Add methods and SetLevel clamp again on each change. The Add methods and
 * SetBoughtIap leave saving to the caller, while UsingItem saves by itself. A changed balance is
 * also reported as a user property.
 */
#include "data/data_user.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include "data/item_manager.h"
#include "data/save_field_reader.h"
#include "data/save_text.h"
#include "data/value_ranges.h"
#include "device/game_helper.h"
#include "engine/log.h"

namespace {

// The static sits inside the function so that it is built on first use, whatever the start-up
// order of other units. The reference lets SetRemoveAdsHandler assign the same object that
// SetBoughtIap calls.
std::function<void()>& RemoveAdsHandler() {
  static std::function<void()> handler;
  return handler;
}

// Every purchase, reward and refund adds through here: the balance stays within what the
// game can show and spend, however large or negative the amount.
int32_t AddWithin(int32_t count, int32_t add, int32_t max) { return value_ranges::Clamp(int64_t(count) + add, 0, max); }

}  // namespace

std::string DataUser::Cv2String() const {
  SaveObjectWriter writer;
  writer.Int("mGold", mGold)
      .Int("mLives", mLives)
      .Int("mLivesInfinity", mLivesInfinity)
      .Int("mNextTimeAddLive", mNextTimeAddLive)
      .Int("mNumBoosterBack", mNumBoosterBack)
      .Int("mNumBoosterHidden", mNumBoosterHidden)
      .Int("mNumBoosterKey", mNumBoosterKey)
      .Int("mLevel", mLevel)
      .Int("mTimeLogin", mTimeLogin)
      .Int("mDayLogin", mDayLogin)
      .Int("mDayLoginAccumulate", mDayLoginAccumulate)
      .Array("mDataIap", mDataIap)
      .Array("mSttDayAccumulate", mSttDayAccumulate)
      .Array("mSttDayLogin", mSttDayLogin)
      .Array("mMocs", mMocs)
      .Int("loseStrike", loseStrike)
      .Int("mBoughtLive", mBoughtLive)
      .Int("mDayReturn", mDayReturn)
      .Int("winStreak", winStreak);
  if (!mCreditedOrders.empty()) writer.Texts("mCreditedOrders", mCreditedOrders);
  if (mDailyRewardDay != 0) writer.Int("mDailyRewardDay", mDailyRewardDay);
  return writer.Finish();
}

void DataUser::ParseFromText(const engine::JsonNode& node) {
  Kest_BaseDataContainer::ParseFromText(node);
  namespace vr = value_ranges;
  constexpr int32_t kMaxInt = std::numeric_limits<int32_t>::max();
  // A missing number reads as 0 and a missing array keeps its default, as the reader gives;
  // a damaged one keeps its default and is named as a problem.
  SaveFieldReader r(node, ContainerName());
  mGold = r.Int("mGold", 0, vr::kMaxGold);
  // Lives missing are 0 to kMaxLives; any other count is damaged and reads as the nearest end.
  const int64_t lives = r.Long("mLives", std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
  // The full 64-bit range is passed above so that the reader hands back an odd count instead of
  // dropping it; the clamp then picks the nearest end. A saved 9 becomes 5 and a -2 becomes 0, and
  // either then differs from `lives`, so a note is made.
  mLives = vr::Clamp(lives, 0, kMaxLives);
  if (mLives != lives)
    r.Note("mLives", std::to_string(lives) + " is outside 0.." + std::to_string(kMaxLives) + "; read as " +
                         std::to_string(mLives));
  mLivesInfinity = r.Long("mLivesInfinity", 0, vr::kMaxTime);
  mNextTimeAddLive = r.Long("mNextTimeAddLive", 0, vr::kMaxTime);
  mNumBoosterBack = r.Int("mNumBoosterBack", 0, vr::kMaxBoosters);
  mNumBoosterHidden = r.Int("mNumBoosterHidden", 0, vr::kMaxBoosters);
  mNumBoosterKey = r.Int("mNumBoosterKey", 0, vr::kMaxBoosters);
  mLevel = r.Int("mLevel", 0, vr::kLastLevel);
  mTimeLogin = r.Long("mTimeLogin", 0, vr::kMaxTime);
  mDayLogin = r.Int("mDayLogin", 0, 6);
  mDayLoginAccumulate = r.Int("mDayLoginAccumulate", 0, vr::kMaxCount);
  r.Array("mDataIap", mDataIap, 0, 1);
  r.Array("mSttDayAccumulate", mSttDayAccumulate, 0, 1);
  r.Array("mSttDayLogin", mSttDayLogin, 0, 1);
  r.Array("mMocs", mMocs, std::numeric_limits<int32_t>::min(), kMaxInt);
  loseStrike = r.Int("loseStrike", 0, vr::kMaxCount);
  mBoughtLive = r.Int("mBoughtLive", 0, vr::kMaxCount);
  mDayReturn = r.Int("mDayReturn", 0, vr::kMaxCount);
  // Older saves had no win streak; they keep the running one.
  if (node.HasKey("winStreak")) winStreak = r.Int("winStreak", 0, vr::kMaxCount, winStreak);
  // kMaxTime bounds times in seconds, so it is divided by the 86400 seconds of a day to bound a
  // day number.
  mDailyRewardDay = node.HasKey("mDailyRewardDay") ? r.Long("mDailyRewardDay", 0, vr::kMaxTime / 86400) : 0;
  // Problems are collected after the last field is read; a field read through the reader below
  // this line would go unreported.
  readProblems_ = r.Problems();
  for (const std::string& p : readProblems_) engine::Log::Warning("DataUser: in the save, " + p);
  const char* boosters[] = {"mNumBoosterBack", "mNumBoosterHidden", "mNumBoosterKey"};
  // The values fill ReadFields in its declared order: level, gold, lives, boosters. The boosters
  // count as read when at least one of the three was kept and none was damaged, so one damaged
  // count fails the whole group.
  lastRead_ = {r.Kept("mLevel"), r.Kept("mGold"), r.Kept("mLives"),
               std::any_of(std::begin(boosters), std::end(boosters), [&](const char* k) { return r.Kept(k); }) &&
                   std::none_of(std::begin(boosters), std::end(boosters), [&](const char* k) { return r.Damaged(k); })};
  ReadCreditedOrders(node["mCreditedOrders"]);
}

// Clears first, so parsing again replaces the list instead of adding to it. Problems found here go
// to the log alone, since readProblems_ is already filled when ParseFromText calls this.
void DataUser::ReadCreditedOrders(const engine::JsonNode& list) {
  mCreditedOrders.clear();
  if (!list.Exists() || list.IsNull()) return;
  if (!list.IsArray()) {
    engine::Log::Warning("DataUser: \"mCreditedOrders\" in the save is not a list; read as none");
    return;
  }
  for (const engine::JsonNode& order : list.Children()) {
    std::string id = order.IsString() ? order.AsString() : std::string();
    // An entry that is not text became an empty id above, so one test drops it together with empty
    // ids, ids over 256 bytes and entries past the 64 kept.
    if (id.empty() || id.size() > 256 || mCreditedOrders.size() >= kMaxCreditedOrders) {
      engine::Log::Warning("DataUser: an entry of \"mCreditedOrders\" in the save was left out");
      continue;
    }
    mCreditedOrders.push_back(std::move(id));
  }
}

void DataUser::SetLevel(int64_t level) { mLevel = value_ranges::Clamp(level, 0, value_ranges::kLastLevel); }

// The clamp comes before the report, so the property carries the balance really kept: 100 gold
// with -300 added gives 0, not -200.
void DataUser::AddGold(int32_t mAdd) {
  mGold = AddWithin(mGold, mAdd, value_ranges::kMaxGold);
  GameHelper::SetFirUserProperty("balance_gold", std::to_string(mGold));
}

void DataUser::AddBoosterBack(int32_t mAdd) {
  mNumBoosterBack = AddWithin(mNumBoosterBack, mAdd, value_ranges::kMaxBoosters);
  GameHelper::SetFirUserProperty("balance_cut", std::to_string(mNumBoosterBack));
}

void DataUser::AddBoosterKey(int32_t mAdd) {
  mNumBoosterKey = AddWithin(mNumBoosterKey, mAdd, value_ranges::kMaxBoosters);
  GameHelper::SetFirUserProperty("balance_hammer", std::to_string(mNumBoosterKey));
}

void DataUser::AddBoosterHidden(int32_t mAdd) {
  mNumBoosterHidden = AddWithin(mNumBoosterHidden, mAdd, value_ranges::kMaxBoosters);
  GameHelper::SetFirUserProperty("balance_fan", std::to_string(mNumBoosterHidden));
}

void DataUser::UsingItem(BoosterItem ropeItem) {
  const int32_t id = int32_t(ropeItem);
  ResourceLogs logs;
  logs.AddLog(ResourceLog(ItemManager::GetTypeById(id), ItemManager::GetItemNameById(id), 1,
                          ReasonTracking::CONSUME_BOOSTER, LocaltionTrackings::GamePlay));
  GameHelper::LogEvtSpendResource(logs);

  auto spend = [](int32_t& count, const char* property) {
    count = count > 0 ? count - 1 : 0;
    GameHelper::SetFirUserProperty(property, std::to_string(count));
  };
  // Each booster reports under the same property name as its Add method, so the two must change
  // together.
  switch (ropeItem) {
    case BoosterItem::Back: spend(mNumBoosterBack, "balance_cut"); break;
    case BoosterItem::Key: spend(mNumBoosterKey, "balance_hammer"); break;
    case BoosterItem::Hidden: spend(mNumBoosterHidden, "balance_fan"); break;
    default: break;
  }
  SaveData();
}

bool DataUser::GetSttPackLimited(LimitedPackType packType) const {
  size_t i = size_t(packType);
  return i < mDataIap.size() && mDataIap[i] == 0;
}

void DataUser::SetBoughtIap(LimitedPackType packType) {
  size_t i = size_t(packType);
  if (i >= mDataIap.size()) {
    engine::Log::Warning("DataUser: no one-time pack " + std::to_string(int32_t(packType)));
    return;
  }
  // Both packs that remove adverts tell the application here. The handler is tested first because
  // calling an empty std::function throws.
  if (packType == LimitedPackType::NoAds || packType == LimitedPackType::NoAdsBundle) {
    if (RemoveAdsHandler()) RemoveAdsHandler()();
  }
  mDataIap[i] = 1;
}

void DataUser::SetRemoveAdsHandler(std::function<void()> handler) { RemoveAdsHandler() = std::move(handler); }
