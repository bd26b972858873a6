// The buy-item and more-lives popups, the lives counter and the gold counter, in the main
// scene of a player's run.
#include <gtest/gtest.h>

#include "framework/gm_button.h"
#include "screens/home_fixture.h"
#include "screens/main/popup_main_layer.h"
#include "store/ui_vfx_manager.h"
#include "store/i_booster_slots.h"
#include "store/popup_buy_item.h"
#include "store/popup_more_lives.h"
#include "store/resource_element.h"
#include "store/text_infinity_time.h"

using namespace home_testing;

namespace {

// The store's mini shop and the lead's game screen, standing in by their class names.
class PopupShopGame : public GM_Panel {
 public:
  // An empty panel is enough, since the tests only ask whether the shop was opened.
  PopupShopGame() : GM_Panel("PopupShopGame") {}
};

class ScreenGame : public GM_Panel, public IBoosterSlots {
 public:
  // The three nodes carry the names of the booster buttons, which gives bought items something to
  // fly to.
  ScreenGame() : GM_Panel("ScreenGame") {
    size = {1080, 1920};
    for (const char* n : {"btnBack", "btnKey", "btnHidden"}) AddChild<engine::Node>(n)->SetLocalPosition({0, -800, 0});
  }
  // Records the call instead of redrawing a slot, so a test can tell when the refresh came and for
  // which booster.
  void ReloadItem(BoosterItem item) override { reloads.push_back(item); }
  std::vector<BoosterItem> reloads;
};

class PlayerPopupsTest : public HomeFixture {
 protected:
  void SetUp() override {
    HomeFixture::SetUp();
    RegisterStandIns();
  }
  void RegisterStandIns() {
    PanelRegistry::Register<PopupShopGame>(PanelType::Popup, [] { return std::make_unique<PopupShopGame>(); });
    PanelRegistry::Register<ScreenGame>(PanelType::Screen, [] { return std::make_unique<ScreenGame>(); });
  }
  void Reboot(const SaveValues& save) {
    Boot(save);
    RegisterStandIns();
  }
  // InitData comes after the popup is shown and picks the booster on sale. The wait lets the
  // opening finish before a test presses anything.
  PopupBuyItem* OpenBuyItem(BoosterItem item) {
    auto* p = GM_Menu::Instance()->DoShow<PopupBuyItem>(PanelType::Popup, ShowType::NotHide);
    p->InitData(item);
    harness->RunFor(0.4);
    return p;
  }
  PopupMoreLives* OpenMoreLives() {
    auto* p = GM_Menu::Instance()->DoShow<PopupMoreLives>(PanelType::Popup, ShowType::NotHide);
    harness->RunFor(0.4);
    return p;
  }
  // Counts only the spend events whose parameters contain the reason, so other spending does not
  // disturb the number.
  int SpendEvents(const std::string& reason) {
    int n = 0;
    for (auto& c : native.CallsTo("logFirEventWithParams"))
      if (c.args.at(0) == "spend_resource" && c.args.at(1).find(reason) != std::string::npos) ++n;
    return n;
  }
};

TEST_F(PlayerPopupsTest, BuyingKeysWithTheExactPriceSpendsAllTheGoldAndFliesThemToTheirButton) {
  // 700 is the exact price of the keys, the lowest balance that can still buy; the next test
  // starts one gold below it.
  Reboot({.gold = 700});
  OpenHome();
  auto* game = GM_Menu::Instance()->DoShow<ScreenGame>(PanelType::Screen, ShowType::NotHide);
  PopupBuyItem* popup = OpenBuyItem(BoosterItem::Key);
  EXPECT_EQ(Dump("buyItem").at("price"), "700");
  EXPECT_EQ(Dump("buyItem").at("gold"), "700");

  ASSERT_TRUE(Press("btnBuy"));
  // Gold, keys, save and event are all settled within the press, before another frame runs. The
  // flight afterwards is only for show, so quitting in the middle of it loses nothing.
  EXPECT_EQ(User().mGold, 0);
  EXPECT_EQ(User().mNumBoosterKey, 3);
  EXPECT_NE(SavedText().find("\"mNumBoosterKey\":3,"), std::string::npos);
  EXPECT_EQ(SpendEvents("consume_buy_booster"), 1);
  EXPECT_TRUE(game->reloads.empty()) << "the slot refreshes when the keys arrive";
  // Long enough for the popup to close and the keys to land.
  harness->RunFor(2.0);
  EXPECT_FALSE(popup->IsShown());
  // The list must not be empty before front() is read.
  ASSERT_FALSE(game->reloads.empty());
  EXPECT_EQ(game->reloads.front(), BoosterItem::Key);
}

TEST_F(PlayerPopupsTest, ShortOfGoldTheBuyItemPopupSendsThePlayerToTheMiniShop) {
  Reboot({.gold = 699});
  OpenHome();
  OpenBuyItem(BoosterItem::Key);
  ASSERT_TRUE(Press("btnBuy"));
  EXPECT_EQ(User().mGold, 699);
  EXPECT_EQ(User().mNumBoosterKey, 0);
  EXPECT_EQ(SpendEvents("consume_buy_booster"), 0);
  EXPECT_TRUE(Shown<PopupShopGame>());
  // The buy popup stays open beneath the shop, so the player can return to the purchase.
  EXPECT_TRUE(Shown<PopupBuyItem>());
}

TEST_F(PlayerPopupsTest, TheBuyItemPopupShowsTheBoosterOnSale) {
  OpenHome();
  // The popup is opened once and then given each booster in turn, so every InitData also has to
  // switch off what the one before it had switched on.
  PopupBuyItem* popup = OpenBuyItem(BoosterItem::Back);
  const struct {
    int booster;
    const char* price;
    const char* title;
  } cases[] = {{0, "450", "Undo"}, {1, "700", "Key"}, {2, "950", "Color Peek"}};
  for (auto& c : cases) {
    popup->InitData(c.booster);
    EXPECT_EQ(Dump("buyItem").at("price"), c.price);
    EXPECT_EQ(Dump("buyItem").at("title"), c.title);
    // Exactly one picture and one guide text may be active, the ones whose index is the booster's
    // number.
    for (int b = 0; b < 3; ++b) {
      EXPECT_EQ(popup->objVisuals[size_t(b)]->ActiveSelf(), b == c.booster);
      EXPECT_EQ(popup->txtGuide[size_t(b)]->ActiveSelf(), b == c.booster);
    }
    ASSERT_NE(popup->checkItem, nullptr);
    EXPECT_EQ(int(popup->checkItem->boosterItem), c.booster);
  }
  engine::LogCapture log;
  // Boosters run from 0 to 2, so 3 is the first bad number. The popup keeps the last good one,
  // which is Hidden.
  popup->InitData(3);
  EXPECT_EQ(popup->boosterItem, BoosterItem::Hidden) << "a bad number leaves the popup as it was";
  EXPECT_TRUE(log.Contains("no booster 3"));
}

TEST_F(PlayerPopupsTest, AdvertGoldStopsAtTheDailyLimitAndComesBackTheNextDay) {
  OpenHome();
  AdvertsAnswer(AdsManager::ADS_S_COM_C);
  OpenBuyItem(BoosterItem::Key);
  ASSERT_TRUE(Dump("buyItem").at("adsShown"));
  ASSERT_TRUE(Press("btnAds"));
  // The press only asks for the advert; the gold is checked once the reply has been delivered.
  // Each one viewed adds 250, from 1000 to 1250 and then 1500.
  DeliverReplies();
  EXPECT_EQ(User().mGold, 1250);
  EXPECT_EQ(PopupBuyItem::ViewedAdsToday(), 1);
  EXPECT_TRUE(Dump("buyItem").at("adsShown"));
  EXPECT_EQ(native.CallsTo("showGiftWithType").at(0).args.at(1), "AddItemKey");

  ASSERT_TRUE(Press("btnAds"));
  DeliverReplies();
  EXPECT_EQ(User().mGold, 1500);
  EXPECT_FALSE(Dump("buyItem").at("adsShown")) << "the default limit is 2 a day";
  // With the limit reached the button is gone, so the tap finds nothing to press.
  EXPECT_FALSE(harness->TapButton("btnAds"));

  // The count is saved with the player's data, and a new day clears it.
  EXPECT_NE(SavedText().find("\"mGold\":1500,"), std::string::npos);
  ASSERT_TRUE(Press("btnX"));
  harness->RunFor(0.5);
  // One minute into the following day.
  SetNow(kDayStart + 86400 + 60);
  // Loads the player's data again without a restart, which is where the new day is noticed.
  User().InitData();
  OpenBuyItem(BoosterItem::Key);
  EXPECT_TRUE(Dump("buyItem").at("adsShown"));
}

TEST_F(PlayerPopupsTest, AnAdvertClosedEarlyOrMissingGivesNothingButAToast) {
  OpenHome();
  OpenBuyItem(BoosterItem::Back);
  ASSERT_TRUE(Press("btnAds"));  // the helper has no advert to show
  EXPECT_EQ(ToastTexts(), std::vector<std::string>{"No video is ready right now. Please try again later."});

  AdvertsAnswer(AdsManager::ADS_S_NOT_COM_C);
  // Waits for the first toast to go, so that the list below holds only the second.
  harness->RunFor(3.5);
  ASSERT_TRUE(Press("btnAds"));
  DeliverReplies();
  EXPECT_EQ(ToastTexts(), std::vector<std::string>{"Watch the whole video to get your reward."});
  EXPECT_EQ(User().mGold, 1000);
  // An advert that was not watched to its end must not use up one of the day's views.
  EXPECT_EQ(PopupBuyItem::ViewedAdsToday(), 0);
}

TEST_F(PlayerPopupsTest, TheGoldRefillBringsEveryLifeBackAndStopsTheClock) {
  // mLives holds the lives that are missing, not those left: 2 missing of 5 shows as 3. The test
  // clock stands at kDayStart + 100, so a life due at + 900 is 800 s away, shown as 13m:20s.
  Reboot({.gold = 1000, .lives = 2, .nextLife = kDayStart + 900});
  OpenHome();
  PopupMoreLives* popup = OpenMoreLives();
  EXPECT_EQ(Dump("moreLives").at("lives"), "3");
  EXPECT_EQ(Dump("moreLives").at("time"), "13m:20s");
  ASSERT_TRUE(Press("btnBuyGold"));
  // Zero missing means full, and with nothing left to wait for the time of the next life is
  // cleared too. The refill costs 450, which leaves 550 of the 1000.
  EXPECT_EQ(User().mLives, 0);
  EXPECT_EQ(User().mNextTimeAddLive, 0);
  EXPECT_EQ(User().mGold, 550);
  EXPECT_NE(SavedText().find("\"mLives\":0,"), std::string::npos);
  EXPECT_EQ(SpendEvents("consume_buy_lives"), 1);
  harness->RunFor(0.5);
  EXPECT_FALSE(popup->IsShown());
  // The bar's counter counts down to the new balance.
  harness->RunFor(1.5);
  EXPECT_EQ(Dump("home").at("mainLayer").at("gold"), "550");

  // With every life there, the refill only says so.
  OpenMoreLives();
  ASSERT_TRUE(Press("btnBuyGold"));
  // No second charge: the check for full lives comes before the payment.
  EXPECT_EQ(User().mGold, 550);
  EXPECT_EQ(ToastTexts(), std::vector<std::string>{"Your lives are already full!"});
}

TEST_F(PlayerPopupsTest, ShortOfGoldTheRefillSendsToTheMiniShopOnlyInsideALevel) {
  // One gold below the price of 450, with all five lives missing.
  Reboot({.gold = 449, .lives = 5, .nextLife = kDayStart + 900});
  OpenHome();
  OpenMoreLives();
  ASSERT_TRUE(Press("btnBuyGold"));
  EXPECT_EQ(User().mLives, 5);
  EXPECT_FALSE(Shown<PopupShopGame>()) << "the main screen has its shop tab";
  // The same popup is still open, so only this flag differs between the two presses.
  WorldMessenger::isInPlayScene = true;
  ASSERT_TRUE(Press("btnBuyGold"));
  EXPECT_TRUE(Shown<PopupShopGame>());
  EXPECT_EQ(User().mGold, 449);
}

TEST_F(PlayerPopupsTest, AnAdvertGivesOneLifeBack) {
  const struct {
    // With 1 missing the advert fills the lives and the clock goes to 0. With 3 missing two
    // remain, so the clock must keep its old time and not start again.
    int missing;
    int64_t clockAfter;
  } cases[] = {{1, 0}, {3, kDayStart + 900}};
  for (auto& c : cases) {
    Reboot({.lives = c.missing, .nextLife = kDayStart + 900});
    OpenHome();
    AdvertsAnswer(AdsManager::ADS_S_COM_C);
    PopupMoreLives* popup = OpenMoreLives();
    ASSERT_TRUE(Press("btnAds"));
    DeliverReplies();
    EXPECT_EQ(User().mLives, c.missing - 1);
    EXPECT_EQ(User().mNextTimeAddLive, c.clockAfter);
    EXPECT_EQ(User().mBoughtLive, 1);
    EXPECT_NE(SavedText().find("\"mLives\":" + std::to_string(c.missing - 1) + ","), std::string::npos);
    EXPECT_EQ(native.CallsTo("showGiftWithType").at(0).args.at(1), PopupMoreLives::kPlacement);
    harness->RunFor(0.5);
    EXPECT_FALSE(popup->IsShown());
  }
  // With every life there, the advert is not even asked for.
  Reboot({.lives = 0});
  OpenHome();
  // An advert is ready here, so the zero requests below come from the full lives and not from a
  // lack of adverts.
  AdvertsAnswer(AdsManager::ADS_S_COM_C);
  OpenMoreLives();
  ASSERT_TRUE(Press("btnAds"));
  EXPECT_EQ(native.CountOf("showGiftWithType"), 0);
}

TEST_F(PlayerPopupsTest, TheLivesCounterShowsEachStateAndOpensThePopupOnlyWhileRefilling) {
  // Times count from kDayStart + 100, so + 700 leaves 600 s, or 10m:00s. The endless lives have
  // 7261 s left, shown as 02h:01m with the odd second dropped. That case also has five lives
  // missing and a running clock, to show that endless lives win over refilling and leave the count
  // blank.
  const struct {
    SaveValues save;
    const char* state;
    const char* count;
    const char* timer;
    bool add, opens;
  } cases[] = {
      {{.lives = 0}, "Full", "5", "Full", false, false},
      {{.lives = 2, .nextLife = kDayStart + 700}, "Refilling", "3", "10m:00s", true, true},
      {{.lives = 5, .nextLife = kDayStart + 700, .infinity = kDayStart + 100 + 3600 * 2 + 61}, "Infinity", "", "02h:01m", false,
       false},
  };
  for (auto& c : cases) {
    Reboot(c.save);
    OpenHome();
    nlohmann::json lives = Dump("home").at("mainLayer").at("lives");
    EXPECT_EQ(lives.at("state"), c.state);
    EXPECT_EQ(lives.at("count"), c.count);
    EXPECT_EQ(lives.at("timer"), c.timer) << c.state;
    EXPECT_EQ(lives.at("add"), c.add);
    ASSERT_TRUE(Press("btnLives"));
    harness->RunFor(0.4);
    EXPECT_EQ(Shown<PopupMoreLives>(), c.opens) << c.state;
  }
  // Once the next life is due the counter brings it back.
  Reboot({.lives = 2, .nextLife = kDayStart + 700});
  OpenHome();
  // Two seconds past the due time: one life returns, the missing ones go from 2 to 1 and the
  // counter shows 4.
  SetNow(kDayStart + 702);
  harness->Frames(2);
  EXPECT_EQ(User().mLives, 1);
  EXPECT_EQ(Dump("home").at("mainLayer").at("lives").at("count"), "4");
}

TEST_F(PlayerPopupsTest, TheGoldCounterCountsInWholeNumbersFromWhatItShows) {
  OpenHome();
  PopupMainLayer* layer = Popup<PopupMainLayer>();
  ResourceElement& gold = layer->mResources.at(0);
  EXPECT_EQ(gold.ShownValue(), 1000);
  // Moves only the number on screen; the player's balance stays at 1000 throughout.
  gold.LerpValue(2000, layer);
  harness->RunFor(0.5);
  const int half = gold.ShownValue();
  // A count takes about a second, so half a second from 1000 to 2000 should show about 1500; the
  // margin of 100 allows for uneven steps.
  EXPECT_GT(half, 1400);
  EXPECT_LT(half, 1600);
  // A second count carries on from the number on screen.
  gold.LerpValue(0, layer);
  harness->Frames(1);
  EXPECT_LE(gold.ShownValue(), half);
  // One frame may take off only a little. Starting again from 2000 or from the balance of 1000
  // would fall outside these two bounds.
  EXPECT_GT(gold.ShownValue(), half - 100);
  harness->RunFor(1.1);
  EXPECT_EQ(gold.txtValue->text, "0");
  // Drops the count and shows the real balance, which never changed.
  gold.ForceSnapValue(layer);
  EXPECT_EQ(gold.txtValue->text, "1000");
}

}  // namespace
