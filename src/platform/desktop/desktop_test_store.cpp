/*
 * Plays a platform store for the game: it prices products from a catalogue, sells them through a
 * dialog and keeps the purchases in a ledger file. Purchase checks the request and opens the
 * dialog; Cancel or Confirm closes it, and a confirmed sale goes to RecordPurchase, which writes
 * the ledger before it answers. Acknowledge then marks the order, and Restore sends again what is
 * still unmarked. Ledger changes run as jobs handed to Run, one after another on the helper's
 * worker. Settings, catalogue, owned products and the product in the dialog are shared with those
 * jobs under lock_.
 */
#include "platform/desktop/desktop_test_store.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <system_error>

#include "engine/behaviour.h"
#include "engine/display.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "framework/driver_registry.h"
#include "framework/gm_button.h"
#include "framework/pad_actions.h"
#include "framework/popup_key_focus.h"
#include "framework/ui_kit.h"
#include "device/native_helper.h"

using nlohmann::json;

namespace {

constexpr const char* kRefused = "=;==;==;=";  // a refused purchase names no product, token or order

// Refusal(-3) gives "-3=;==;==;=": the status and three empty fields divided by "=;=", the same
// four-field shape as PurchaseAnswer, so one parser can read both.
std::string Refusal(int status) { return std::to_string(status) + kRefused; }

int64_t LocalNow() {
  engine::Engine* e = engine::Engine::TryGet();
  return e ? e->LocalSeconds() : 0;
}

// Rounds and prints first, then puts the group mark before each block of three digits counted from
// the right. 1234567.5 with two decimals, '.' and "," is printed as "1234567.50" and becomes
// "1,234,567.50". With 0 decimals there is no dot in the text, and neither point nor fraction is
// added.
std::string WithDecimals(double v, int decimals, char point, const char* group) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  std::string s = buf;
  size_t dot = s.find('.');
  std::string whole = dot == std::string::npos ? s : s.substr(0, dot);
  std::string frac = dot == std::string::npos ? "" : s.substr(dot + 1);
  std::string grouped;
  for (size_t i = 0; i < whole.size(); ++i) {
    // The test for '-' keeps a mark from following the sign: "-123" stays as it is instead of
    // becoming "-,123".
    if (i > 0 && (whole.size() - i) % 3 == 0 && whole[i - 1] != '-') grouped += group;
    grouped += whole[i];
  }
  return frac.empty() ? grouped : grouped + point + frac;
}

// The keys must match those in ReadLedgerFile. A key renamed on one side only would be read back
// as its default, and an unacknowledged order, for example, would come back as acknowledged.
json LedgerJson(const std::vector<TestStoreLedgerEntry>& entries) {
  json list = json::array();
  for (const auto& e : entries)
    list.push_back({{"sku", e.sku},
                    {"token", e.token},
                    {"order", e.order},
                    {"time", e.time},
                    {"consumable", e.consumable},
                    {"paid", e.paid},
                    {"acknowledged", e.acknowledged}});
  return json{{"purchases", std::move(list)}};
}

// Tells an absent ledger from a damaged one: no file gives an empty list, so a first purchase can
// create it, while an unreadable or malformed file gives nullopt, and callers then leave it
// untouched.
std::optional<std::vector<TestStoreLedgerEntry>> ReadLedgerFile(const std::filesystem::path& path, std::string* error) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return std::vector<TestStoreLedgerEntry>{};
  std::string why;
  std::optional<std::string> text = engine::ReadFile(path, &why);
  json doc = text ? json::parse(*text, nullptr, false) : json();
  if (!text || doc.is_discarded() || !doc.is_object() || !doc.contains("purchases") || !doc["purchases"].is_array()) {
    if (error) *error = path.string() + " is not a purchase ledger" + (why.empty() ? "" : " (" + why + ")");
    return std::nullopt;
  }
  std::vector<TestStoreLedgerEntry> out;
  for (const json& e : doc["purchases"]) {
    // An entry is worth nothing without its product, so one with no "sku" text is left out and the
    // others are still read.
    if (!e.is_object() || !e.contains("sku") || !e["sku"].is_string()) continue;
    TestStoreLedgerEntry entry;
    entry.sku = e["sku"].get<std::string>();
    entry.token = e.value("token", "");
    entry.order = e.value("order", "");
    entry.time = e.contains("time") && e["time"].is_number_integer() ? e["time"].get<int64_t>() : 0;
    entry.consumable = e.value("consumable", false);
    // A missing or non-boolean mark counts as true for both fields. An entry holding just a "sku"
    // therefore reads as paid and settled, and Restore reports it as an owned product instead of
    // delivering it as a new purchase.
    entry.paid = !e.contains("paid") || !e["paid"].is_boolean() || e["paid"].get<bool>();
    entry.acknowledged = !e.contains("acknowledged") || !e["acknowledged"].is_boolean() || e["acknowledged"].get<bool>();
    out.push_back(std::move(entry));
  }
  return out;
}

