// A paid order's way into the wallet: paid in the store's ledger, credited with its id in the
// same save, acknowledged to the store only once that save is on the disk, and delivered at
// the next start from whatever point a run stopped at.
#include "store/store_fixture.h"

#include "engine/files.h"
#include "engine/json.h"
#include "engine/log.h"
#include "store/store_grant.h"
#include "data/value_ranges.h"

namespace store_testing {
namespace {

constexpr const char* kGold1 = "com.tindleblocks.goldpack1";  // 500 gold by default

class PurchaseDelivery : public StoreFixture {
 protected:
  std::filesystem::path LedgerPath() { return dir.Path() / DesktopTestStore::kLedgerFile; }

  // A ledger of one order as the store left it.
  void WriteLedger(const std::string& sku, const std::string& order, std::optional<bool> acknowledged) {
    nlohmann::json entry = {{"sku", sku}, {"token", "tok-" + order}, {"order", order},
                            {"time", kNow}, {"consumable", sku == kGold1}, {"paid", true}};
    if (acknowledged) entry["acknowledged"] = *acknowledged;
    ASSERT_TRUE(engine::WriteFileAtomic(LedgerPath(), nlohmann::json{{"purchases", {entry}}}.dump(), nullptr));
  }
  // The save on the disk now, as the next start reads it.
  nlohmann::json SavedUser() {
    auto text = engine::ReadFile(dir.Path() / "userdata.dat");
    if (!text) return nullptr;
    return nlohmann::json::parse(*text, nullptr, false).value("DataUser", nlohmann::json());
  }
  std::vector<std::string> SavedCreditedOrders() {
    return SavedUser().value("mCreditedOrders", std::vector<std::string>{});
  }
  bool Acknowledged(const std::string& order) {
    for (const TestStoreLedgerEntry& e : TestStore().ReadLedger().value_or(std::vector<TestStoreLedgerEntry>{}))
      if (e.order == order) return e.acknowledged;
    return false;
  }
  // A run that ends with `gold` and `credited` saved.
  void SaveRun(int gold, std::vector<std::string> credited) {
    Boot(std::nullopt, false);
    User().mGold = gold;
    User().mCreditedOrders = std::move(credited);
    Kest_UserData::Instance()->SaveData();
    Kest_UserData::Instance()->FlushSaves();
    Shutdown();
  }
};

TEST_F(PurchaseDelivery, AConfirmedPurchaseIsCreditedWithItsOrderSavedAndOnlyThenAcknowledged) {
  Boot();
  ASSERT_TRUE(Tap("btnBuyGold0"));
  Settle();
  ASSERT_TRUE(Tap("btnTestStoreBuy"));
  // The store's file work: the order is paid on the disk before the answer leaves.
  desktop->Flush();
  auto ledger = TestStore().ReadLedger();
  ASSERT_TRUE(ledger && ledger->size() == 1u);
  const std::string order = (*ledger)[0].order;
  EXPECT_TRUE((*ledger)[0].paid);
  EXPECT_FALSE((*ledger)[0].acknowledged);

  harness->Frames(1);  // the answer: credited and saved at once, the acknowledgement asked for
  EXPECT_EQ(User().mGold, 500);
  EXPECT_EQ(SavedUser().value("mGold", -1), 500);
  EXPECT_EQ(SavedCreditedOrders(), std::vector<std::string>{order}) << "the order id is saved with the gold";
  EXPECT_FALSE(Dump("purchases")["waiting"].get<bool>());

  Settle();
  EXPECT_TRUE(Acknowledged(order));

  // The same answer again (a store repeating itself) credits nothing more.
  NativeBridge::Send(kReceiverMyApp, "nativeOnResultProduct", "1=;=" + std::string(kGold1) + "=;=tok=;=" + order);
  Settle();
  EXPECT_EQ(User().mGold, 500);

  Shutdown();
  Boot(std::nullopt, false);
  EXPECT_EQ(User().mGold, 500) << "nothing is delivered twice at the next start";
  EXPECT_EQ(User().mCreditedOrders, std::vector<std::string>{order});
}

// Each point a run can stop at between the store's "paid" and the store's acknowledgement,
// as the files on the disk are left there; the next start must end with the order credited
// once and acknowledged. (A credit made in memory but not saved leaves the files as before the
// credit: the first row.)
TEST_F(PurchaseDelivery, EveryStopBetweenPaidAndAcknowledgedEndsCreditedOnceAtTheNextStart) {
  struct Case {
    const char* stop;
    int savedGold;
    std::vector<std::string> savedCredited;
    std::optional<bool> ledgerAcknowledged;
    int goldAfter;
  } cases[] = {
      {"paid, not credited", 0, {}, false, 500},
      {"credited and saved, not acknowledged", 500, {"TEST.1"}, false, 500},
      {"credited, saved and acknowledged", 500, {"TEST.1"}, true, 500},
      {"a ledger from before acknowledgements", 0, {}, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stop);
    for (const auto& f : std::filesystem::directory_iterator(dir.Path())) std::filesystem::remove_all(f.path());
    SaveRun(c.savedGold, c.savedCredited);
    WriteLedger(kGold1, "TEST.1", c.ledgerAcknowledged);
    Boot(std::nullopt, false);
    Settle();
    EXPECT_EQ(User().mGold, c.goldAfter);
    EXPECT_EQ(SavedUser().value("mGold", -1), c.goldAfter);
    EXPECT_TRUE(Acknowledged("TEST.1"));
    EXPECT_TRUE(Toasts().empty());
    Shutdown();
    Boot(std::nullopt, false);
    Settle();
    EXPECT_EQ(User().mGold, c.goldAfter) << "and the start after it changes nothing";
    Shutdown();
  }
}

TEST_F(PurchaseDelivery, AOneTimePackPaidWhileTheGameWasClosedIsGrantedAndStopsBeingOffered) {
  WriteLedger(Config::PACK_MINI, "TEST.1", false);
  Boot();
  Settle();
  EXPECT_EQ(User().mGold, 5000);
  EXPECT_EQ(User().mNumBoosterKey, 6);
  EXPECT_FALSE(User().GetSttPackLimited(LimitedPackType::Mini));
  EXPECT_TRUE(Acknowledged("TEST.1"));
  TestStore().Purchase(Config::PACK_MINI);
  Settle();
  EXPECT_EQ(TestStore().DialogProduct(), "") << "the store holds it as owned";
  EXPECT_EQ(User().mGold, 5000);
}

// A credit the wallet cannot hold is refused whole: the order stays unacknowledged, so the
// store delivers it again (or gives the money back) instead of the gold being cut off.
TEST_F(PurchaseDelivery, AnOrderTheWalletCannotHoldIsNeitherCreditedNorAcknowledged) {
  SaveRun(value_ranges::kMaxGold - 499, {});
  WriteLedger(kGold1, "TEST.1", false);
  Boot(std::nullopt, false);
  Settle();
  EXPECT_EQ(User().mGold, value_ranges::kMaxGold - 499);
  EXPECT_TRUE(User().mCreditedOrders.empty());
  EXPECT_FALSE(Acknowledged("TEST.1"));
}

TEST_F(PurchaseDelivery, AnOrderPaidAfterItsCellWentAwayIsStillCredited) {
  Boot();
  ASSERT_TRUE(Tap("btnBuyGold1"));
  Settle();
  ASSERT_EQ(TestStore().DialogProduct(), Config::GOLD_SHOP_2);
  harness->LoadScene("Empty");
  Settle();
  TestStore().Confirm();
  Settle();
  EXPECT_EQ(User().mGold, 2500);
  EXPECT_TRUE(TestStore().ReadLedger().value()[0].acknowledged);
}

TEST_F(PurchaseDelivery, WithoutAnAnswerTheLoadingPopupEndsAndALateAnswerIsStillCredited) {
  DesktopTestStoreSettings silent;
  silent.answerPurchases = false;
  Boot(silent);
  ASSERT_TRUE(Tap("btnBuyBeginner"));
  Settle();
  harness->RunFor(MyApp::kPurchaseTimeout - 2);
  EXPECT_TRUE(Dump("purchases")["waiting"].get<bool>());
  harness->RunFor(3);
  EXPECT_FALSE(Dump("purchases")["waiting"].get<bool>());
  EXPECT_EQ(Toasts(), std::vector<std::string>{"No data retrieved. Please check network connection and try again"});
  EXPECT_TRUE(App().mPurchaseProduct.empty());

  NativeBridge::Send(kReceiverMyApp, "nativeOnResultProduct", "1=;=" + std::string(Config::PACK_BEGINNER) + "=;=t=;=L.1");
  Settle();
  EXPECT_EQ(User().mGold, 3000);
  EXPECT_FALSE(User().GetSttPackLimited(LimitedPackType::Beginner));
  EXPECT_FALSE(Dump("purchases")["waiting"].get<bool>());
}

// The credited orders as a damaged or edited save may hold them: what is not an order id is
// left out with a log line, and the rest is kept.
TEST(CreditedOrders, TheSavedListKeepsWhatIsAnOrderIdAndAtMostTheLatestCap) {
  std::string many = "[";
  for (int i = 0; i < 70; ++i) many += (i ? ",\"o" : "\"o") + std::to_string(i) + "\"";
  many += "]";
  struct Case {
    const char* name;
    std::string list;
    size_t kept;
    const char* first;
  } cases[] = {
      {"absent", "null", 0, ""},
      {"not a list", "5", 0, ""},
      {"mixed", R"(["TEST.1", 3, "", {"a":1}, "GPA.2"])", 2, "TEST.1"},
      {"too many", many, DataUser::kMaxCreditedOrders, "o0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::LogCapture log;
    DataUser user;
    user.mCreditedOrders = {"left over"};
    user.ReadCreditedOrders(engine::JsonNode::Parse(c.list));
    EXPECT_EQ(user.mCreditedOrders.size(), c.kept);
    if (c.kept) {
      EXPECT_EQ(user.mCreditedOrders.front(), c.first);
    }
    EXPECT_EQ(log.Text().empty(), std::string(c.name) == "absent") << log.Text();
  }
  DataUser user;
  user.mCreditedOrders = {"TEST.1", "a\"b"};
  DataUser back;
  back.ParseFromText(engine::JsonNode::Parse(user.Cv2String()));
  EXPECT_EQ(back.mCreditedOrders, user.mCreditedOrders) << user.Cv2String();
  EXPECT_EQ(DataUser().Cv2String().find("mCreditedOrders"), std::string::npos) << "not written while empty";
}

TEST(PurchaseRewards, EveryProductOfTheStoreGivesItsListAndAnUnknownOneNothing) {
  for (const std::string& id : MyApp::ProductIds()) EXPECT_NE(PurchaseRewardList(id), "") << id;
  EXPECT_EQ(PurchaseRewardList(Config::GOLD_SHOP_6), "3,50000");
  EXPECT_EQ(PurchaseRewardList(Config::PACK_REMOVE_ADS), "5,1");
  EXPECT_EQ(PurchasePackType(Config::PACK_MEGA), LimitedPackType::Mega);
  EXPECT_EQ(PurchasePackType(Config::GOLD_SHOP_1), std::nullopt);
  EXPECT_EQ(PurchaseRewardList("com.example.unknown"), "");
  EXPECT_FALSE(economy::FindProduct("com.example.unknown"));
}

}  // namespace
}  // namespace store_testing
