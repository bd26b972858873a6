// Reward lists: parsing (all or nothing), the item table, amount texts, and granting.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "data/item_manager.h"
#include "data/reward_data.h"
#include "data/economy/reward_grant.h"
#include "data_fixture.h"
#include "device/game_helper.h"

using data_testing::DataFixture;

namespace {

// Follows a reward from its list text to its effects. The plain cases parse lists and look up ids
// without a store; those on this fixture start one, act on its dataUser, and then compare
// balances, recorded native calls and the save file. StartStore comes first, and where calls or
// the save file are checked for absence or exact content, both are cleared after it, so that what
// is found later comes from the action under test.
class Rewards : public DataFixture {};

}  // namespace

// Elements are split at '-' and each one at ',' into id and amount, so "3,600-3,600" gives {3,
// 600} twice: equal ids stay separate and are not summed.
TEST(RewardList, Parses) {
  struct Case {
    const char* text;
    std::vector<RewardElement> elements;
  };
  const Case cases[] = {
      {"3,5000-4,180-0,6-1,6-2,6", {{3, 5000}, {4, 180}, {0, 6}, {1, 6}, {2, 6}}},
      {"5,1", {{5, 1}}},
      {"0,3,9", {{0, 3}}},  // pieces after the amount are ignored
      {"3,600-3,600", {{3, 600}, {3, 600}}},
      // Malformed: nothing at all, never the well-formed part.
      {"", {}},
      {"3", {}},
      {"3,", {}},
      {"3,5000-", {}},
      {"3,5000-4", {}},
      {"3,5000--4,60", {}},
      {"3,50x0-4,60", {}},
      {"a,1", {}},
      {"3,99999999999", {}},
      {"3, 5", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(RewardData(c.text).mElements, c.elements) << '"' << c.text << '"';
}

// The amount text does not depend on the item table: ids 6 and 7 have no name there, yet their
// amount reads as "12m", while other ids without an entry, such as 5 and -1, read "x12".
TEST(RewardList, ItemTableAndAmountTexts) {
  struct Case {
    int32_t id;
    const char* name;
    const char* type;
    const char* amountText;  // of amount 12
  };
  const Case cases[] = {
      {0, "BoosterBack", "booster", "x12"},   {1, "BoosterKey", "booster", "x12"},
      {2, "BoosterHidden", "booster", "x12"}, {3, "Gold", "res", "x12"},
      {4, "UnlimitedLive", "item", "x12"},    {5, "Unknown ID", "Unknown ID", "x12"},
      {6, "Unknown ID", "Unknown ID", "12m"}, {7, "Unknown ID", "Unknown ID", "12m"},
      {-1, "Unknown ID", "Unknown ID", "x12"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ItemManager::GetItemNameById(c.id), c.name) << c.id;
    EXPECT_EQ(ItemManager::GetTypeById(c.id), c.type) << c.id;
    EXPECT_EQ(GetAmountText(c.id, 12), c.amountText) << c.id;
  }
}

TEST_F(Rewards, CreditsEveryElementInOrderAndSavesOnce) {
  Kest_UserData& s = StartStore();
  s.dataUser.mGold = 10;
  native.ClearCalls();
  // With the old file gone, the save read at the end can only have been written by the credit.
  std::filesystem::remove(SavePath());
  CreditReward(RewardData("3,600-0,3-1,3-2,3-5,1"));
  EXPECT_EQ(s.dataUser.mGold, 610);
  EXPECT_EQ(s.dataUser.mNumBoosterBack, 3);
  EXPECT_EQ(s.dataUser.mNumBoosterKey, 3);
  EXPECT_EQ(s.dataUser.mNumBoosterHidden, 3);
  EXPECT_EQ(s.dataUser.mDataIap, (std::array<int32_t, 5>{}));  // "5" is recorded by the purchase
  std::vector<std::string> props;
  // Each call becomes "name=value" in call order. Comparing the whole list pins the order of the
  // elements and shows that id 5 sets no property.
  for (auto& c : native.CallsTo("setFirUserProperty")) props.push_back(c.args.at(0) + "=" + c.args.at(1));
  EXPECT_EQ(props, (std::vector<std::string>{"balance_gold=610", "balance_cut=3", "balance_hammer=3", "balance_fan=3"}));
  EXPECT_NE(ReadSave().find("\"mGold\":610,"), std::string::npos);
}

TEST_F(Rewards, UnlimitedLivesExtendARunningWindow) {
  Kest_UserData& s = StartStore();
  const int64_t now = GameHelper::SystemCurrentSecond();
  // The window still has 600 seconds to run. The 60 minutes are added to its end, not to the
  // present: 600 + 3600 = 4200 seconds, which is 70 minutes from now.
  s.dataUser.mLivesInfinity = now + 600;
  CreditReward(RewardData("4,60"));
  EXPECT_EQ(s.dataUser.mLivesInfinity, now + 70 * 60);
}

TEST_F(Rewards, MalformedListCreditsAndLogsNothing) {
  Kest_UserData& s = StartStore();
  native.ClearCalls();
  std::filesystem::remove(SavePath());
  // The second element has no amount, so the list is empty and even the 5000 gold before it is not
  // credited.
  RewardData broken("3,5000-4");
  LogRewardEarned(broken, "Shop", "purchase");
  CreditReward(broken);
  EXPECT_EQ(s.dataUser.mGold, 0);
  EXPECT_TRUE(native.Calls().empty());
  EXPECT_FALSE(std::filesystem::exists(SavePath()));
}

TEST_F(Rewards, EarnEventNamesEveryElement) {
  StartStore();
  native.ClearCalls();
  LogRewardEarned(RewardData("3,500-0,1-5,1"), "Shop", "purchase");
  // The assertion ends the test here on a wrong count, before the first call is indexed below.
  ASSERT_EQ(native.CountOf("logFirEventWithParams"), 1);
  // The three lists run in parallel: the second entry of each describes "0,1". Names appear in
  // lower case, and an id without a table entry still takes its place, so the lists keep equal
  // lengths.
  EXPECT_EQ(native.CallsTo("logFirEventWithParams")[0].args.at(1),
            R"({"resource_type":"res,booster,unknown id","resource_name":"gold,boosterback,unknown id",)"
            R"("resource_amount":"500,1,1","reason":"purchase","position":"Shop"})");
}

TEST_F(Rewards, BoughtPacksAndTheAdvertRemoval) {
  Kest_UserData& s = StartStore();
  int removals = 0;
  // The handler is static and captures a local by reference, so it must be cleared before this
  // test returns.
  DataUser::SetRemoveAdsHandler([&] { ++removals; });
  // True means the pack can still be bought; buying it turns the answer to false.
  EXPECT_TRUE(s.dataUser.GetSttPackLimited(LimitedPackType::Mega));
  s.dataUser.SetBoughtIap(LimitedPackType::Mega);
  EXPECT_FALSE(s.dataUser.GetSttPackLimited(LimitedPackType::Mega));
  EXPECT_EQ(removals, 0);
  s.dataUser.SetBoughtIap(LimitedPackType::NoAds);
  s.dataUser.SetBoughtIap(LimitedPackType::NoAdsBundle);
  // The two advert packs each call the handler once, and Mega did not call it.
  EXPECT_EQ(removals, 2);
  EXPECT_EQ(s.dataUser.mDataIap, (std::array<int32_t, 5>{0, 1, 0, 1, 1}));
  DataUser::SetRemoveAdsHandler(nullptr);
}

TEST_F(Rewards, UsingABoosterNeverGoesBelowZeroAndStillLogsAndSaves) {
  Kest_UserData& s = StartStore();
  // Back stays at zero and Key has one left, so the two uses below cover both an empty and a
  // filled balance.
  s.dataUser.mNumBoosterKey = 1;
  native.ClearCalls();
  std::filesystem::remove(SavePath());
  s.dataUser.UsingItem(BoosterItem::Back);
  s.dataUser.UsingItem(BoosterItem::Key);
  EXPECT_EQ(s.dataUser.mNumBoosterBack, 0);
  EXPECT_EQ(s.dataUser.mNumBoosterKey, 0);
  EXPECT_EQ(PropertyValues("balance_cut"), std::vector<std::string>{"0"});
  EXPECT_EQ(PropertyValues("balance_hammer"), std::vector<std::string>{"0"});
  auto events = native.CallsTo("logFirEventWithParams");
  ASSERT_EQ(events.size(), 2u);
  // This is the use of Back, which had nothing to spend: the event still reports an amount of 1.
  EXPECT_EQ(events[0].args.at(1),
            R"({"resource_type":"booster","resource_name":"boosterback","resource_amount":"1",)"
            R"("reason":"consume_using_booster","position":"GamePlay"})");
  EXPECT_TRUE(std::filesystem::exists(SavePath()));
}