bool WriteLedgerFile(const std::filesystem::path& path, const std::vector<TestStoreLedgerEntry>& entries,
                     std::string* error) {
  // A failure to create the folder is not looked at here, since the write that follows then fails
  // and reports it through its result and error.
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  const std::string text = LedgerJson(entries).dump(2, ' ', false, json::error_handler_t::replace);
  return engine::WriteFileAtomic(path, text, error);
}

// For sku "gems", token "test-token-1-500" and order "TEST.1" this gives
// "1=;=gems=;=test-token-1-500=;=TEST.1". The leading 1 marks success, where Refusal puts its
// status.
std::string PurchaseAnswer(const TestStoreLedgerEntry& e) { return "1=;=" + e.sku + "=;=" + e.token + "=;=" + e.order; }

}  // namespace

// ---- The confirmation dialog ------------------------------------------------------------------

// What the platform would show over the game: the product, its price, and the two answers.
class TestStoreDialog : public engine::Behaviour {
 public:
  TestStoreDialog() : Behaviour("TestStoreDialog") {}

  // Set by ShowDialog and cleared by the store's destructor. Code here tests it before use,
  // because the dialog lives in the scene and can outlast the store.
  DesktopTestStore* store = nullptr;
  // The three labels are created empty by Build and filled by ShowDialog for each sale, so one
  // dialog serves product after product.
  engine::TextLabel* txtTitle = nullptr;
  engine::TextLabel* txtProduct = nullptr;
  engine::TextLabel* txtPrice = nullptr;

  void Build();
  // Escape or the pad's back action counts as Cancel. With no sale open the store ignores it.
  void Update() override {
    const engine::InputState& input = engine::Engine::Get().Input();
    if (store && (input.GetKeyDown(engine::KeyEscape) || pad_actions::Down(input, PadAction::Back))) store->Cancel();
  }
};

void TestStoreDialog::Build() {
  namespace pal = ui_kit::palette;
  using engine::Color;
  size = {engine::Engine::kReferenceWidth, engine::Engine::kReferenceHeight};
  ui_kit::AddImage(this, "Backdrop", ui_kit::BackdropArt(), {4000, 3200}, {}, true);
  engine::Image* sheet = ui_kit::AddImage(this, "Sheet", ui_kit::CardArt(), {1000, 700}, {0, -590, 0}, true);
  ui_kit::AddImage(sheet, "StoreMark", ui_kit::PillArt(Color::Hex(0x2f86e0), Color::Hex(0x2165b0)), {64, 64}, {-400, 280, 0});
  ui_kit::AddLabel(sheet, "Caption", "Test store", {.fontSize = 34, .color = pal::kInkSoft, .align = engine::TextAlign::Left},
                   {-350, 280, 0});
  txtTitle = ui_kit::AddLabel(sheet, "Title", "", {.fontSize = 56, .color = pal::kInk}, {0, 180, 0});
  txtProduct = ui_kit::AddLabel(sheet, "Product", "", {.fontSize = 30, .color = pal::kInkSoft, .bold = false}, {0, 115, 0});
  txtPrice = ui_kit::AddLabel(sheet, "Price", "", {.fontSize = 64, .color = Color::Hex(0x1f8a43)}, {0, 35, 0});
  GM_Button* buy = ui_kit::AddButton(sheet, "btnTestStoreBuy", ui_kit::GreenButtonArt(), {820, 130}, {0, -90, 0},
                                     "Buy with the test store", 50);
  GM_Button* cancel = ui_kit::AddButton(sheet, "btnTestStoreCancel", ui_kit::BlueButtonArt(), {820, 110}, {0, -225, 0},
                                        "Cancel", 46);
#ifdef __EMSCRIPTEN__
  const char* note = "Web build: no money is charged.";
#else
  const char* note = "Desktop build: no money is charged.";
#endif
  ui_kit::AddLabel(sheet, "Note", note,
                   {.fontSize = 30, .color = pal::kInkSoft, .bold = false}, {0, -315, 0});
  // The listeners look at store when the button is pressed, not when they are added: Build runs
  // before ShowDialog sets the pointer.
  buy->onClick.AddListener([this] { if (store) store->Confirm(); }, this);
  cancel->onClick.AddListener([this] { if (store) store->Cancel(); }, this);
  PopupKeyFocus::AddKeyLayer(this);  // answered from the keyboard too, like a popup
}

