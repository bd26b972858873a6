// The economy's commands: each one's refusals leave the wallet and the save untouched, and each
// change is written in one save together with what guards it from being made twice.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <array>
#include <string>
#include <vector>

#include "data/economy/advert_reward.h"
#include "data/economy/booster_commands.h"
#include "data/economy/daily_reward.h"
#include "data/economy/lives_refill.h"
#include "data/economy/purchase_credit.h"
#include "data/economy/win_credit.h"
#include "data/value_ranges.h"
#include "data_fixture.h"
#include "engine/json.h"
#include "engine/prefs.h"

using data_testing::DataFixture;
using data_testing::kDayStart;

namespace {

// What a command may touch, to compare before and after.
struct Wallet {
  // Lives are held as the number missing, as in DataUser: 0 is full and DataUser::kMaxLives is
  // none left. Of the credited orders only their count is kept, not their ids.
  int32_t gold, lives, back, key, hidden, level, boughtLive;
  int64_t nextLife, dailyDay;
  size_t orders;
  std::array<int32_t, 5> packs;
  bool operator==(const Wallet&) const = default;
};

// The values are matched to Wallet's fields by position, and many neighbours share int32_t, so a
// swapped pair would still compile. A field added to Wallet needs its value here at the same
// place.
Wallet Snapshot(const DataUser& u) {
  return {u.mGold,  u.mLives,          u.mNumBoosterBack, u.mNumBoosterKey, u.mNumBoosterHidden, u.mLevel,
          u.mBoughtLive, u.mNextTimeAddLive, u.mDailyRewardDay, u.mCreditedOrders.size(), u.mDataIap};
}

// A test begins at kDayStart with a fresh store: no gold, no boosters and no life missing. It sets
// the fields it needs through User(), runs a command, and judges it by the outcome, the wallet,
// the save and the calls the native helper recorded.
class Economy : public DataFixture {
 protected:
  // Goes through `store` at each call because Restart replaces it. A reference taken before a
  // Restart must not be used after it.
  DataUser& User() { return store->dataUser; }

  // Runs the command between frames, where a save is written at once: the outcome, with the
  // number of save writes it made.
  template <class Command>
  std::pair<economy::Outcome, int> Run(const Command& command) {
    // The counter also holds saves made earlier, at startup or by other commands, so the
    // difference is what belongs to this command. It counts attempts; tests that care about the
    // written text read the file as well.
    const int before = store->SavesAttempted();
    const economy::Outcome outcome = economy::Execute(command, store);
    return {outcome, store->SavesAttempted() - before};
  }

  // A refusal: the reason, no change and no save.
  template <class Command>
  void ExpectRefused(const Command& command, economy::Refusal why) {
    const Wallet before = Snapshot(User());
    // The day's advert count is kept in engine::Prefs, outside DataUser, so the wallet comparison
    // would not notice a change to it.
    const int adverts = economy::GoldAdvertsWatchedToday();
    auto [outcome, saves] = Run(command);
    EXPECT_EQ(outcome.refusal, why) << economy::RefusalText(outcome.refusal);
    EXPECT_FALSE(outcome.Done());
    EXPECT_EQ(Snapshot(User()), before) << "a refusal changes nothing";
    EXPECT_EQ(economy::GoldAdvertsWatchedToday(), adverts);
    EXPECT_EQ(saves, 0) << "a refusal saves nothing";
  }

  // The resource events sent, as "event reason amount".
  std::vector<std::string> ResourceEvents() const {
    std::vector<std::string> out;
    for (auto& c : native.CallsTo("logFirEventWithParams")) {
      const std::string& event = c.args.at(0);
      if (event != "earn_resource" && event != "spend_resource") continue;
      // Amounts are expected as JSON text: value() with a string default returns "" for an absent
      // key, but throws if the key holds a number.
      auto params = nlohmann::json::parse(c.args.at(1));
      out.push_back(event + " " + params.value("reason", "") + " " + params.value("resource_amount", ""));
    }
    return out;
  }

