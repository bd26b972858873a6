// The hub's reward operations: granting a list (the earn event, then the reward popup) and
// the item views of pack contents.
#include "data/reward_data.h"
#include "hub/ui_element_in_shop_pack.h"
#include "store/store_fixture.h"

namespace store_testing {
namespace {

class HubRewards : public StoreFixture {};

TEST_F(HubRewards, GetRwLogsOneEarnEventThenTheRewardPopupCredits) {
  Boot(std::nullopt, false);
  int ended = 0;
  // A hyphen separates the rewards and a comma the id from its amount, so this is 500 of item 3
  // and 1 of item 0. Both go into one event, with their types and names joined by commas in list
  // order.
  WorldMessenger::Instance()->GetRw(RewardData("3,500-0,1"), [&ended] { ++ended; }, "Shop", "purchase");
  std::vector<nlohmann::json> earned = Events("earn_resource");
  ASSERT_EQ(earned.size(), 1u);
  EXPECT_EQ(earned[0]["params"]["resource_type"], "res,booster");
  EXPECT_EQ(earned[0]["params"]["resource_name"], "gold,boosterback");
  EXPECT_EQ(earned[0]["params"]["position"], "Shop");
  // The gold is credited while the popup is still open, so it doesn't depend on the player closing
  // it.
  EXPECT_EQ(User().mGold, 500);
  EXPECT_TRUE(Dump("rewards")["shown"].get<bool>());
  EXPECT_EQ(ended, 0) << "the end action waits for the popup to close";
}

TEST_F(HubRewards, WithoutAPanelManagerTheRewardIsStillCreditedAndSaved) {
  Boot(std::nullopt, false);
  // This scene holds nothing but a canvas, so no popup can open or close, and the end action has
  // to run straight away.
  E().Scenes().Register("Bare", [](engine::Scene& s) { s.AddRoot<engine::Canvas>("Canvas"); });
  harness->LoadScene("Bare");
  int ended = 0;
  WorldMessenger::Instance()->GetRw(RewardData("3,5000-4,180-0,6-1,6-2,6"), [&ended] { ++ended; }, "Shop", "purchase");
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(User().mGold, 5000);
  // The restart drops the values held in memory, so the six boosters must come from the save.
  Shutdown();
  Boot(std::nullopt, false);
  EXPECT_EQ(User().mNumBoosterHidden, 6);
}

TEST_F(HubRewards, SpawnVisualItemListMakesOneViewPerElementInOrder) {
  Boot(std::nullopt, false);
  auto* holder = E().Scenes().ActiveScene()->AddRoot<engine::Canvas>("Holder");
  std::vector<UiElementInShopPack*> views = WorldMessenger::Instance()->SpawnVisualItemList("3,600-0,3-5,1-6,30", holder);
  ASSERT_EQ(views.size(), 4u);
  EXPECT_EQ(holder->ChildCount(), 4u);
  // The amount's format depends on the item: 600 of item 3 reads "x600", while 30 of item 6 reads
  // "30m".
  EXPECT_EQ(views[0]->txtAmount->text, "x600");
  EXPECT_EQ(views[3]->txtAmount->text, "30m");
  EXPECT_TRUE(views[2]->imgIcon->ActiveSelf()) << "the no-ads item has a picture";
  EXPECT_FALSE(views[3]->imgIcon->ActiveSelf()) << "item 6 has none: its icon stays empty";
  EXPECT_TRUE(WorldMessenger::Instance()->SpawnVisualItemList("3,x", holder).empty()) << "a malformed list shows nothing";
}

}  // namespace
}  // namespace store_testing
