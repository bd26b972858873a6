// The desktop test store on its own: the catalogue file, the product list it answers, the
// ledger and the restores, and how it fails.
#include <fstream>

#include "engine/log.h"
#include "engine/resources.h"
#include "store/store_fixture.h"

namespace store_testing {
namespace {

// Files go into the fixture's data folder before Boot, so the store meets them when it starts. The
// tests then read the same files back from disk to see what the store made of them.
class TestStoreFiles : public StoreFixture {
 protected:
  std::filesystem::path File(const char* name) const { return dir.Path() / name; }
  // The temporary stream closes at the end of the statement, so the whole text is on disk before
  // the next line runs.
  void Write(const char* name, const std::string& text) { std::ofstream(File(name)) << text; }
  std::string Read(const char* name) const { return engine::ReadFile(File(name)).value_or(""); }
};

TEST_F(TestStoreFiles, TheShippedCatalogueSellsEveryProductOfTheGame) {
  auto shipped = DesktopTestStore::ParseCatalogue(*engine::Resources::Load(DesktopTestStore::kShippedCatalogue), nullptr,
                                                  nullptr);
  ASSERT_TRUE(shipped);
  for (const std::string& id : MyApp::ProductIds()) {
    const TestStoreProduct* p = shipped->Find(id);
    ASSERT_TRUE(p) << id;
    // Only ids with "goldpack" in them may be bought again; the other products are sold once.
    EXPECT_EQ(p->consumable, id.find("goldpack") != std::string::npos) << id;
  }
  // The loop shows that no product of the game is missing, and equal sizes then leave no room for
  // an extra one in the file.
  EXPECT_EQ(shipped->products.size(), MyApp::ProductIds().size());
  Boot(std::nullopt, false);
  EXPECT_EQ(Read(DesktopTestStore::kCatalogueFile), *engine::Resources::Load(DesktopTestStore::kShippedCatalogue))
      << "the first run leaves the player a copy to edit";
}

TEST_F(TestStoreFiles, AnEditedCatalogueSetsPricesAndCurrency) {
  // One product here gives a list of one below: the player's file replaces the shipped catalogue
  // and is not merged with it.
  Write(DesktopTestStore::kCatalogueFile,
        R"({"currency":"EUR","products":[{"sku":"com.tindleblocks.minibundle","title":"Mini","price":1234.5}]})");
  Boot();
  ASSERT_EQ(App().mListIapModel.size(), 1u);
  // The euro form groups thousands with a dot and puts the comma before the cents, so 1234.5
  // becomes "1.234,50 €", while priceByNum keeps the plain number.
  EXPECT_EQ(App().mListIapModel[0].price, "1.234,50 €");
  EXPECT_EQ(App().mListIapModel[0].ctCode, "EUR");
  EXPECT_DOUBLE_EQ(App().mListIapModel[0].priceByNum, 1234.5);
}

TEST_F(TestStoreFiles, ABrokenCatalogueIsLeftAloneAndTheShippedOneIsUsed) {
  // The price is what is missing. The next test also leaves out title and currency, and its
  // catalogue still loads.
  const std::string broken = R"({"products":[{"sku":"com.tindleblocks.minibundle"}]})";
  Write(DesktopTestStore::kCatalogueFile, broken);
  engine::LogCapture log;
  Boot();
  EXPECT_TRUE(log.Contains("is not a usable catalogue"));
  EXPECT_EQ(Read(DesktopTestStore::kCatalogueFile), broken);
  EXPECT_EQ(App().mListIapModel.size(), 11u);
}

TEST_F(TestStoreFiles, TheCatalogueFileCarriesTheBehaviourKnobs) {
  Write(DesktopTestStore::kCatalogueFile,
        R"({"products":[{"sku":"com.tindleblocks.minibundle","price":1}],"behaviour":{"purchase":"fail","failStatus":-6}})");
  Boot();
  ASSERT_TRUE(TestStore().Settings().failStatus);
  EXPECT_EQ(*TestStore().Settings().failStatus, -6);
  // With purchase set to "fail" the answer comes without a tap in the store's dialog, and status
  // -6 reaches the player as a cancelled purchase.
  ASSERT_TRUE(Tap("btnBuyMini"));
  Settle();
  EXPECT_EQ(Toasts(), std::vector<std::string>{"Transaction cancelled"});
}

TEST_F(TestStoreFiles, OwnedOneTimeProductsAreRestoredAndNotSoldTwice) {
  Boot();
  ASSERT_TRUE(Tap("btnBuyNoAds"));
  Settle();
  ASSERT_TRUE(Tap("btnTestStoreBuy"));
  Settle();
  // The game is shut down before its save is deleted, so no running game can write the save back.
  Shutdown();
  std::filesystem::remove(dir.Path() / "userdata.dat");  // a fresh install keeps the store's ledger
  engine::LogCapture log;
  Boot();
  desktop->Flush();
  std::ifstream calls(dir.Path() / DesktopNativeHelper::kCallsFile);
  int restores = 0;
  // The calls file spans both runs, and each matching line adds one, so two starts give 2.
  for (std::string line; std::getline(calls, line);) restores += line.find("\"registObserver\"") != std::string::npos;
  EXPECT_EQ(restores, 2) << "one restore per start";
  EXPECT_TRUE(User().GetSttPackLimited(LimitedPackType::NoAds)) << "the save was wiped, so the shop offers it";
  ASSERT_TRUE(Tap("btnBuyNoAds"));
  Settle();
  EXPECT_EQ(TestStore().DialogProduct(), "");
  EXPECT_EQ(Toasts(), std::vector<std::string>{"Please force close, then turn on the game and check again"});
  // The refused second purchase adds no entry to the ledger.
  EXPECT_EQ(TestStore().ReadLedger()->size(), 1u);
}

TEST_F(TestStoreFiles, AnUnreadableLedgerIsNeverWrittenOver) {
  // The JSON breaks off inside its first entry, like a file cut short while being written.
  Write(DesktopTestStore::kLedgerFile, "{\"purchases\": [ {\"sku\": ");
  engine::LogCapture log;
  Boot();
  ASSERT_TRUE(Tap("btnBuyGold0"));
  Settle();
  ASSERT_TRUE(Tap("btnTestStoreBuy"));
  Settle();
  // The purchase was confirmed in the dialog, but gold is given only when the ledger can record
  // the sale.
  EXPECT_EQ(User().mGold, 0);
  EXPECT_EQ(Toasts(), std::vector<std::string>{"Transaction failed"});
  EXPECT_EQ(Read(DesktopTestStore::kLedgerFile), "{\"purchases\": [ {\"sku\": ");
  EXPECT_TRUE(log.Contains("is not a purchase ledger"));
}

// The currency decides separators, symbol side and decimals: yen and dong show none, and the zloty
// amount gets two decimals and its code behind the number.
TEST(TestStorePrices, FormatsAsTheirCurrencyWrites) {
  EXPECT_EQ(DesktopTestStore::FormatPrice(4.99, "USD"), "$4.99");
  EXPECT_EQ(DesktopTestStore::FormatPrice(1299, "USD"), "$1,299.00");
  EXPECT_EQ(DesktopTestStore::FormatPrice(4.99, "EUR"), "4,99 €");
  EXPECT_EQ(DesktopTestStore::FormatPrice(740, "JPY"), "¥740");
  EXPECT_EQ(DesktopTestStore::FormatPrice(125000, "VND"), "125.000 ₫");
  EXPECT_EQ(DesktopTestStore::FormatPrice(19.9, "PLN"), "19.90 PLN");
}

}  // namespace
}  // namespace store_testing