// ---- Catalogue ----------------------------------------------------------------------------------

const TestStoreProduct* TestStoreCatalogue::Find(const std::string& sku) const {
  // The first product with the sku wins if a catalogue lists it twice. The pointer leads into the
  // products vector, so it holds only while the catalogue is unchanged; callers sharing the
  // catalogue copy the product out under the lock.
  for (const TestStoreProduct& p : products)
    if (p.sku == sku) return &p;
  return nullptr;
}

// Accepts a catalogue whole or not at all: one bad product or an unknown purchase behaviour
// refuses the entire text, with the reason in error. settings is written as the last step, so a
// refused text leaves it as it was, and so does a text without a "behaviour" object.
std::optional<TestStoreCatalogue> DesktopTestStore::ParseCatalogue(const std::string& text,
                                                                    DesktopTestStoreSettings* settings,
                                                                    std::string* error) {
  json doc = json::parse(text, nullptr, false);
  auto fail = [&](const std::string& why) -> std::optional<TestStoreCatalogue> {
    if (error) *error = why;
    return std::nullopt;
  };
  if (doc.is_discarded() || !doc.is_object()) return fail("not a JSON object");
  if (!doc.contains("products") || !doc["products"].is_array()) return fail("no \"products\" list");
  TestStoreCatalogue c;
  if (doc.contains("currency")) {
    // Checks the length in bytes and not the letters: "USD" passes and "US" is refused. Without
    // the key the catalogue keeps its default currency.
    if (!doc["currency"].is_string() || doc["currency"].get<std::string>().size() != 3)
      return fail("\"currency\" is not a three-letter code");
    c.currency = doc["currency"].get<std::string>();
  }
  for (const json& p : doc["products"]) {
    if (!p.is_object() || !p.contains("sku") || !p["sku"].is_string() || !p.contains("price") || !p["price"].is_number())
      return fail("a product without a \"sku\" text and a \"price\" number");
    TestStoreProduct product;
    product.sku = p["sku"].get<std::string>();
    product.price = p["price"].get<double>();
    // Written as a negation so that a value which compares false with everything, NaN, is refused
    // too. A price of 0 is accepted.
    if (!(product.price >= 0) || !std::isfinite(product.price)) return fail("the price of " + product.sku + " is negative");
    product.title = p.contains("title") && p["title"].is_string() ? p["title"].get<std::string>() : product.sku;
    // Anything but a true boolean makes a one-time product, which can be bought once and is
    // restored later.
    product.consumable = p.contains("consumable") && p["consumable"].is_boolean() && p["consumable"].get<bool>();
    c.products.push_back(std::move(product));
  }
  if (settings && doc.contains("behaviour") && doc["behaviour"].is_object()) {
    const json& b = doc["behaviour"];
    // Starts from the defaults, so a key left out of "behaviour" means the default and not the
    // value that settings held before.
    DesktopTestStoreSettings s;
    if (b.contains("catalogue") && b["catalogue"].is_boolean()) s.catalogueAvailable = b["catalogue"].get<bool>();
    const std::string purchase = b.contains("purchase") && b["purchase"].is_string() ? b["purchase"].get<std::string>() : "dialog";
    // "failStatus" counts only together with "fail": {"purchase":"fail","failStatus":-7} makes
    // purchases answer with -7, and without a whole number there the status is -3. "silent" leaves
    // purchases without an answer, and "dialog", also taken when the key is missing, changes
    // nothing.
    if (purchase == "fail") s.failStatus = b.contains("failStatus") && b["failStatus"].is_number_integer() ? b["failStatus"].get<int>() : -3;
    else if (purchase == "silent") s.answerPurchases = false;
    else if (purchase != "dialog") return fail("\"behaviour.purchase\" is not dialog, fail or silent");
    *settings = s;
  }
  return c;
}

