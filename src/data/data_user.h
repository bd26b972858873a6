#pragma once
// DataUser: the player's economy and progress — gold, lives and their refill clock, the
// unlimited-lives window, booster counts, the level, one-time packs, daily counters and
// streaks. The first container of the save store. Every time is in local seconds of the
// engine's clock (GameHelper::SystemCurrentSecond).
//
// Lives are counted as lives MISSING: mLives 0 means all five are there, 5 means none.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "board/level/game_defs.h"
#include "data/kest_base_data_container.h"

// Index into mDataIap: one flag per one-time pack.
enum class LimitedPackType : int32_t { Mini = 0, Mega = 1, Beginner = 2, NoAds = 3, NoAdsBundle = 4 };

// What the lives counter shows.
enum class LivesState { Infinity, Full, Refilling };

class DataUser : public Kest_BaseDataContainer {
 public:
  static constexpr int32_t kMaxLives = 5;
  static constexpr int64_t mDeltaRefill = 1200;  // seconds per life
  // Preference keys this container writes.
  static constexpr const char* KEY_LAST_PLAY = "lastPlay";                 // level left open, or -1
  static constexpr const char* KEY_VIEW_ADS_PER_DAY = "cfgviewadsperday";  // advert views today

  // ---- Saved fields, in save order -------------------------------------------------------
  int32_t mGold = 0;
  int32_t mLives = 0;
  int64_t mLivesInfinity = 0;
  int64_t mNextTimeAddLive = 0;
  int32_t mNumBoosterBack = 0;
  int32_t mNumBoosterHidden = 0;
  int32_t mNumBoosterKey = 0;
  int32_t mLevel = 0;
  int64_t mTimeLogin = 0;
  int32_t mDayLogin = 0;
  int32_t mDayLoginAccumulate = 0;
  std::array<int32_t, 5> mDataIap{};
  std::array<int32_t, 4> mSttDayAccumulate{};
  std::array<int32_t, 7> mSttDayLogin{};
  std::array<int32_t, 4> mMocs{8, 15, 22, 30};
  int32_t loseStrike = 0;
  int32_t mBoughtLive = 0;
  int32_t mDayReturn = 0;
  int32_t winStreak = 0;
  // The latest store orders credited (oldest first). Saved in the same write as the balances
  // they raised, so a restart between the credit and the store's acknowledgement, or a store
  // that answers an order twice, neither loses nor repeats the purchase. Not written while
  // empty: a save from before any purchase keeps its exact text.
  std::vector<std::string> mCreditedOrders;
  static constexpr size_t kMaxCreditedOrders = 64;
  // The local date (days since 1970-01-01) whose daily challenge reward was granted last, 0
  // for none; saved with the gold it paid. Not written while 0.
  int64_t mDailyRewardDay = 0;

  std::string_view ContainerName() const override { return "DataUser"; }
  std::string Cv2String() const override;
  void ParseFromText(const engine::JsonNode& node) override;
  void ReadCreditedOrders(const engine::JsonNode& list);
  // What the last ParseFromText could use of the fields the player sees.
  struct ReadFields {
    bool level = false, gold = false, lives = false, boosters = false;
  };
  ReadFields LastRead() const { return lastRead_; }

  // The level index, kept to the levels there are.
  void SetLevel(int64_t level);

  // ---- Days (data_user_days.cpp) --------------------------------------------------------
  // The day check at start and at every main-screen start; saves on a new day.
  void InitData();
  // The reset of a new day (retention events, login cycle, lives bought today); saves.
  void OnNewDay(bool first);

  // ---- Lives (data_user_lives.cpp) ------------------------------------------------------
  // Brings back the lives whose time has come, keeping the clock's phase; saves whenever the
  // next-life time has passed.
  void CheckLive();
  // The cost of a lost or abandoned level. Does not save: the callers do.
  void LoseInGame();
  int32_t GetMaxLives() const { return kMaxLives; }
  bool IsInfinityLives() const;
  LivesState GetLivesState() const;
  // Extends the unlimited-lives window from its end, or from now when it is over.
  void AddLivesByMinute(int32_t minute);

  // ---- Wallet and boosters (data_user.cpp) ----------------------------------------------
  // Each balance stays within 0 and its most (value_ranges.h), whatever is added.
  void AddGold(int32_t mAdd);
  void AddBoosterBack(int32_t mAdd);
  void AddBoosterKey(int32_t mAdd);
  void AddBoosterHidden(int32_t mAdd);
  // Spends one booster in play: logs, never goes below 0, saves.
  void UsingItem(BoosterItem ropeItem);

  // ---- One-time packs (data_user.cpp) ---------------------------------------------------
  // True while the pack is still on offer.
  bool GetSttPackLimited(LimitedPackType packType) const;
  void SetBoughtIap(LimitedPackType packType);
  // The application's advert removal, run when a no-ads pack is recorded; the application
  // singleton installs it (empty: nothing to tell).
  static void SetRemoveAdsHandler(std::function<void()> handler);

 private:
  void SetLivesProperty() const;
  ReadFields lastRead_;
};
