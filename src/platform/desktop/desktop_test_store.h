#pragma once
// DesktopTestStore: the desktop build has no payment system, so this stands in for the
// platform store, honestly. Its catalogue (prices, currency, which products are consumable)
// is a settings file in the data folder, written from the shipped defaults on the first run;
// the product list answers are built from it. A purchase asks the player in a confirmation
// dialog the game draws where the platform would draw its own, and the answer follows the
// store's status codes: confirmed 1 with a token, cancelled -6, a one-time product already
// owned -4, anything that goes wrong -3. Every purchase is recorded in a ledger file, replaced
// atomically (temporary file, flush, rename, flush of the folder), before it is answered.
//
// As a real store does, it keeps each order unacknowledged until the game says it has
// credited and saved it (acknowledgeProduct). At start (registObserver) every paid order not
// yet acknowledged is answered again as a purchase, so one paid while the game closed,
// crashed or was killed is delivered then; the one-time products owned are restored.
//
// The helper's calls come on the frame loop; files are read and written, and answers sent
// through NativeBridge::Send, by the work poster the helper hands over (its worker thread).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/node.h"

class TestStoreDialog;

struct TestStoreProduct {
  std::string sku;
  std::string title;
  double price = 0;
  bool consumable = false;
};

struct TestStoreCatalogue {
  std::string currency = "USD";
  std::vector<TestStoreProduct> products;
  const TestStoreProduct* Find(const std::string& sku) const;
};

// How the stand-in behaves, for tests and headless runs; read from the catalogue file's
// "behaviour", replaced by SetSettings.
struct DesktopTestStoreSettings {
  bool catalogueAvailable = true;  // false: product lists answer as a store that cannot be reached
  std::optional<int> failStatus;   // set: every purchase answers this status at once, without a dialog
  bool answerPurchases = true;     // false: purchases are never answered
};

struct TestStoreLedgerEntry {
  std::string sku, token, order;
  int64_t time = 0;  // local seconds of the confirmation
  bool consumable = false;
  bool paid = true;
  // The game reported the order credited. Entries of older ledgers, written before orders
  // were acknowledged, count as acknowledged: their purchases were handed over back then.
  bool acknowledged = true;
};

class DesktopTestStore {
 public:
  static constexpr const char* kCatalogueFile = "test_store.json";
  static constexpr const char* kLedgerFile = "test_store_ledger.json";
  static constexpr const char* kShippedCatalogue = "store/test_store.json";
  static constexpr int kCanvasOrder = 950;  // above the loading cover, below the toasts

  using Post = std::function<void(std::function<void()>)>;

  // Reads the catalogue of `dataFolder`, writing the shipped one there when there is none.
  // `post` runs file work and answers in call order (empty: at once, on the caller's thread).
  DesktopTestStore(std::filesystem::path dataFolder, Post post);
  ~DesktopTestStore();
  DesktopTestStore(const DesktopTestStore&) = delete;
  DesktopTestStore& operator=(const DesktopTestStore&) = delete;

  void SetSettings(DesktopTestStoreSettings settings);
  DesktopTestStoreSettings Settings() const;
  TestStoreCatalogue Catalogue() const;

  // ---- The helper's calls (frame loop) ------------------------------------------------------
  void RequestInfo(const std::string& productIds);  // answered by "nativeOnGetInfoInapp"
  void Purchase(const std::string& productId);      // answered by "nativeOnResultProduct"
  // "nativeOnResultProduct" per paid order not acknowledged, "nativeOnRestoreProduct" per
  // one-time product owned.
  void Restore();
  void Acknowledge(const std::string& orderId);     // answered by "nativeOnAcknowledgeProduct"

  // ---- The dialog's answers (frame loop) -----------------------------------------------------
  void Confirm();
  void Cancel();
  // The product the dialog asks about; "" when no dialog is up.
  std::string DialogProduct() const;

  // The purchases recorded so far; nothing when the ledger cannot be read.
  std::optional<std::vector<TestStoreLedgerEntry>> ReadLedger(std::string* error = nullptr) const;

  // "$4.99", "4,99 €", "¥500", "25.000 ₫", else "4.99 CODE".
  static std::string FormatPrice(double price, const std::string& currency);
  // The product list answer of a catalogue for the requested ids ("-"-joined), in their order.
  static std::string ProductListJson(const TestStoreCatalogue& catalogue, const std::string& productIds);
  // Reads a catalogue file's text; nothing (and `error`) when it is not one.
  static std::optional<TestStoreCatalogue> ParseCatalogue(const std::string& text, DesktopTestStoreSettings* settings,
                                                          std::string* error);

 private:
  void LoadCatalogue();
  void Run(std::function<void()> job);
  void Answer(const char* method, std::string text);
  void RecordPurchase(const std::string& sku, bool consumable, int64_t now);  // on the worker
  void ShowDialog(const TestStoreProduct& product);
  void CloseDialog();

  const std::filesystem::path folder_;
  Post post_;
  mutable std::mutex lock_;
  DesktopTestStoreSettings settings_;
  TestStoreCatalogue catalogue_;
  std::string dialogProduct_;
  std::set<std::string> owned_;  // one-time products in the ledger
  engine::Weak<TestStoreDialog> dialog_;
};