// Examples for 1234.5: "$1,234.50" in USD, "1.234,50 €" in EUR and "1,234.50 CHF" for a code that
// has no rule of its own.
std::string DesktopTestStore::FormatPrice(double price, const std::string& currency) {
  if (currency == "USD") return "$" + WithDecimals(price, 2, '.', ",");
  if (currency == "GBP") return "£" + WithDecimals(price, 2, '.', ",");
  if (currency == "EUR") return WithDecimals(price, 2, ',', ".") + " €";
  // Shown without decimals. std::round takes halves away from zero, so 2.5 is shown as ¥3, whereas
  // printing the unrounded value could settle the tie downwards.
  if (currency == "JPY") return "¥" + WithDecimals(std::round(price), 0, '.', ",");
  if (currency == "INR") return "₹" + WithDecimals(price, 2, '.', ",");
  if (currency == "VND") return WithDecimals(std::round(price), 0, ',', ".") + " ₫";
  return WithDecimals(price, 2, '.', ",") + " " + currency;
}

// Walks the ids divided by '-': "a-b" looks up "a", moves start past the dash and looks up "b" as
// the last piece. A sku must not contain '-' itself, or it would be cut in two. Ids the catalogue
// lacks are passed over, so the list can be shorter than the request, and an id named twice is
// listed twice.
std::string DesktopTestStore::ProductListJson(const TestStoreCatalogue& catalogue, const std::string& productIds) {
  json list = json::array();
  size_t start = 0;
  for (;;) {
    size_t at = productIds.find('-', start);
    std::string id = productIds.substr(start, at == std::string::npos ? std::string::npos : at - start);
    if (const TestStoreProduct* p = catalogue.Find(id)) {
      char number[32];
      // "orprice" is the bare number with two decimals and "price" the text for display: 1234.5 in
      // USD gives "1234.50" and "$1,234.50".
      std::snprintf(number, sizeof number, "%.2f", p->price);
      list.push_back({{"sku", p->sku}, {"price", FormatPrice(p->price, catalogue.currency)}, {"orprice", number},
                      {"ctcode", catalogue.currency}});
    }
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return list.dump(-1, ' ', false, json::error_handler_t::replace);
}

// ---- The store ------------------------------------------------------------------------------------

DesktopTestStore::DesktopTestStore(std::filesystem::path dataFolder, Post post)
    : folder_(std::move(dataFolder)), post_(std::move(post)) {
  LoadCatalogue();
  std::string error;
  if (auto ledger = ReadLedger(&error)) {
    // One-time products from earlier runs count as owned from the start, so Purchase refuses to
    // sell them again. Consumables are left out because they may be bought any number of times.
    for (const TestStoreLedgerEntry& e : *ledger)
      if (!e.consumable) owned_.insert(e.sku);
  } else {
    engine::Log::Warning("DesktopTestStore: " + error + "; it is kept as it is and purchases are refused until it is mended");
  }
  // The section's function holds this store, so the destructor has to remove it before the store
  // goes.
  DriverRegistry::SetDumpSection("testStore", [this]() -> json {
    std::string product = DialogProduct();
    return {{"dialog", product.empty() ? json(nullptr) : json(product)}};
  });
}

DesktopTestStore::~DesktopTestStore() {
  DriverRegistry::RemoveDumpSection("testStore");
  if (TestStoreDialog* d = dialog_.get()) {
    // The dialog belongs to the scene, not to the store. Its pointer is cleared before the
    // destruction is asked for, so a button press or an Update that still comes finds no store to
    // call. The parent is the canvas made for the dialog, and it goes as well.
    d->store = nullptr;
    engine::Destroy(d->Parent());
  }
}

// Loads the shipped catalogue first, as the fallback, and then lets the player's file take its
// place as a whole; the two are not merged. The constructor calls it before other threads can see
// the store, so it takes no lock.
void DesktopTestStore::LoadCatalogue() {
  const std::filesystem::path path = folder_ / kCatalogueFile;
  const std::optional<std::string> shipped = engine::Resources::Load(kShippedCatalogue);
  std::string error;
  std::optional<TestStoreCatalogue> fromShipped =
      shipped ? ParseCatalogue(*shipped, &settings_, &error) : std::nullopt;
  if (!fromShipped) {
    engine::Log::Error("DesktopTestStore: the shipped catalogue is unusable: " + (shipped ? error : "missing"));
    return;
  }
  catalogue_ = *fromShipped;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    std::filesystem::create_directories(folder_, ec);
    // The player's copy to edit: the defaults are written once and then left to the player.
    if (!engine::WriteFileAtomic(path, *shipped, &error))
      engine::Log::Warning("DesktopTestStore: could not write " + path.string() + ": " + error);
    return;
  }
  std::optional<std::string> text = engine::ReadFile(path, &error);
  // Parsed into a local first, so a player's file that turns out unusable leaves the shipped
  // settings standing.
  DesktopTestStoreSettings settings;
  std::optional<TestStoreCatalogue> own = text ? ParseCatalogue(*text, &settings, &error) : std::nullopt;
  if (!own) {
    engine::Log::Warning("DesktopTestStore: " + path.string() + " is not a usable catalogue (" + error +
                         "); the shipped catalogue is used and the file is left as it is");
    return;
  }
  catalogue_ = std::move(*own);
  // If the player's file has no "behaviour", these are the defaults and not the shipped
  // catalogue's settings.
  settings_ = settings;
}

