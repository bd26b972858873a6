// Buying through the shop end to end: the shop's cells, MyApp's purchase half, the desktop
// test store's dialog and ledger, the reward popup and the save.
#include "store/base_bundle_pack.h"
#include "store/popup_rewards.h"
#include "store/popup_s_loading.h"
#include "store/store_fixture.h"
#include "store/ui_mn_elements.h"

namespace store_testing {
namespace {

// Plays whole purchases by tapping shop buttons and then the test store's own dialog, and compares
// the wallet, toasts, events, ledger and shop dump afterwards. The usual order is Boot, tap a buy
// button, Settle, tap the dialog's buy or cancel button, Settle; the waits let the dialog open and
// the answer arrive. Tests of lasting effects call Shutdown and Boot again on the same data
// folder. PackOf picks one product's entry out of a shop dump and gives a null value when there is
// none.
nlohmann::json PackOf(const nlohmann::json& shop, const std::string& product) {
  for (const auto& p : shop["packs"])
    if (p["product"] == product) return p;
  return {};
}

class ShopPurchase : public StoreFixture {};

TEST_F(ShopPurchase, PricesComeFromTheCatalogueAndEveryButtonWakesUp) {
  Boot();
  nlohmann::json shop = Dump("shop");
  ASSERT_TRUE(shop["shown"].get<bool>());
  nlohmann::json mini = PackOf(shop, Config::PACK_MINI);
  EXPECT_EQ(mini["price"], "$9.99");
  EXPECT_EQ(mini["originalPrice"], "$19.98") << "in the price's currency";
  EXPECT_TRUE(mini["enabled"].get<bool>());
  EXPECT_EQ(PackOf(shop, Config::PACK_REMOVE_ADS)["price"], "$2.99");
  EXPECT_FALSE(PackOf(shop, Config::PACK_REMOVE_ADS).contains("originalPrice")) << "the no-ads pack shows no old price";
  ASSERT_EQ(shop["gold"].size(), 6u);
  EXPECT_EQ(shop["gold"][0]["gold"], "500");
  EXPECT_EQ(shop["gold"][0]["price"], "$1.99");
  EXPECT_EQ(shop["gold"][5]["gold"], "50000");
  EXPECT_EQ(shop["gold"][5]["price"], "$99.99");
  for (const auto& g : shop["gold"]) EXPECT_TRUE(g["enabled"].get<bool>()) << g;
  EXPECT_EQ(App().mListIapModel.size(), 11u);
}

TEST_F(ShopPurchase, TheMiniBundleThroughTheTestStoreSurvivesARestart) {
  Boot();
  // Taken before the purchase as a lower bound. The 180 minutes are 10,800 seconds counted from
  // the moment of credit, which comes a little later, hence the "at least" below.
  const int64_t before = E().LocalSeconds();
  ASSERT_TRUE(Tap("btnBuyMini"));
  Settle();
  EXPECT_TRUE(Dump("purchases")["waiting"].get<bool>()) << "the loading popup covers the shop";
  EXPECT_EQ(TestStore().DialogProduct(), Config::PACK_MINI);
  ASSERT_TRUE(Tap("btnTestStoreBuy"));
  Settle();
  EXPECT_FALSE(Dump("purchases")["waiting"].get<bool>());
  EXPECT_EQ(User().mGold, 5000);
  EXPECT_EQ(User().mNumBoosterBack, 6);
  EXPECT_EQ(User().mNumBoosterKey, 6);
  EXPECT_EQ(User().mNumBoosterHidden, 6);
  EXPECT_GE(User().mLivesInfinity, before + 180 * 60);
  // The popup's cells in reward order: gold, unlimited lives as minutes, then the three boosters.
  EXPECT_EQ(Dump("rewards")["cells"], nlohmann::json({"x5000", "180 min", "x6", "x6", "x6"}));
  EXPECT_FALSE(PackOf(Dump("shop"), Config::PACK_MINI)["onOffer"].get<bool>());
  auto ledger = TestStore().ReadLedger();
  ASSERT_TRUE(ledger);
  // Stops the test here if the order is missing, since the next line indexes the first entry.
  ASSERT_EQ(ledger->size(), 1u);
  EXPECT_EQ((*ledger)[0].sku, Config::PACK_MINI);
  EXPECT_EQ(Events("iap_purchase").size(), 1u);
  const int64_t unlimitedUntil = User().mLivesInfinity;

  // Shutdown flushes the helper's work and destroys the game, and only the folder carries over.
  // The next Boot sets the clock 100,000 seconds after the first one's start, so the unlimited
  // lives have run out by then, yet their saved end time must come back unchanged.
  Shutdown();
  Boot();
  EXPECT_EQ(User().mGold, 5000);
  EXPECT_EQ(User().mNumBoosterKey, 6);
  EXPECT_EQ(User().mLivesInfinity, unlimitedUntil);
  EXPECT_FALSE(User().GetSttPackLimited(LimitedPackType::Mini));
  EXPECT_FALSE(PackOf(Dump("shop"), Config::PACK_MINI)["onOffer"].get<bool>()) << "a bought pack stays gone";
  EXPECT_TRUE(PackOf(Dump("shop"), Config::PACK_MEGA)["onOffer"].get<bool>());
}

TEST_F(ShopPurchase, TheNoAdsPackHidesBothNoAdsPacksAndRemovesAdverts) {
  Boot();
  ASSERT_TRUE(Tap("btnBuyNoAds"));
  Settle();
  ASSERT_TRUE(Tap("btnTestStoreBuy"));
  Settle();
  EXPECT_TRUE(App().mIsRemoveAds);
  // The removal is also kept in the preferences, apart from the wallet.
  EXPECT_EQ(engine::Prefs::Get().GetInt(Config::KEY_REMOVE_ADS, 0), 1);
  EXPECT_EQ(User().mGold, 0) << "the pack itself credits nothing";
  EXPECT_EQ(Dump("rewards")["cells"], nlohmann::json({"x1"}));
  EXPECT_NE(std::find(Toasts().begin(), Toasts().end(), "Removed Ads"), Toasts().end());
  nlohmann::json shop = Dump("shop");
  EXPECT_FALSE(PackOf(shop, Config::PACK_REMOVE_ADS)["onOffer"].get<bool>());
  EXPECT_FALSE(PackOf(shop, Config::PACK_REMOVE_ADS_BUNDLE)["onOffer"].get<bool>()) << "buying either hides both";
  EXPECT_TRUE(PackOf(shop, Config::PACK_BEGINNER)["onOffer"].get<bool>());
  // False means no advert was shown.
  EXPECT_FALSE(AdsManager::Instance()->ShowInters(nullptr, 0, 0, "test", false)) << "no advert after removal";

  Shutdown();
  Boot();
  // Nothing is bought in this second run, so both the flag and the pack's bought state must come
  // from what was stored.
  EXPECT_TRUE(App().mIsRemoveAds) << "the removal outlives the run";
  EXPECT_FALSE(User().GetSttPackLimited(LimitedPackType::NoAds));
}

TEST_F(ShopPurchase, ACancelledOrFailedPurchaseGrantsNothingAndSaysWhy) {
  Boot();
  ASSERT_TRUE(Tap("btnBuyMega"));
  Settle();
  ASSERT_TRUE(Tap("btnTestStoreCancel"));
  Settle();
  EXPECT_EQ(User().mGold, 0);
  // Still true, so a cancelled pack stays on offer and can be tried again.
  EXPECT_TRUE(User().GetSttPackLimited(LimitedPackType::Mega));
  EXPECT_FALSE(Dump("purchases")["waiting"].get<bool>());
  EXPECT_EQ(Toasts(), std::vector<std::string>{"Transaction cancelled"});

  DesktopTestStoreSettings pending;
  // Makes the store answer a request with this status straight away, without asking the player,
  // which is why no dialog button is tapped below.
  pending.failStatus = -5;
  TestStore().SetSettings(pending);
  harness->RunFor(3.5);  // the first toast goes
  ASSERT_TRUE(Tap("btnBuyGold2"));
  Settle();
  EXPECT_EQ(User().mGold, 0);
  EXPECT_EQ(Toasts(), std::vector<std::string>{"Transaction is pending"});
  EXPECT_EQ(TestStore().DialogProduct(), "") << "a failing store shows no dialog";
  // Neither the cancelled order nor the pending one may leave an entry, since the ledger is where
  // paid orders are found again at a later start.
  EXPECT_TRUE(TestStore().ReadLedger()->empty());
}

TEST_F(ShopPurchase, NoAnswerLeavesTheLoadingPopupUp) {
  DesktopTestStoreSettings silent;
  silent.answerPurchases = false;
  Boot(silent);
  ASSERT_TRUE(Tap("btnBuyBeginner"));
  // Several seconds without an answer, to show that the wait does not end after a few frames.
  Settle(5);
  EXPECT_TRUE(Dump("purchases")["waiting"].get<bool>());
  harness->PressKey(engine::KeyEscape);
  harness->Frames(2);
  EXPECT_TRUE(Dump("purchases")["waiting"].get<bool>()) << "the back key does not hide a running purchase";
  // Passes either when the tap is refused or when it goes through without adding gold; what must
  // not happen is a credit while another purchase is running.
  EXPECT_FALSE(harness->TapButton("btnBuyMini") && User().mGold != 0);
}

TEST_F(ShopPurchase, NoCatalogueLeavesEveryPriceUnknown) {
  DesktopTestStoreSettings offline;
  offline.catalogueAvailable = false;
  Boot(offline);
  nlohmann::json shop = Dump("shop");
  for (const auto& p : shop["packs"]) {
    // The dots are what a pack shows while its price is unknown, and its button stays disabled
    // with them.
    EXPECT_EQ(p["price"], "...") << p;
    EXPECT_FALSE(p["enabled"].get<bool>()) << p;
  }
  for (const auto& g : shop["gold"]) EXPECT_FALSE(g["enabled"].get<bool>()) << g;
  EXPECT_EQ(Toasts(), std::vector<std::string>{"No data retrieved. Please check network connection and try again"});
  // The tap itself reports success even on a disabled button, so the empty dialog checked below is
  // the real proof that no purchase began.
  ASSERT_TRUE(harness->TapButton("btnBuyMini"));  // disabled: nothing happens
  Settle();
  EXPECT_EQ(TestStore().DialogProduct(), "");
}

TEST_F(ShopPurchase, GoldPacksCountTheirPurchasesForTheEvent) {
  Boot();
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(Tap("btnBuyGold1"));
    Settle();
    ASSERT_TRUE(Tap("btnTestStoreBuy"));
    // A longer wait than usual, so that the reward popup is up before the next tap is meant to
    // close it. Left open, it would be in the way of the next round's buy button.
    Settle(1.0);
    harness->TapScreen({270, 480});  // closes the reward popup
    Settle(0.5);
  }
  // Three purchases of 2500 gold each.
  EXPECT_EQ(User().mGold, 7500);
  // The stored count stands one above the number of purchases: 4 after three.
  EXPECT_EQ(engine::Prefs::Get().GetInt("paypackcoin1", 0), 4);
  std::vector<nlohmann::json> events = Events("iap_purchase");
  ASSERT_EQ(events.size(), 3u);
  // Index 2 is the last of the three events, which shows that the details are still filled in on a
  // repeated purchase.
  EXPECT_EQ(events[2]["params"]["placement"], "MainMenu");
  EXPECT_EQ(events[2]["params"]["show_type"], "popup");
  EXPECT_EQ(events[2]["params"]["pack_name"], Config::GOLD_SHOP_2);
  EXPECT_DOUBLE_EQ(events[2]["params"]["price"].get<double>(), 7.99);
  EXPECT_TRUE(TestStore().Catalogue().Find(Config::GOLD_SHOP_2)->consumable);
  // Each round adds its own ledger entry, unlike a one-time pack, which is held as owned after the
  // first.
  EXPECT_EQ(TestStore().ReadLedger()->size(), 3u) << "a consumable is bought again and again";
}

}  // namespace
}  // namespace store_testing
