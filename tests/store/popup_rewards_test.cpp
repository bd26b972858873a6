// The reward popup: credit and save first, cells popping in one by one, the closing tap, the
// flights to the counters and the cells kept for the next grant.
#include "data/reward_data.h"
#include "store/ui_vfx_manager.h"
#include "store/popup_rewards.h"
#include "store/store_fixture.h"
#include "store/ui_rw_element.h"

namespace store_testing {
namespace {

class RewardsPopup : public StoreFixture {
 protected:
  // Grants the way the game does, through the messenger, and returns the popup it opened. The list
  // separates items with a dash, each written as type and amount: 3,500-1,2 is 500 gold and two
  // keys.
  PopupRewards* Grant(const std::string& list, std::function<void()> end = nullptr) {
    WorldMessenger::Instance()->GetRw(RewardData(list), std::move(end), "Shop", "purchase");
    return GM_Menu::Instance()->GetPopupByName<PopupRewards>();
  }
  // The flying icons sit in a holder under the scene's second root and are inactive when idle, so
  // only active ones are counted. A different order of roots would break this lookup.
  int IconsInFlight() {
    int n = 0;
    engine::Node* holder = E().Scenes().ActiveScene()->Roots()[1]->Find("FlyingIcons");
    for (const auto& c : holder->Children()) n += c->ActiveSelf();
    return n;
  }
};

TEST_F(RewardsPopup, CellsPopATenthOfASecondApartAndATapBeforeTheLastDoesNothing) {
  Boot();
  // Gold stands in the list twice. The two amounts are credited together, 500 + 20 = 520, but each
  // keeps its own cell, which makes six.
  PopupRewards* p = Grant("3,500-0,1-1,1-2,1-4,30-3,20");
  ASSERT_TRUE(p);
  ASSERT_EQ(p->activeElements.size(), 6u);
  EXPECT_EQ(User().mGold, 520) << "credited before anything shows";
  harness->Frames(1);
  for (UiRwElement* c : p->activeElements) EXPECT_FLOAT_EQ(c->LocalScale().x, 0.f);
  harness->RunFor(0.35);  // cells 0 to 2 have started, 3 has not
  EXPECT_GT(p->activeElements[2]->LocalScale().x, 0.f);
  EXPECT_FLOAT_EQ(p->activeElements[3]->LocalScale().x, 0.f);
  harness->RunFor(0.2);  // 0.55 s: the sixth starts at 0.6 s
  EXPECT_FALSE(p->canClose);
  harness->TapScreen({270, 480});
  EXPECT_TRUE(p->IsShown()) << "a tap before the sixth cell has started does nothing";
  harness->RunFor(0.1);
  // At about 0.65 s the sixth cell has started. Closing depends on that start and not on the end
  // of its growth.
  EXPECT_TRUE(p->canClose);
  EXPECT_LT(p->activeElements[5]->LocalScale().x, 1.f) << "the last one may still be growing";
  harness->TapScreen({270, 480});
  harness->RunFor(0.4);
  EXPECT_FALSE(p->IsShown());
}

TEST_F(RewardsPopup, TheClosingTapFliesAtMostFiveCopiesToTheirCounters) {
  struct Case {
    const char* list;
    // Each item sends one copy per unit up to five: 5000 gold gives 5, three keys give 3, and 2
    // gold with one peek give 2 + 1. Type 5 sends none.
    int icons;
  } cases[] = {{"3,5000", 5}, {"1,3", 3}, {"4,180", 5}, {"5,1", 0}, {"3,2-2,1", 3}};
  Boot();
  for (const Case& c : cases) {
    int ended = 0;
    PopupRewards* p = Grant(c.list, [&ended] { ++ended; });
    harness->RunFor(0.5);
    ASSERT_TRUE(p->canClose) << c.list;
    harness->TapScreen({270, 480});
    harness->Frames(1);
    EXPECT_EQ(IconsInFlight(), c.icons) << c.list;
    harness->TapScreen({270, 480});  // a second tap while the card shrinks
    // Lets the flights and the end action finish while the local counter the action refers to
    // still exists.
    harness->RunFor(2.0);
    EXPECT_EQ(ended, 1) << c.list << ": the end action runs once";
    EXPECT_EQ(IconsInFlight(), 0);
  }
  // The balances add up over all the cases: 5000 + 2 gold.
  EXPECT_EQ(User().mGold, 5002);
  EXPECT_EQ(User().mNumBoosterKey, 3);
  EXPECT_EQ(User().mNumBoosterHidden, 1);
}

TEST_F(RewardsPopup, InsideALevelTheItemsAreCreditedWithoutFlights) {
  Boot();
  // Set before the grant; in a level the tap closes the popup and the end state is the same, only
  // without icons.
  WorldMessenger::isInPlayScene = true;
  PopupRewards* p = Grant("3,5000-1,3");
  harness->RunFor(0.5);
  harness->TapScreen({270, 480});
  harness->Frames(1);
  EXPECT_EQ(IconsInFlight(), 0);
  harness->RunFor(0.5);
  EXPECT_FALSE(p->IsShown());
  EXPECT_EQ(User().mGold, 5000);
}

TEST_F(RewardsPopup, AGrantNoLongerThanTheLastReusesItsCells) {
  Boot();
  PopupRewards* p = Grant("3,1-3,2-3,3-3,4-3,5");
  harness->RunFor(0.7);
  harness->TapScreen({270, 480});
  harness->RunFor(0.5);
  EXPECT_EQ(p->createdCells, 5);
  // Three of the five cells are used again and the other two wait in the pool.
  Grant("0,1-1,1-2,1");
  EXPECT_EQ(p->createdCells, 5);
  EXPECT_EQ(p->pool.size(), 2u);
  EXPECT_EQ(Dump("rewards")["cells"], nlohmann::json({"x1", "x1", "x1"}));
  // Needs six cells: the three on show, the two in the pool and one new. Gold grows by 1 + 2 + 3 +
  // 4 + 5 = 15 in each of the two long grants, hence 30.
  Grant("3,1-3,2-3,3-3,4-3,5-4,6");
  EXPECT_EQ(p->createdCells, 6) << "only the one cell more is made";
  EXPECT_EQ(User().mGold, 30);
}

TEST_F(RewardsPopup, TheGrantIsSavedBeforeThePopupCloses) {
  Boot();
  Grant("3,600-0,3-1,3-2,3-5,1");
  // No frame runs between the grant and the shutdown, so the amounts read after the second boot
  // can only come from a save made within the grant itself.
  Shutdown();  // the player quits during the reveal
  Boot();
  EXPECT_EQ(User().mGold, 600);
  EXPECT_EQ(User().mNumBoosterBack, 3);
  EXPECT_EQ(User().mNumBoosterHidden, 3);
}

}  // namespace
}  // namespace store_testing
