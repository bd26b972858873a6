// GM_GlobalEvent: raising with and without listeners, and listeners that come and go.
#include <gtest/gtest.h>

#include "engine/node.h"
#include "framework/gm_global_event.h"

namespace {

// The events are static and outlive each test, while the listeners capture the test's locals by
// reference. Clearing in the destructor also covers a test that stopped at a failed assertion, so
// no later raise reaches dead variables.
class GlobalEventTest : public ::testing::Test {
 protected:
  ~GlobalEventTest() override { GM_GlobalEvent::ClearAll(); }
};

TEST_F(GlobalEventTest, RaisingWithoutListenersDoesNothing) {
  EXPECT_FALSE(GM_GlobalEvent::OnBuyLimitedFromShop.HasListeners());
  GM_GlobalEvent::OnBuyLimitedFromShop.Invoke();
  GM_GlobalEvent::OnUpdateResources.Invoke(MainResource::Gold, 0.1f);
}

TEST_F(GlobalEventTest, ListenersHearTheArgumentsUntilTheirOwnerRemovesThem) {
  int shopA = 0, shopB = 0;
  std::vector<std::pair<MainResource, float>> updates;
  int owner = 0;
  // The address of owner serves only as a key for removing listeners together. The next listener
  // has no owner and is removed through its returned id instead.
  GM_GlobalEvent::OnBuyLimitedFromShop.AddListener([&] { ++shopA; }, &owner);
  int id = GM_GlobalEvent::OnBuyLimitedFromShop.AddListener([&] { ++shopB; });
  GM_GlobalEvent::OnUpdateResources.AddListener([&](MainResource r, float d) { updates.push_back({r, d}); }, &owner);

  GM_GlobalEvent::OnBuyLimitedFromShop.Invoke();
  GM_GlobalEvent::OnUpdateResources.Invoke(MainResource::Gold, 1.f);
  EXPECT_EQ(shopA, 1);
  EXPECT_EQ(shopB, 1);
  EXPECT_EQ(updates, (std::vector<std::pair<MainResource, float>>{{MainResource::Gold, 1.f}}));
  EXPECT_EQ(GM_GlobalEvent::OnBuyGoldFromMiniShop.ListenerCount(), 0u) << "events are separate";

  // Removal by owner works on one event at a time, hence a call for each. The shopB listener has
  // no owner and stays, so the next raise takes shopB to 2 while shopA remains 1.
  GM_GlobalEvent::OnBuyLimitedFromShop.RemoveListeners(&owner);
  GM_GlobalEvent::OnUpdateResources.RemoveListeners(&owner);
  GM_GlobalEvent::OnBuyLimitedFromShop.Invoke();
  GM_GlobalEvent::OnUpdateResources.Invoke(MainResource::Gold, 0.1f);
  EXPECT_EQ(shopA, 1);
  EXPECT_EQ(shopB, 2);
  EXPECT_EQ(updates.size(), 1u);

  GM_GlobalEvent::OnBuyLimitedFromShop.RemoveListener(id);
  EXPECT_FALSE(GM_GlobalEvent::OnBuyLimitedFromShop.HasListeners());
}

TEST_F(GlobalEventTest, AListenerRemovedDuringARaiseIsNotCalledAndOneAddedWaitsForTheNext) {
  GameEvent<> e;
  int first = 0, second = 0, late = 0, secondId = 0;
  // Captures secondId by reference because the id is assigned only after this listener is added; a
  // copy would still hold 0.
  e.AddListener([&] {
    ++first;
    e.RemoveListener(secondId);
    e.AddListener([&] { ++late; });
  });
  secondId = e.AddListener([&] { ++second; });
  e.Invoke();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(late, 0);
  // The listener added in the first raise now runs, taking late to 1. The first listener adds
  // another one again, which has to wait in turn, so late doesn't reach 2.
  e.Invoke();
  EXPECT_EQ(late, 1);
}


// A panel that forgot to remove its listener before it was destroyed: the event outlives it
// and must not call into it.
TEST_F(GlobalEventTest, AListenerOwnedByANodeGoesWithTheNode) {
  struct Panel : engine::Node {
    int heard = 0;
  };
  auto panel = std::make_unique<Panel>();
  Panel* raw = panel.get();
  GM_GlobalEvent::OnBuyLimitedFromShop.AddListener([raw] { ++raw->heard; }, raw);
  int others = 0;
  GM_GlobalEvent::OnBuyLimitedFromShop.AddListener([&] { ++others; });
  GM_GlobalEvent::OnBuyLimitedFromShop.Invoke();
  EXPECT_EQ(raw->heard, 1);

  // From here raw dangles and must not be read, so the check relies on the other listener's count
  // and on ListenerCount.
  panel.reset();
  GM_GlobalEvent::OnBuyLimitedFromShop.Invoke();
  EXPECT_EQ(others, 2);
  EXPECT_EQ(GM_GlobalEvent::OnBuyLimitedFromShop.ListenerCount(), 1u) << "the dead owner's listener is dropped";
}

}  // namespace
