#include "data/data_user.h"

#include <limits>

#include "data/item_manager.h"
#include "data/save_text.h"
#include "engine/log.h"
#include "online/game_helper.h"

namespace {

std::function<void()>& RemoveAdsHandler() {
  static std::function<void()> handler;
  return handler;
}

// Balances have no game limit, but a 32-bit count must not wrap to a negative one.
int32_t SaturatingAdd(int32_t a, int32_t b) {
  int64_t sum = int64_t(a) + b;
  if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return int32_t(sum);
}

template <size_t N>
void ReadArray(const engine::JsonNode& node, const char* key, std::array<int32_t, N>& arr) {
  std::string problem;
  Kest_BaseDataContainer::CvJsonToArr(node[key].AsString(), arr, &problem);
  if (!problem.empty()) engine::Log::Warning(std::string("DataUser: \"") + key + "\" in the save: " + problem);
}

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
  return writer.Finish();
}

void DataUser::ParseFromText(const engine::JsonNode& node) {
  Kest_BaseDataContainer::ParseFromText(node);
  // A missing number reads as 0 and a missing array keeps its default, as the reader gives.
  mGold = node["mGold"].AsInt();
  mLives = node["mLives"].AsInt();
  if (mLives < 0 || mLives > kMaxLives) {
    // Lives missing are 0 to kMaxLives; any other count is a damaged field, not a balance.
    engine::Log::Warning("DataUser: \"mLives\" " + std::to_string(mLives) + " in the save is outside 0.." +
                         std::to_string(kMaxLives) + "; read as " + std::to_string(mLives < 0 ? 0 : kMaxLives));
    mLives = mLives < 0 ? 0 : kMaxLives;
  }
  mLivesInfinity = node["mLivesInfinity"].AsLong();
  mNextTimeAddLive = node["mNextTimeAddLive"].AsLong();
  mNumBoosterBack = node["mNumBoosterBack"].AsInt();
  mNumBoosterHidden = node["mNumBoosterHidden"].AsInt();
  mNumBoosterKey = node["mNumBoosterKey"].AsInt();
  mLevel = node["mLevel"].AsInt();
  mTimeLogin = node["mTimeLogin"].AsLong();
  mDayLogin = node["mDayLogin"].AsInt();
  mDayLoginAccumulate = node["mDayLoginAccumulate"].AsInt();
  ReadArray(node, "mDataIap", mDataIap);
  ReadArray(node, "mSttDayAccumulate", mSttDayAccumulate);
  ReadArray(node, "mSttDayLogin", mSttDayLogin);
  ReadArray(node, "mMocs", mMocs);
  loseStrike = node["loseStrike"].AsInt();
  mBoughtLive = node["mBoughtLive"].AsInt();
  mDayReturn = node["mDayReturn"].AsInt();
  // Older saves had no win streak; they keep the running one.
  if (node.HasKey("winStreak")) winStreak = node["winStreak"].AsInt();
  ReadCreditedOrders(node["mCreditedOrders"]);
}

void DataUser::ReadCreditedOrders(const engine::JsonNode& list) {
  mCreditedOrders.clear();
  if (!list.Exists() || list.IsNull()) return;
  if (!list.IsArray()) {
    engine::Log::Warning("DataUser: \"mCreditedOrders\" in the save is not a list; read as none");
    return;
  }
  for (const engine::JsonNode& order : list.Children()) {
    std::string id = order.IsString() ? order.AsString() : std::string();
    if (id.empty() || id.size() > 256 || mCreditedOrders.size() >= kMaxCreditedOrders) {
      engine::Log::Warning("DataUser: an entry of \"mCreditedOrders\" in the save was left out");
      continue;
    }
    mCreditedOrders.push_back(std::move(id));
  }
}

void DataUser::AddGold(int32_t mAdd) {
  mGold = SaturatingAdd(mGold, mAdd);
  GameHelper::SetFirUserProperty("balance_gold", std::to_string(mGold));
}

void DataUser::AddBoosterBack(int32_t mAdd) {
  mNumBoosterBack = SaturatingAdd(mNumBoosterBack, mAdd);
  GameHelper::SetFirUserProperty("balance_cut", std::to_string(mNumBoosterBack));
}

void DataUser::AddBoosterKey(int32_t mAdd) {
  mNumBoosterKey = SaturatingAdd(mNumBoosterKey, mAdd);
  GameHelper::SetFirUserProperty("balance_hammer", std::to_string(mNumBoosterKey));
}

void DataUser::AddBoosterHidden(int32_t mAdd) {
  mNumBoosterHidden = SaturatingAdd(mNumBoosterHidden, mAdd);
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
  if (packType == LimitedPackType::NoAds || packType == LimitedPackType::NoAdsBundle) {
    if (RemoveAdsHandler()) RemoveAdsHandler()();
  }
  mDataIap[i] = 1;
}

void DataUser::SetRemoveAdsHandler(std::function<void()> handler) { RemoveAdsHandler() = std::move(handler); }
