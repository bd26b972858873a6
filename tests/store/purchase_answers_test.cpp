// MyApp's purchase half: the store's answers turned into callbacks and messages, the one
// buyer that waits, and the product list the shop shows.
#include "online/iap_model.h"
#include "store/base_bundle_pack.h"
#include "store/store_fixture.h"
#include "store/store_grant.h"

namespace store_testing {
namespace {

// Feeds hand-written store answers to App() and watches what comes out: the buyer's callback, the
// waiting flag in the "purchases" dump, the toasts and the product list. Buy loads the list if
// needed, silences the test store and leaves one request open, so the test decides what arrives
// and when. Each fixture test has to call Boot first, as the harness and the desktop helper exist
// only from then on. Some tests go through the shop's packs, while the last one checks IAPModel's
// tables and price formatting without booting a game.
class PurchaseAnswers : public StoreFixture {
 protected:
  // A purchase in flight with a recording buyer; the store stays silent so the answers are ours.
  void Buy(const std::string& product) {
    // A product missing from the list cannot be bought, so an empty list is filled first. Later
    // calls in the same run find it filled and skip the request.
    if (App().mListIapModel.empty()) {
      App().RequestInfoIAP(nullptr);
      Settle();
    }
    DesktopTestStoreSettings silent;
    // Set only after the list has arrived. The request then stays open until a test sends an
    // answer itself.
    silent.answerPurchases = false;
    TestStore().SetSettings(silent);
    App().RequestPurchase(product, [this](const std::string& id) { answers.push_back(id); });
    Settle();
  }
  // Gets one entry per callback run, so a buyer answered twice shows up as two entries.
  std::vector<std::string> answers;
};

// An answer is status, product, token and order joined by "=;=". "-1=;==;==;=" therefore holds a
// status and three empty pieces, and "1=;=com.tindleblocks.minibundle=;==;=o" has everything but
// its token.
TEST_F(PurchaseAnswers, StatusesGiveTheirMessageAndTheBuyerItsAnswer) {
  struct Case {
    const char* answer;
    const char* toast;  // "" for none
    // The id the callback receives. "" still means the callback ran, with an empty id, and not
    // that it stayed quiet.
    const char* bought;
  } cases[] = {
      {"-1=;==;==;=", "No data retrieved. Please check network connection and try again", ""},
      {"-2=;==;==;=", "Your device does not support this feature", ""},
      {"-3=;==;==;=", "Transaction failed", ""},
      {"-4=;==;==;=", "Please force close, then turn on the game and check again", ""},
      {"-5=;==;==;=", "Transaction is pending", ""},
      {"-6=;==;==;=", "Transaction cancelled", ""},
      {"-9=;==;==;=", "Transaction failed", ""},  // no message of its own: still a failure
      {"1=;=com.tindleblocks.minibundle=;==;=o", "", ""},  // no token
      {"1=;=com.tindleblocks.minibundle=;=tok", "", ""},   // three pieces count as status 0
      {"0=;=com.tindleblocks.minibundle=;=tok=;=o", "", ""},
      {"x=;=com.tindleblocks.minibundle=;=tok=;=o", "", ""},
      {"2=;=com.tindleblocks.minibundle=;=tok=;=o", "", "com.tindleblocks.minibundle"},
  };
  Boot(std::nullopt, false);
  for (const Case& c : cases) {
    // Without this the ids of earlier cases would pile up and the comparison with a single entry
    // would fail from the second case on.
    answers.clear();
    Buy(Config::PACK_MINI);
    EXPECT_TRUE(Dump("purchases")["waiting"].get<bool>()) << c.answer;
    NativeBridge::Send(kReceiverMyApp, "nativeOnResultProduct", c.answer);
    harness->Frames(2);
    // Comparing with a one-element list checks two things at once: the callback ran exactly once,
    // also on failure, and it got the right id.
    EXPECT_EQ(answers, std::vector<std::string>{c.bought}) << c.answer;
    EXPECT_FALSE(Dump("purchases")["waiting"].get<bool>()) << c.answer;
    std::vector<std::string> shown = Toasts();
    if (*c.toast) {
      EXPECT_EQ(shown, std::vector<std::string>{c.toast}) << c.answer;
    } else {
      EXPECT_TRUE(shown.empty()) << c.answer;
    }
    // A toast still on screen would be counted among the next case's, which expects its own
    // message alone or none.
    harness->RunFor(3.5);  // the toast goes
  }
}

TEST_F(PurchaseAnswers, AProductWithoutAPriceCannotBeBought) {
  DesktopTestStoreSettings offline;
  offline.catalogueAvailable = false;
  Boot(offline, false);
  App().RequestInfoIAP(nullptr);
  Settle();
  // The test means something only with an empty list; with products known, the request would go on
  // to the store.
  ASSERT_TRUE(App().mListIapModel.empty());
  App().RequestPurchase(Config::PACK_MINI, [this](const std::string& id) { answers.push_back(id); });
  Settle();
  EXPECT_FALSE(Dump("purchases")["waiting"].get<bool>());
  EXPECT_EQ(TestStore().DialogProduct(), "");
  EXPECT_TRUE(answers.empty()) << "the callback never runs";
}

// The store's word that an order is paid is what credits it, not who waits: a paid order for
// another product than the one awaited is still credited, and the buyer waiting goes on waiting.
TEST_F(PurchaseAnswers, OnlyTheLatestBuyerHearsTheAnswerAndAnotherPaidProductIsStillCredited) {
  Boot();
  // Gives null when no pack has that type. The cast is needed because both returns of a lambda
  // must deduce the same pointer type.
  auto pack = [&](LimitedPackType t) {
    for (BaseBundlePack* p : Shop()->bundlePackList)
      if (p->mLimitType == t) return p;
    return static_cast<BaseBundlePack*>(nullptr);
  };
  DesktopTestStoreSettings silent;
  silent.answerPurchases = false;
  TestStore().SetSettings(silent);
  // Called on the packs directly instead of tapping, so the second purchase starts while the first
  // is still unanswered. The second one takes over mPurchaseProduct.
  pack(LimitedPackType::Mini)->CallBuyPack();
  pack(LimitedPackType::Mega)->CallBuyPack();
  Settle();
  EXPECT_EQ(App().mPurchaseProduct, Config::PACK_MEGA);
  NativeBridge::Send(kReceiverMyApp, "nativeOnResultProduct", "1=;=com.tindleblocks.minibundle=;=tok=;=o");
  Settle();
  EXPECT_EQ(User().mGold, 5000) << "the mini bundle was paid";
  // True means the pack is still on offer and false that it was bought, so Mini turns false here
  // and Mega stays true.
  EXPECT_FALSE(User().GetSttPackLimited(LimitedPackType::Mini));
  EXPECT_TRUE(User().GetSttPackLimited(LimitedPackType::Mega)) << "the mega bundle was not";
  EXPECT_TRUE(Dump("purchases")["waiting"].get<bool>()) << "the mega bundle's buyer still waits";
  EXPECT_EQ(App().mPurchaseProduct, Config::PACK_MEGA);
}

TEST_F(PurchaseAnswers, TheProductListFillsInOrderAndEnablesOnlyItsProducts) {
  DesktopTestStoreSettings offline;
  offline.catalogueAvailable = false;
  // The shop opens without a single product, so whatever is enabled further down was enabled by
  // the answer given by hand.
  Boot(offline);
  ScreenShop* shop = Shop();
  // Set by hand because the list answer is passed in directly, without a request that would
  // register the shop. This is the path by which the shop's cells learn of the new list.
  App().mCbIAPInfo = [shop] { shop->CallbackIAPInfo(); };
  // The answer is a status, a semicolon and a JSON array. List order follows the array, which puts
  // the mega bundle at index 0 and the gold pack at 1.
  App().nativeOnGetInfoInapp(
      R"(0;[{"sku":"com.tindleblocks.megabundle","price":"$29.49","orprice":"29.49","ctcode":"USD"},)"
      R"({"sku":"com.tindleblocks.goldpack3","price":"14,99 €","orprice":"14.99","ctcode":"EUR"}])");
  ASSERT_EQ(App().mListIapModel.size(), 2u);
  EXPECT_EQ(App().mListIapModel[0].productId, Config::PACK_MEGA);
  EXPECT_EQ(App().mListIapModel[1].price, "14,99 €");
  // Rates are units of a currency per dollar, so the price is divided: 14.99 / 0.9106 is about
  // 16.46 dollars.
  EXPECT_NEAR(App().mListIapModel[1].GetPriceUSD(), 14.99 / 0.9106, 1e-9);
  EXPECT_FALSE(App().mCbIAPInfo) << "the waiting callback ran once and was forgotten";
  nlohmann::json dump = Dump("shop");
  for (const auto& p : dump["packs"]) EXPECT_EQ(p["enabled"].get<bool>(), p["product"] == Config::PACK_MEGA) << p;
  for (const auto& g : dump["gold"]) EXPECT_EQ(g["enabled"].get<bool>(), g["product"] == Config::GOLD_SHOP_3) << g;
  // The no-ads pack is not in the list: its price number counts as 10, so the bundle beside it
  // shows 20 as its old price.
  for (const auto& p : dump["packs"])
    if (p["product"] == Config::PACK_REMOVE_ADS_BUNDLE) {
      EXPECT_EQ(p["originalPrice"], "20");
    }
}

TEST_F(PurchaseAnswers, ABadListAnswerSaysSoAndStillAnswersTheShop) {
  Boot(std::nullopt, false);
  // Loads the full list first, so that the loop can show a bad answer does not wipe it.
  App().RequestInfoIAP(nullptr);
  Settle();
  struct Case {
    const char* answer;
    const char* toast;
  } cases[] = {
      {"-2;", "No data retrieved. Please check network connection and try again"},
      {"-1;[]", "Your device does not support this feature"},
      {"nothing", "Your device does not support this feature"},
      {"0;", "Your device does not support this feature"},
  };
  for (const Case& c : cases) {
    int ran = 0;
    // The callback holds a reference to this round's counter, so it must run and be dropped before
    // the round ends. A new one is set for each case.
    App().mCbIAPInfo = [&ran] { ++ran; };
    // Only status -2 gives the network message. Text without a semicolon and a status of 0 with no
    // list behind it are both reported like -1.
    App().nativeOnGetInfoInapp(c.answer);
    EXPECT_EQ(ran, 1) << c.answer;
    harness->Frames(1);
    EXPECT_EQ(Toasts(), std::vector<std::string>{c.toast}) << c.answer;
    EXPECT_EQ(App().mListIapModel.size(), 11u) << "the list already known is kept: " << c.answer;
    harness->RunFor(3.5);
  }
}

TEST_F(PurchaseAnswers, AProductWithoutANumberPriceSendsNoPurchaseEventAndNoOldPrice) {
  DesktopTestStoreSettings offline;
  offline.catalogueAvailable = false;
  Boot(offline);
  ScreenShop* shop = Shop();
  App().mCbIAPInfo = [shop] { shop->CallbackIAPInfo(); };
  App().nativeOnGetInfoInapp(R"(0;[{"sku":"com.tindleblocks.minibundle","price":"$9.99","ctcode":"USD"}])");
  // The entry has no "orprice", which leaves -2 as the mark for "no number". The display text
  // "$9.99" is still there, and that is enough to keep the pack buyable below.
  EXPECT_DOUBLE_EQ(App().mListIapModel[0].priceByNum, -2);
  const nlohmann::json shop_dump = Dump("shop");  // the loop below must not walk a temporary
  for (const auto& p : shop_dump["packs"])
    if (p["product"] == Config::PACK_MINI) {
      EXPECT_FALSE(p.contains("originalPrice")) << p;
    }
  ASSERT_TRUE(Tap("btnBuyMini"));
  Settle();
  ASSERT_TRUE(Tap("btnTestStoreBuy"));
  Settle();
  EXPECT_EQ(User().mGold, 5000);
  // The gold is credited and the click is logged, but a purchase event would need a numeric price,
  // so none is sent.
  EXPECT_TRUE(Events("iap_purchase").empty());
  EXPECT_EQ(Events("iap_click").size(), 1u);
}

TEST_F(PurchaseAnswers, RestoresOnlySpeakOfFailures) {
  Boot(std::nullopt, false);
  // Lets any toast from the start go, since the next check expects an empty screen.
  harness->RunFor(3.5);
  // A restore answer naming a product neither shows a toast nor switches adverts off here. Only
  // the failure status sent further down speaks, with the same text a purchase would give.
  App().nativeOnRestoreProduct("1=;=com.tindleblocks.removeads=;=tok=;=o");
  App().nativeOnRestoreFail("whatever");
  harness->Frames(1);
  EXPECT_TRUE(Toasts().empty());
  EXPECT_FALSE(App().mIsRemoveAds);
  App().nativeOnRestoreProduct("-4=;==;==;=");
  harness->Frames(1);
  EXPECT_EQ(Toasts(), std::vector<std::string>{"Please force close, then turn on the game and check again"});
}

TEST(IAPModelTable, RatesPricesAndOldPrices) {
  EXPECT_EQ(IAPModel::Codes().size(), 145u);
  EXPECT_EQ(IAPModel::Codes().front(), "AFN");
  EXPECT_EQ(IAPModel::Codes().back(), "ZMW");
  const std::pair<const char*, double> telling[] = {{"USD", 1.0},      {"EUR", 0.9106},   {"GBP", 0.76371},
                                                    {"JPY", 147.875},  {"INR", 83.9739},  {"VND", 24845.0},
                                                    {"IDR", 15653.4},  {"BRL", 5.4975},   {"KRW", 1346.7}};
  // An unknown code falls back to 0, which fails the comparison with a readable message instead of
  // throwing.
  for (auto [code, rate] : telling) EXPECT_DOUBLE_EQ(IAPModel::RateOf(code).value_or(0), rate) << code;
  EXPECT_FALSE(IAPModel::RateOf("usd"));
  // An unknown or empty currency gives -2 and not the unconverted 4.99. The extra parentheses keep
  // the commas inside the braces from splitting the macro's arguments.
  EXPECT_DOUBLE_EQ((IAPModel{"a", "", 4.99, "XXX"}.GetPriceUSD()), -2);
  EXPECT_DOUBLE_EQ((IAPModel{"a", "", 4.99, ""}.GetPriceUSD()), -2);

  const std::pair<const char*, std::optional<double>> numbers[] = {
      {"4.99", 4.99}, {" 1,299.50 ", 1299.5}, {"$4.99", 4.99}, {"(2.50)", -2.5}, {"-3", -3.0}, {"1e3", 1000.0},
      {"4,99", 499.0},  // en-US rules: the comma groups thousands
      {"", std::nullopt}, {"abc", std::nullopt}, {"4.99.1", std::nullopt}, {"1.5,0", std::nullopt}};
  // Spaces around the number and a leading dollar sign are dropped, and parentheses mean a
  // negative. A second point, or a comma after the point, makes the whole text no number.
  for (auto& [text, want] : numbers) EXPECT_EQ(IAPModel::ParsePriceNumber(text), want) << "\"" << text << "\"";

  // The old price is twice the price with trailing zeros dropped: 4.99 gives 9.98 and 10 gives 20.
  // The -2 mark gives an empty text.
  EXPECT_EQ(FormatOriginalPrice(4.99), "9.98");
  EXPECT_EQ(FormatOriginalPrice(10), "20");
  EXPECT_EQ(FormatOriginalPrice(14.995), "29.99");
  EXPECT_EQ(FormatOriginalPrice(-2), "");
}

}  // namespace
}  // namespace store_testing