  // A new run that finds the save this one left.
  void Restart(int64_t now) {
    // The order matters. The save is read while the harness still exists, since its path comes
    // from there, and written back before StartStore, which loads it. Something must have been
    // saved before, or the placeholder text of ReadSave would become the save.
    const std::string saved = ReadSave();
    Shutdown();
    Boot(now);
    WriteSave(saved);
    StartStore();
  }

  void SetUp() override {
    DataFixture::SetUp();
    StartStore();
    // Starting the store may call the native helper too. Clearing here lets the tests compare
    // whole lists of events and property values with what their own commands sent.
    native.ClearCalls();
  }
};

// Three boosters cost 700 gold. The refused cases sit just past a limit, 699 gold or a count of
// kMaxBoosters - 2 that would end one above the cap, and the accepted purchase sits exactly on
// both limits.
TEST_F(Economy, BuyingBoostersIsRefusedWithoutTheGoldOrRoomAndOtherwiseChargesAndSavesOnce) {
  struct Case {
    const char* name;
    BoosterItem item;
    int32_t gold, count;
    economy::Refusal refusal;
  } cases[] = {
      {"one gold short of a Key", BoosterItem::Key, 699, 0, economy::Refusal::NotEnoughGold},
      {"no gold", BoosterItem::Back, 0, 0, economy::Refusal::NotEnoughGold},
      {"three more would pass the cap", BoosterItem::Hidden, 5000, value_ranges::kMaxBoosters - 2,
       economy::Refusal::BoosterCap},
      {"not a booster", BoosterItem(3), 5000, 0, economy::Refusal::UnknownBooster},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    User().mGold = c.gold;
    // All three counts are set, so the case holds whichever booster it names, and nothing is left
    // over from the case before.
    User().mNumBoosterBack = User().mNumBoosterKey = User().mNumBoosterHidden = c.count;
    ExpectRefused(economy::BuyBooster{c.item}, c.refusal);
  }
  EXPECT_TRUE(ResourceEvents().empty());

  // Exactly the price of three Key boosters, with room for exactly three more.
  User().mGold = 700;
  User().mNumBoosterKey = value_ranges::kMaxBoosters - 3;
  auto [outcome, saves] = Run(economy::BuyBooster{BoosterItem::Key});
  EXPECT_TRUE(outcome.Done());
  EXPECT_EQ(User().mGold, 0);
  EXPECT_EQ(User().mNumBoosterKey, value_ranges::kMaxBoosters);
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(ResourceEvents(), std::vector<std::string>{"spend_resource consume_buy_booster 700"});
  // The cap is spelled out as it appears in the file: 99996 + 3 = 99999. Changing kMaxBoosters
  // means changing this text too.
  EXPECT_NE(ReadSave().find("\"mNumBoosterKey\":99999,"), std::string::npos) << ReadSave();
}

// A new player owns no boosters, so the first refusal needs no setup. An item outside the enum is
// refused by its own reason rather than as an empty count.
TEST_F(Economy, SpendingABoosterNeedsOneLeft) {
  ExpectRefused(economy::SpendBooster{BoosterItem::Back}, economy::Refusal::NoBoosterLeft);
  ExpectRefused(economy::SpendBooster{BoosterItem(7)}, economy::Refusal::UnknownBooster);
  User().mNumBoosterHidden = 1;
  auto [outcome, saves] = Run(economy::SpendBooster{BoosterItem::Hidden});
  EXPECT_TRUE(outcome.Done());
  EXPECT_EQ(User().mNumBoosterHidden, 0);
  EXPECT_EQ(saves, 1);
  // The count of Hidden boosters is reported under the property "balance_fan", with the value left
  // after spending.
  EXPECT_EQ(PropertyValues("balance_fan"), std::vector<std::string>{"0"});
  EXPECT_EQ(ResourceEvents(), std::vector<std::string>{"spend_resource consume_using_booster 1"});
}

TEST_F(Economy, AdvertRewardsAreRefusedPastTheDaysLimitACapOrFullLives) {
  using economy::AdvertReward;
  using economy::GrantAdvertReward;
  // Two adverts watched with a limit of two: the limit is reached at equality, not one advert
  // later.
  engine::Prefs::Get().SetInt(DataUser::KEY_VIEW_ADS_PER_DAY, 2);
  ExpectRefused(GrantAdvertReward{.reward = AdvertReward::BuyItemGold, .goldAdvertsPerDay = 2},
                economy::Refusal::AdvertLimitReached);
  // Back to zero, so that the BuyItemGold refusal at the end comes from the gold cap and not from
  // the day's limit.
  engine::Prefs::Get().SetInt(DataUser::KEY_VIEW_ADS_PER_DAY, 0);
  ExpectRefused(GrantAdvertReward{.reward = AdvertReward::Life}, economy::Refusal::LivesFull);
  ExpectRefused(GrantAdvertReward{.reward = AdvertReward::Boosters, .booster = BoosterItem(5)},
                economy::Refusal::UnknownBooster);
  User().mNumBoosterBack = value_ranges::kMaxBoosters;
  ExpectRefused(GrantAdvertReward{.reward = AdvertReward::Boosters, .booster = BoosterItem::Back, .boosters = 1},
                economy::Refusal::BoosterCap);
  ExpectRefused(GrantAdvertReward{.reward = AdvertReward::Boosters, .booster = BoosterItem::Key, .boosters = -1},
                economy::Refusal::BadAmount);
  // The victory advert pays 20, and kMaxGold - 19 + 20 is one past the cap. An advert's gold is
  // refused whole when it does not fit, unlike a win's gold, which is cut to the cap.
  User().mGold = value_ranges::kMaxGold - 19;
  ExpectRefused(GrantAdvertReward{.reward = AdvertReward::VictoryGold}, economy::Refusal::GoldCap);
  ExpectRefused(GrantAdvertReward{.reward = AdvertReward::BuyItemGold}, economy::Refusal::GoldCap);
}

TEST_F(Economy, AdvertRewardsPayTheirAmountsAndCountTheDaysGoldAdverts) {
  using economy::AdvertReward;
  using economy::GrantAdvertReward;
  EXPECT_EQ(Run(GrantAdvertReward{.reward = AdvertReward::BuyItemGold, .goldAdvertsPerDay = 2}).second, 1);
  EXPECT_EQ(Run(GrantAdvertReward{.reward = AdvertReward::VictoryGold}).second, 1);
  // 250 from BuyItemGold and 20 from VictoryGold. Just the first of the two counts towards the
  // day's gold adverts, hence the 1 below.
  EXPECT_EQ(User().mGold, 270);
  EXPECT_EQ(economy::GoldAdvertsWatchedToday(), 1);
  EXPECT_EQ(ResourceEvents(), std::vector<std::string>{"earn_resource reward_victory_ads 20"})
      << "only the victory's advert sends an earn event";

  auto [boosters, saves] = Run(GrantAdvertReward{.reward = AdvertReward::Boosters, .booster = BoosterItem::Key, .boosters = 4});
  EXPECT_EQ(boosters.amount, 4);
  EXPECT_EQ(User().mNumBoosterKey, 4);
  EXPECT_EQ(saves, 1);

  // A life back: with three missing the clock keeps its time; with the last one it stops.
  const int64_t clock = kDayStart + 700;
  // Three missing means two held. The clock lies in the future, so no life falls due by time and
  // the changes below come from the adverts.
  User().mLives = 3;
  User().mNextTimeAddLive = clock;
  Run(GrantAdvertReward{.reward = AdvertReward::Life});
  EXPECT_EQ(User().mLives, 2);
  EXPECT_EQ(User().mNextTimeAddLive, clock);
  User().mLives = 1;
  Run(GrantAdvertReward{.reward = AdvertReward::Life});
  EXPECT_EQ(User().mLives, 0);
  EXPECT_EQ(User().mNextTimeAddLive, 0);
  EXPECT_EQ(User().mBoughtLive, 2);
  // The property carries the lives held, not those missing: 5 - 2 = 3 after the first advert and 5
  // - 0 = 5 after the second.
  EXPECT_EQ(PropertyValues("balance_heart"), (std::vector<std::string>{"3", "5"}));
}

TEST_F(Economy, RefillingLivesNeedsALifeMissingAndTheGoldAndStopsTheClock) {
  // Plenty of gold, so that full lives are the one reason left to refuse.
  User().mGold = 10'000;
  ExpectRefused(economy::RefillLives{}, economy::Refusal::LivesFull);
  User().mLives = 2;
  User().mNextTimeAddLive = kDayStart + 300;
  // A refill costs 450 whatever number is missing: 449 is one short, and 451 leaves 1.
  User().mGold = 449;
  ExpectRefused(economy::RefillLives{}, economy::Refusal::NotEnoughGold);
  User().mGold = 451;
  auto [outcome, saves] = Run(economy::RefillLives{});
  EXPECT_TRUE(outcome.Done());
  EXPECT_EQ(User().mLives, 0);
  EXPECT_EQ(User().mNextTimeAddLive, 0);
  EXPECT_EQ(User().mGold, 1);
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(ResourceEvents(), std::vector<std::string>{"spend_resource consume_buy_lives 450"});
}

TEST_F(Economy, ALostLevelCostsOneLifeUntilNoneIsLeftAndNothingWhileLivesAreInfinite) {
  User().winStreak = 3;
  auto [outcome, saves] = Run(economy::LoseLife{});
  EXPECT_EQ(outcome.amount, 1);
  EXPECT_EQ(User().mLives, 1);
  EXPECT_GT(User().mNextTimeAddLive, 0) << "the refill clock starts";
  EXPECT_EQ(User().winStreak, 0);
  EXPECT_EQ(saves, 1);

  // With the maximum already missing, the command reports a loss of 0 and the count stays within
  // its range.
  User().mLives = DataUser::kMaxLives;
  EXPECT_EQ(Run(economy::LoseLife{}).first.amount, 0) << "no life below none";
  EXPECT_EQ(User().mLives, DataUser::kMaxLives);

  User().mLives = 0;
  // The unlimited window is stored as its end time, here an hour ahead. Lives are set back to full
  // first, so that a life wrongly taken would show as 1.
  User().mLivesInfinity = kDayStart + 3600;
  EXPECT_EQ(Run(economy::LoseLife{}).first.amount, 0) << "infinite lives cost nothing";
  EXPECT_EQ(User().mLives, 0);
}

// The command names the level that was won. With mLevel at 4 a win of level 3 is old; crediting
// level 4 moves mLevel to 5, and that step is what makes a second credit of level 4 fail.
TEST_F(Economy, AWinIsCreditedOnceWithTheNextLevelAndStopsAtTheLastLevelAndTheCap) {
  User().mLevel = 4;
  ExpectRefused(economy::CreditWin{3}, economy::Refusal::WinAlreadyCredited);
  auto [outcome, saves] = Run(economy::CreditWin{4});
  EXPECT_EQ(User().mGold, 20);
  EXPECT_EQ(User().mLevel, 5);
  EXPECT_EQ(saves, 1);
  ExpectRefused(economy::CreditWin{4}, economy::Refusal::WinAlreadyCredited);

  // The last level stays the last, and a full wallet does not hold the level back.
  User().mLevel = value_ranges::kLastLevel;
  // Only 5 of the 20 gold fit here; the rest is dropped and the win still counts as done.
  User().mGold = value_ranges::kMaxGold - 5;
  EXPECT_TRUE(Run(economy::CreditWin{value_ranges::kLastLevel}).first.Done());
  EXPECT_EQ(User().mLevel, value_ranges::kLastLevel);
  EXPECT_EQ(User().mGold, value_ranges::kMaxGold);
}

TEST_F(Economy, APurchaseIsRefusedWithoutAnOrderForAnUnknownProductOrPastACap) {
  const std::string gold1 = economy::kProductGoldPacks[0];
  // The refusals below must not record their order. The ledger's size is part of the wallet
  // comparison, which is why "GPA.2" can be tried again and again.
  User().mCreditedOrders = {"GPA.1"};
  ExpectRefused(economy::CreditPurchase{"", gold1}, economy::Refusal::NoOrderId);
  ExpectRefused(economy::CreditPurchase{"GPA.1", gold1}, economy::Refusal::OrderCredited);
  ExpectRefused(economy::CreditPurchase{"GPA.2", "com.example.unknown"}, economy::Refusal::UnknownProduct);
  // A gold pack without an amount is not on sale.
  ExpectRefused(economy::CreditPurchase{"GPA.2", gold1, "#500"}, economy::Refusal::UnknownProduct);
  // A known product whose credit comes to nothing has its own reason, apart from UnknownProduct.
  ExpectRefused(economy::CreditPurchase{"GPA.2", economy::kProductGoldPacks[1], "500#2x0"},
                economy::Refusal::NothingToCredit);
  User().mNumBoosterHidden = value_ranges::kMaxBoosters - 11;
  ExpectRefused(economy::CreditPurchase{"GPA.2", economy::kProductMega}, economy::Refusal::BoosterCap);
  // The pack holds 500 gold, so kMaxGold - 499 would end one above the cap. The nearly full Hidden
  // count does not matter to a gold pack.
  User().mGold = value_ranges::kMaxGold - 499;
  ExpectRefused(economy::CreditPurchase{"GPA.2", gold1}, economy::Refusal::GoldCap);
}

TEST_F(Economy, APurchaseRecordsItsOrderItsPackAndItsListInOneSave) {
  int removals = 0;
  DataUser::SetRemoveAdsHandler([&] { ++removals; });
  // The advert removal alone credits no balance but is a purchase all the same.
  auto [noAds, saves] = Run(economy::CreditPurchase{"GPA.1", economy::kProductRemoveAds});
  EXPECT_TRUE(noAds.Done());
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(removals, 1);
  // The pack's state reads false once it has been bought.
  EXPECT_FALSE(User().GetSttPackLimited(LimitedPackType::NoAds));

  EXPECT_TRUE(Run(economy::CreditPurchase{"GPA.2", economy::kProductMini}).first.Done());
  EXPECT_EQ(User().mGold, 5000);
  EXPECT_EQ(User().mNumBoosterBack, 6);
  EXPECT_FALSE(User().GetSttPackLimited(LimitedPackType::Mini));
  EXPECT_EQ(User().mCreditedOrders, (std::vector<std::string>{"GPA.1", "GPA.2"}));
  // Gold and order are looked for in the same file text, because a save with one and not the other
  // could lose a purchase or pay it twice.
  const std::string saved = ReadSave();
  EXPECT_NE(saved.find("\"mGold\":5000,"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\"GPA.2\""), std::string::npos) << "the order is in the save that holds its gold";

  // The ledger keeps the latest orders only.
  for (size_t i = 0; i < DataUser::kMaxCreditedOrders; ++i)
    Run(economy::CreditPurchase{"O." + std::to_string(i), economy::kProductGoldPacks[0]});
  // The ledger held two orders and took kMaxCreditedOrders more, so GPA.1 and GPA.2, the oldest,
  // dropped off the front and O.0 is now first.
  EXPECT_EQ(User().mCreditedOrders.size(), DataUser::kMaxCreditedOrders);
  EXPECT_EQ(User().mCreditedOrders.front(), "O.0");
  EXPECT_EQ(User().mGold, 5000 + 500 * int32_t(DataUser::kMaxCreditedOrders));
}

TEST_F(Economy, AnOrderCreditedBeforeARestartIsNotCreditedAgainAfterIt) {
  const std::string gold2 = economy::kProductGoldPacks[1];
  ASSERT_TRUE(Run(economy::CreditPurchase{"GPA.7", gold2}).first.Done());
  Restart(kDayStart + 60);
  // The new store knows the gold from the save alone, so the refusal that follows rests on the
  // order id read from that same save.
  ASSERT_EQ(store->dataUser.mGold, 2500);
  ExpectRefused(economy::CreditPurchase{"GPA.7", gold2}, economy::Refusal::OrderCredited);
  EXPECT_EQ(store->dataUser.mGold, 2500);
}

TEST_F(Economy, TheDailyRewardIsGrantedOncePerDateAndNotAgainByTurningTheClockBack) {
  // Days are counted from 1970: 1732579200 / 86400 = 20053, and an hour later is still day 20053.
  // For -1 plain integer division would give 0, so the day has to be rounded down.
  const int64_t today = economy::LocalDay(kDayStart + 3600);
  EXPECT_EQ(today, kDayStart / 86400);
  EXPECT_EQ(economy::LocalDay(-1), -1) << "a day starts at a multiple of 86400, also before 1970";

  ExpectRefused(economy::GrantDailyReward{today, 0}, economy::Refusal::BadAmount);
  User().mGold = value_ranges::kMaxGold - 49;
  ExpectRefused(economy::GrantDailyReward{today, 50}, economy::Refusal::GoldCap);
  User().mGold = 0;

  auto [outcome, saves] = Run(economy::GrantDailyReward{today, 50});
  EXPECT_EQ(outcome.amount, 50);
  EXPECT_EQ(saves, 1);
  ExpectRefused(economy::GrantDailyReward{today, 50}, economy::Refusal::RewardGrantedToday);
  // A day before the last one granted is refused as well, so the date must be later than the
  // stored one, not merely different.
  ExpectRefused(economy::GrantDailyReward{today - 1, 50}, economy::Refusal::RewardGrantedToday);

  // The date granted survives a restart with the gold it paid.
  Restart(kDayStart + 86400);
  EXPECT_EQ(User().mGold, 50);
  ExpectRefused(economy::GrantDailyReward{today, 50}, economy::Refusal::RewardGrantedToday);
  // The day comes from the caller. A later one is accepted, and 50 + 75 = 125.
  EXPECT_TRUE(Run(economy::GrantDailyReward{today + 1, 75}).first.Done());
  EXPECT_EQ(User().mGold, 125);
}

// Works on DataUser and its text alone, without an engine. Date 0 stands for no reward yet and is
// left out of the save.
TEST(EconomySave, TheDailyDateIsWrittenOnlyOnceThereIsOneAndReadBackWithinBounds) {
  EXPECT_EQ(DataUser().Cv2String().find("mDailyRewardDay"), std::string::npos) << "an older save keeps its text";
  DataUser user;
  user.mDailyRewardDay = 20'000;
  DataUser back;
  back.ParseFromText(engine::JsonNode::Parse(user.Cv2String()));
  EXPECT_EQ(back.mDailyRewardDay, 20'000);
  // `back` still holds 20000 from the round trip, so the 0 shows that a negative date replaces the
  // old value instead of being skipped.
  back.ParseFromText(engine::JsonNode::Parse(R"({"mDailyRewardDay": -4})"));
  EXPECT_EQ(back.mDailyRewardDay, 0);
  EXPECT_FALSE(back.ReadProblems().empty()) << "a damaged date is named";
}

}  // namespace