void DesktopTestStore::SetSettings(DesktopTestStoreSettings settings) {
  std::lock_guard lock(lock_);
  settings_ = settings;
}

DesktopTestStoreSettings DesktopTestStore::Settings() const {
  std::lock_guard lock(lock_);
  return settings_;
}

TestStoreCatalogue DesktopTestStore::Catalogue() const {
  std::lock_guard lock(lock_);
  return catalogue_;
}

// Without a post function the job runs at once on the calling thread. Callers must therefore have
// released lock_, since a job such as RecordPurchase may take it itself.
void DesktopTestStore::Run(std::function<void()> job) {
  if (!post_) {
    job();
    return;
  }
  // Every job of the store ends in an answer the game waits for.
  post_([job = std::move(job), awaited = NativeBridge::AwaitAnswer()] { job(); });
}

// method is captured as a pointer and has to be a literal, as the job may run long after this
// call.
void DesktopTestStore::Answer(const char* method, std::string text) {
  Run([method, text = std::move(text)]() mutable { NativeBridge::Send(kReceiverMyApp, method, std::move(text)); });
}

// The answer is a status, ";" and, on success, the product list: "-2;" when the catalogue is
// switched off, "0;[]" when none of the ids is known. The list is built here from a copy of the
// catalogue, so a later change does not affect a queued answer.
void DesktopTestStore::RequestInfo(const std::string& productIds) {
  if (!Settings().catalogueAvailable) {
    Answer("nativeOnGetInfoInapp", "-2;");
    return;
  }
  Answer("nativeOnGetInfoInapp", "0;" + ProductListJson(Catalogue(), productIds));
}

// The test settings are checked first and can end the request before the catalogue is looked at.
// After them an unknown product or a sale already open gives -3 and an owned one-time product -4;
// what is left opens the dialog, and the answer then waits for the player.
void DesktopTestStore::Purchase(const std::string& productId) {
  DesktopTestStoreSettings s = Settings();
  if (!s.answerPurchases) {
    engine::Log::Info("DesktopTestStore: purchases go unanswered (test setting); " + productId + " waits for ever");
    return;
  }
  if (s.failStatus) {
    Answer("nativeOnResultProduct", Refusal(*s.failStatus));
    return;
  }
  // A copy, because Find returns a pointer into catalogue_ that is good only while lock_ is held.
  std::optional<TestStoreProduct> product;
  {
    std::lock_guard lock(lock_);
    if (const TestStoreProduct* p = catalogue_.Find(productId)) product = *p;
    if (!dialogProduct_.empty()) {
      engine::Log::Warning("DesktopTestStore: " + productId + " asked for while " + dialogProduct_ + " is being bought");
      // Dropping the product sends this request down the refusal below, while the dialog already
      // open keeps its own sale.
      product.reset();
    }
  }
  if (!product) {
    engine::Log::Warning("DesktopTestStore: cannot sell " + productId);
    Answer("nativeOnResultProduct", Refusal(-3));
    return;
  }
  bool owned = false;
  {
    std::lock_guard lock(lock_);
    owned = !product->consumable && owned_.count(productId) > 0;
  }
  if (owned) {
    // What the platform says of a one-time product already bought: restart and it is restored.
    Answer("nativeOnResultProduct", Refusal(-4));
    return;
  }
  ShowDialog(*product);
}

// Opens a sale on the screen, reusing the dialog of an earlier one. With no engine there is
// nothing to show it on, and the purchase is refused at once so that the game is not left waiting.
void DesktopTestStore::ShowDialog(const TestStoreProduct& product) {
  engine::Engine* e = engine::Engine::TryGet();
  if (!e) {
    Answer("nativeOnResultProduct", Refusal(-3));
    return;
  }
  TestStoreDialog* dialog = dialog_.get();
  // Built at the first sale, and again if something has destroyed it since. It sits in the
  // persistent scene, so a change of scene does not take an open sale away.
  if (!dialog || dialog->IsDestroyed()) {
    auto* canvas = e->Scenes().PersistentScene()->AddRoot<engine::Canvas>("TestStoreCanvas");
    canvas->sortingOrder = kCanvasOrder;
    dialog = canvas->AddChild<TestStoreDialog>();
    dialog->Build();
    dialog_ = dialog;
  }
  dialog->store = this;
  dialog->txtTitle->text = product.title;
  dialog->txtProduct->text = product.sku;
  dialog->txtPrice->text = FormatPrice(product.price, Catalogue().currency);
  dialog->Parent()->SetActive(true);
  // The lock is taken after Catalogue() above, which locks for itself. A non-empty dialogProduct_
  // is what marks a sale as open for Purchase, Confirm and Cancel.
  std::lock_guard lock(lock_);
  dialogProduct_ = product.sku;
}

void DesktopTestStore::CloseDialog() {
  // The canvas is hidden and not destroyed, so the next ShowDialog can use it again.
  if (TestStoreDialog* d = dialog_.get()) d->Parent()->SetActive(false);
  std::lock_guard lock(lock_);
  dialogProduct_.clear();
}

std::string DesktopTestStore::DialogProduct() const {
  std::lock_guard lock(lock_);
  return dialogProduct_;
}

void DesktopTestStore::Cancel() {
  // No product means no open sale. CloseDialog clears it, so a second press, or a cancel after a
  // confirm, sends no second answer.
  if (DialogProduct().empty()) return;
  CloseDialog();
  Answer("nativeOnResultProduct", Refusal(-6));
}

void DesktopTestStore::Confirm() {
  // Copied first, because CloseDialog clears the stored name. That clearing also makes a second
  // press return below, so one dialog leads to one purchase.
  const std::string sku = DialogProduct();
  if (sku.empty()) return;
  CloseDialog();
  bool consumable = false;
  {
    std::lock_guard lock(lock_);
    const TestStoreProduct* p = catalogue_.Find(sku);
    // A product no longer in the catalogue is treated as a one-time product.
    consumable = p && p->consumable;
    // Marked as owned before the ledger is written, so a second request arriving while the job
    // waits is refused with -4. If the recording fails, RecordPurchase takes the mark back.
    if (!consumable) owned_.insert(sku);
  }
  // Read here and passed on, so the entry carries the time of the confirmation and not of the
  // write.
  const int64_t now = LocalNow();
  Run([this, sku, consumable, now] { RecordPurchase(sku, consumable, now); });
}

// Reads the ledger, adds the sale and writes it back, with one answer on each way out. The reading
// and writing happen in one job, so jobs that run in turn do not overwrite each other's changes.
void DesktopTestStore::RecordPurchase(const std::string& sku, bool consumable, int64_t now) {
  auto refuse = [&](const std::string& why) {
    engine::Log::Warning("DesktopTestStore: " + why);
    {
      std::lock_guard lock(lock_);
      // Takes back the mark Confirm set, since a one-time product that was not recorded must stay
      // on sale. Consumables were never marked.
      if (!consumable) owned_.erase(sku);
    }
    NativeBridge::Send(kReceiverMyApp, "nativeOnResultProduct", Refusal(-3));
  };
  const std::filesystem::path path = folder_ / kLedgerFile;
  std::string error;
  std::optional<std::vector<TestStoreLedgerEntry>> ledger = ReadLedgerFile(path, &error);
  if (!ledger) {
    // Never written over: the purchases in it would be lost.
    refuse(error + "; the purchase of " + sku + " is refused");
    return;
  }
  // The number follows the length of the ledger: with two entries read and now at 500, the sale
  // gets the token "test-token-3-500" and the order "TEST.3".
  const std::string n = std::to_string(ledger->size() + 1);
  TestStoreLedgerEntry entry{sku, "test-token-" + n + "-" + std::to_string(now), "TEST." + n, now, consumable};
  // Starts unacknowledged, so Restore delivers it again at each call until Acknowledge has marked
  // it.
  entry.acknowledged = false;
  ledger->push_back(entry);
  // Paid only once this is on the disk: the answer after it may be the last thing the game
  // hears before it dies, and the next start must still find the order.
  if (!WriteLedgerFile(path, *ledger, &error)) {
    refuse("the purchase of " + sku + " could not be recorded: " + error);
    return;
  }
  NativeBridge::Send(kReceiverMyApp, "nativeOnResultProduct", PurchaseAnswer(entry));
}

// Answers with a status and the order, such as "1=;=TEST.3": 1 when the order is marked, -1 when
// no paid entry has that order and -3 when the ledger cannot be read or written. The job holds
// copies of the path and the order and not the store itself.
void DesktopTestStore::Acknowledge(const std::string& orderId) {
  Run([path = folder_ / kLedgerFile, orderId] {
    auto answer = [&](int status) {
      NativeBridge::Send(kReceiverMyApp, "nativeOnAcknowledgeProduct", std::to_string(status) + "=;=" + orderId);
    };
    std::string error;
    std::optional<std::vector<TestStoreLedgerEntry>> ledger = ReadLedgerFile(path, &error);
    if (!ledger) {
      engine::Log::Warning("DesktopTestStore: " + error + "; order " + orderId + " stays unacknowledged");
      answer(-3);
      return;
    }
    auto it = std::find_if(ledger->begin(), ledger->end(),
                           [&](const TestStoreLedgerEntry& e) { return e.order == orderId && e.paid; });
    if (it == ledger->end()) {
      engine::Log::Warning("DesktopTestStore: no paid order " + orderId + " to acknowledge");
      answer(-1);
      return;
    }
    // An order marked before skips the write and is answered with 1 again, so the game may repeat
    // an acknowledgement.
    if (!it->acknowledged) {
      it->acknowledged = true;
      if (!WriteLedgerFile(path, *ledger, &error)) {
        // It is answered again at the next start, and the game, which has it saved as
        // credited, only acknowledges it once more.
        engine::Log::Warning("DesktopTestStore: order " + orderId + " could not be marked acknowledged: " + error);
        answer(-3);
        return;
      }
    }
    answer(1);
  });
}

std::optional<std::vector<TestStoreLedgerEntry>> DesktopTestStore::ReadLedger(std::string* error) const {
  return ReadLedgerFile(folder_ / kLedgerFile, error);
}

// Goes through the ledger in the order of the sales. A paid but unacknowledged entry is sent as a
// fresh purchase result, consumable or not, so a sale cut short is still credited. Of the rest,
// one-time products are reported as restored and consumables are passed over as used up. An empty
// or absent ledger sends nothing.
void DesktopTestStore::Restore() {
  Run([path = folder_ / kLedgerFile] {
    std::string error;
    std::optional<std::vector<TestStoreLedgerEntry>> ledger = ReadLedgerFile(path, &error);
    if (!ledger) {
      engine::Log::Warning("DesktopTestStore: " + error + "; nothing is restored");
      NativeBridge::Send(kReceiverMyApp, "nativeOnRestoreFail", error);
      return;
    }
    for (const TestStoreLedgerEntry& e : *ledger) {
      if (e.paid && !e.acknowledged)
        NativeBridge::Send(kReceiverMyApp, "nativeOnResultProduct", PurchaseAnswer(e));
      else if (!e.consumable)
        NativeBridge::Send(kReceiverMyApp, "nativeOnRestoreProduct", PurchaseAnswer(e));
    }
  });
}
