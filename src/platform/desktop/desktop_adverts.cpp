/*
 * Plays one house advert at a time over the game and reports its start and end as the messages a
 * device would send. Start fills current_, sends the opening message and sets dirty_; the next
 * Update shows the card, then each frame adds to the elapsed time, handles the close keys and
 * refreshes the countdown. The close button, the keys and the automatic dismissals all go through
 * Close, where Finish sends the final state and clears current_. lock_ guards the settings, the
 * advert and the banner flag; it is not recursive, so the private helpers expect it held while the
 * public calls take it themselves.
 */
#include "platform/desktop/desktop_adverts.h"

#include <cmath>
#include <system_error>

#include "engine/engine.h"
#include "engine/files.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/time.h"
#include "framework/card_popup.h"
#include "framework/driver_registry.h"
#include "framework/gm_button.h"
#include "framework/pad_actions.h"
#include "framework/ui_kit.h"
#include "device/native_helper.h"

namespace {

namespace pal = ui_kit::palette;
using Kind = DesktopAdverts::Kind;

// Awake registers the dump under this name and OnDestroy removes it by the same one.
constexpr const char* kDumpSection = "ads";

// The house cards: one feature of the game each, with its icon (an item type of ui_kit).
struct HouseCard {
  const char* titleKey;
  const char* titleFallback;
  const char* bodyKey;
  const char* bodyFallback;
  int icon;
};
// Start picks rows in turn by the array's size, so an added row joins the rotation by itself. The
// array must not become empty, as that size is a divisor.
constexpr HouseCard kCards[] = {
    {"130", "Undo", "131", "Undo your last move", 0},
    {"132", "Key", "133", "Unlock a locked stack", 1},
    {"134", "Color Peek", "135", "Reveal the top hidden block in each stack", 2},
    {"175", "New: Curtain", "185", "Sort the colour on the curtain to open it.", 3},
    {"174", "New: Ice", "184", "Blocks dropped on ice can never be taken back.", 3},
    {"149", "Unlimited lives", "702", "Play on and on with unlimited lives from the shop.", 4},
};

const char* KindName(Kind k) {
  switch (k) {
    case Kind::Interstitial: return "interstitial";
    case Kind::Rewarded: return "rewarded";
    case Kind::OpenApp: return "openApp";
    case Kind::None: break;
  }
  return "none";
}

const char* DismissName(DesktopAdvertSettings::Dismiss d) {
  switch (d) {
    case DesktopAdvertSettings::Dismiss::Early: return "early";
    case DesktopAdvertSettings::Dismiss::End: return "end";
    case DesktopAdvertSettings::Dismiss::Never: return "never";
    case DesktopAdvertSettings::Dismiss::Player: break;
  }
  return "player";
}

// Replaces the first "{0}" only: "Closes in {0}s" with "4" gives "Closes in 4s". A text without
// the mark comes back unchanged.
std::string Format(std::string text, const std::string& value) {
  size_t at = text.find("{0}");
  if (at != std::string::npos) text.replace(at, 3, value);
  return text;
}

}  // namespace

DesktopAdvertSettings LoadDesktopAdvertSettings(const std::filesystem::path& dataFolder) {
  DesktopAdvertSettings s;
  const std::filesystem::path file = dataFolder / kDesktopAdvertsFile;
  std::error_code ec;
  // The error_code form does not throw on a file system error; it returns false, and the defaults
  // are used.
  if (!std::filesystem::exists(file, ec)) return s;
  std::string why;
  auto text = engine::ReadFile(file, &why);
  engine::JsonNode root = text ? engine::JsonNode::Parse(*text, &why) : engine::JsonNode();
  if (!root.IsObject()) {
    engine::Log::Warning("DesktopAdverts: " + file.string() + " is not a JSON object (" + why + "); using the defaults");
    return s;
  }
  // Each key stands alone: a missing one keeps its default, and a bad one does not discard the
  // others.
  if (root.HasKey("available")) s.available = root["available"].AsBool();
  if (root.HasKey("banner")) s.banner = root["banner"].AsBool();
  if (root.HasKey("dismiss")) {
    const std::string d = root["dismiss"].AsString();
    if (d == "player") s.dismiss = DesktopAdvertSettings::Dismiss::Player;
    else if (d == "early") s.dismiss = DesktopAdvertSettings::Dismiss::Early;
    else if (d == "end") s.dismiss = DesktopAdvertSettings::Dismiss::End;
    else if (d == "never") s.dismiss = DesktopAdvertSettings::Dismiss::Never;
    else engine::Log::Warning("DesktopAdverts: unknown \"dismiss\" \"" + d + "\" (player, early, end or never)");
  }
  // A refused value leaves the slot as it was, so "rewardedSeconds": 601 keeps 15. Zero is
  // accepted and means the countdown is over from the start.
  auto seconds = [&](const char* key, double* slot) {
    if (!root.HasKey(key)) return;
    double v = root[key].AsDouble();
    if (std::isfinite(v) && v >= 0 && v <= 600) *slot = v;
    else engine::Log::Warning(std::string("DesktopAdverts: \"") + key + "\" must be 0 to 600 seconds");
  };
  seconds("interstitialSeconds", &s.interstitialSeconds);
  seconds("rewardedSeconds", &s.rewardedSeconds);
  seconds("rewardedClosableAfter", &s.rewardedClosableAfter);
  seconds("openAdSeconds", &s.openAdSeconds);
  return s;
}

DesktopAdverts::DesktopAdverts(std::string name) : Behaviour(std::move(name)) {}

// Setting an empty function sends the answers straight to NativeBridge again.
void DesktopAdverts::SetReply(Reply reply) {
  std::lock_guard lock(lock_);
  reply_ = std::move(reply);
}

// Takes effect on an advert already showing, because durations are read from settings_ whenever
// they are needed. banner_ is not touched: a strip already up stays until the next ShowBanner or
// HideBanner.
void DesktopAdverts::SetSettings(DesktopAdvertSettings settings) {
  std::lock_guard lock(lock_);
  settings_ = settings;
}

DesktopAdvertSettings DesktopAdverts::Settings() const {
  std::lock_guard lock(lock_);
  return settings_;
}

// Called with lock_ held, so reply_ must hand the message on without calling back into this object
// on the same thread; that would lock twice.
void DesktopAdverts::Send(const char* receiver, const char* method, std::string text) const {
  if (reply_) reply_(receiver, method, std::move(text));
  else NativeBridge::Send(receiver, method, std::move(text));
}

// ---- The helper's calls -----------------------------------------------------------------------

bool DesktopAdverts::Start(Kind kind, int placement, const std::string& position) {
  std::lock_guard lock(lock_);
  // A refused start changes nothing and sends nothing; the false result is the caller's only sign.
  if (!settings_.available || current_.kind != Kind::None) return false;
  // cardsShown_ counts on across all kinds of advert: with six cards the first advert gets card 0
  // and the seventh card 0 again.
  current_ = Advert{kind, placement, position, 0, cardsShown_++ % int(std::size(kCards))};
  ++shownCount_;
  // Nodes are left alone here; Update sees the flag and switches the overlay.
  dirty_ = true;
  // The state and placement travel as one text: placement 3 opens with "2-3".
  const std::string tail = "-" + std::to_string(placement);
  if (kind == Kind::Interstitial) Send(kReceiverAdsManager, "nativeOnShowFull", "2" + tail);
  if (kind == Kind::Rewarded) Send(kReceiverAdsManager, "nativeOnShowGift", "2" + tail);
  if (kind == Kind::OpenApp) Send(kReceiverAdsManager, "nativeOnVisibleOpenAd", "1");
  return true;
}

bool DesktopAdverts::ShowFull(int placement, const std::string& position) {
  return Start(Kind::Interstitial, placement, position);
}

bool DesktopAdverts::ShowGift(int placement, const std::string& position) {
  return Start(Kind::Rewarded, placement, position);
}

// The result is dropped, so a refused open-app advert shows up only as a missing "1" message.
void DesktopAdverts::ShowOpenAd() { Start(Kind::OpenApp, 0, "OpenApp"); }

void DesktopAdverts::ShowBanner() {
  std::lock_guard lock(lock_);
  // Asking while banners are switched off also takes down a strip that was up.
  banner_ = settings_.available && settings_.banner;
}

void DesktopAdverts::HideBanner() {
  std::lock_guard lock(lock_);
  banner_ = false;
}

bool DesktopAdverts::IsShowingBanner() const {
  std::lock_guard lock(lock_);
  return banner_;
}

// Takes no lock, which lets Dump call it while holding one. Rounds up so that the reserved space
// is never less than the strip: at scale 0.333 the 150 units are 49.95 pixels, giving 50. Without
// an engine the scale is taken as 0.5, giving 75.
int DesktopAdverts::BannerHeightPixels() const {
  engine::Engine* e = engine::Engine::TryGet();
  const float scale = e ? e->CanvasScale() : 0.5f;
  return int(std::ceil(kBannerUnits * scale));
}

// ---- What is on screen ------------------------------------------------------------------------

double DesktopAdverts::Duration(Kind kind) const {
  // Reads settings_ without locking; callers hold lock_.
  switch (kind) {
    case Kind::Interstitial: return settings_.interstitialSeconds;
    case Kind::Rewarded: return settings_.rewardedSeconds;
    case Kind::OpenApp: return settings_.openAdSeconds;
    case Kind::None: break;
  }
  return 0;
}

// A rewarded advert may be skipped after a while (without its reward); an interstitial only
// once its countdown is over; the open-app advert at once.
double DesktopAdverts::ClosableAt(Kind kind) const {
  // The loader checks the two times separately, so the skip time may exceed the countdown. With 20
  // and 15 the advert can be closed at 15.
  if (kind == Kind::Rewarded) return std::min(settings_.rewardedClosableAfter, settings_.rewardedSeconds);
  if (kind == Kind::Interstitial) return settings_.interstitialSeconds;
  return 0;
}

DesktopAdverts::Kind DesktopAdverts::Showing() const {
  std::lock_guard lock(lock_);
  return current_.kind;
}

double DesktopAdverts::SecondsLeft() const {
  std::lock_guard lock(lock_);
  if (current_.kind == Kind::None) return 0;
  return std::max(0.0, Duration(current_.kind) - current_.elapsed);
}

bool DesktopAdverts::Closable() const {
  std::lock_guard lock(lock_);
  // Never wins over the elapsed time, even for the open-app advert, whose threshold is 0.
  return current_.kind != Kind::None && settings_.dismiss != DesktopAdvertSettings::Dismiss::Never &&
         current_.elapsed >= ClosableAt(current_.kind);
}

bool DesktopAdverts::Close() {
  // Asked before the lock below, since Closable takes lock_ itself.
  if (!Closable()) return false;
  std::lock_guard lock(lock_);
  // Decides the reward. With the default times, closing at 7 seconds is allowed but gives 4; from
  // 15 seconds on it gives 5.
  const bool ended = current_.elapsed >= Duration(current_.kind);
  switch (current_.kind) {
    case Kind::Interstitial: Finish(7); break;
    case Kind::Rewarded: Finish(ended ? 5 : 4); break;
    // The number is not used for this kind: Finish sends a fixed "0".
    case Kind::OpenApp: Finish(0); break;
    case Kind::None: break;
  }
  return true;
}

// Under lock_.
void DesktopAdverts::Finish(int state) {
  // The messages are built from current_, so they must go out before it is reset.
  const std::string tail = "-" + std::to_string(current_.placement);
  if (current_.kind == Kind::Interstitial) Send(kReceiverAdsManager, "nativeOnShowFull", std::to_string(state) + tail);
  if (current_.kind == Kind::Rewarded) Send(kReceiverAdsManager, "nativeOnShowGift", std::to_string(state) + tail);
  if (current_.kind == Kind::OpenApp) Send(kReceiverAdsManager, "nativeOnVisibleOpenAd", "0");
  // Back to Kind::None, which lets Start accept the next advert. If one starts before the next
  // Update, the overlay goes straight to the new card.
  current_ = Advert{};
  dirty_ = true;
}

nlohmann::json DesktopAdverts::Dump() const {
  std::lock_guard lock(lock_);
  nlohmann::json out = {{"available", settings_.available},
                        {"dismiss", DismissName(settings_.dismiss)},
                        {"showing", KindName(current_.kind)},
                        {"shown", shownCount_},
                        {"banner", banner_},
                        {"bannerHeight", banner_ ? BannerHeightPixels() : 0}};
  if (current_.kind != Kind::None) {
    out["placement"] = current_.placement;
    out["position"] = current_.position;
    // Worked out here rather than through SecondsLeft and Closable, which would lock again.
    out["secondsLeft"] = std::max(0.0, Duration(current_.kind) - current_.elapsed);
    out["closable"] = settings_.dismiss != DesktopAdvertSettings::Dismiss::Never &&
                      current_.elapsed >= ClosableAt(current_.kind);
  }
  return out;
}

// ---- The overlay ------------------------------------------------------------------------------

void DesktopAdverts::Awake() {
  BuildOverlay();
  DriverRegistry::SetDumpSection(kDumpSection, [this] { return Dump(); });
}

// The registered function holds this object's pointer, so it must be gone before the object is.
void DesktopAdverts::OnDestroy() { DriverRegistry::RemoveDumpSection(kDumpSection); }

void DesktopAdverts::BuildOverlay() {
  canvas_ = AddChild<engine::Canvas>("AdvertCanvas");
  canvas_->sortingOrder = kSortingOrder;
  banner_strip_ = ui_kit::AddImage(canvas_, "AdBanner", ui_kit::PillArt(pal::kCard, pal::kCardEdge), {1080, kBannerUnits},
                                   {}, true);
  ui_kit::LabelStyle small{.fontSize = 44, .color = pal::kInk};
  ui_kit::AddLabel(banner_strip_, "Text", LocalText("704", "Tindle Sort! Sort every stack"), small, {60, 0, 0});
  ui_kit::AddImage(banner_strip_, "Icon", ui_kit::StarArt(pal::kGold), {96, 96}, {-440, 0, 0});
  // Starts hidden, matching banner_; Update compares the two and switches on a difference.
  banner_strip_->SetActive(false);

  overlay_ = canvas_->AddChild<engine::Node>("AdOverlay");
  // The dim takes every tap meant for the game while an advert covers it.
  ui_kit::AddImage(overlay_, "AdDim", ui_kit::SkyArt(), {2400, 3200}, {}, true);
  engine::Image* card = ui_kit::AddImage(overlay_, "AdCard", ui_kit::CardArt(), {900, 1200}, {0, 40, 0}, true);
  ui_kit::LabelStyle tagStyle{.fontSize = 40, .color = pal::kInkSoft, .bold = false};
  tag_ = ui_kit::AddLabel(card, "AdTag", "", tagStyle, {0, 520, 0});
  ui_kit::LabelStyle titleStyle{.fontSize = 84, .color = pal::kInk};
  title_ = ui_kit::AddLabel(card, "AdTitle", "", titleStyle, {0, 380, 0});
  picture_ = ui_kit::AddImage(card, "AdPicture", ui_kit::ItemIconArt(0), {360, 360}, {0, 80, 0});
  ui_kit::LabelStyle bodyStyle{.fontSize = 52, .color = pal::kInk, .bold = false};
  body_ = ui_kit::AddLabel(card, "AdBody", "", bodyStyle, {0, -220, 0});
  ui_kit::LabelStyle countStyle{.fontSize = 56, .color = pal::kRibbonBottom};
  countdown_ = ui_kit::AddLabel(card, "AdCountdown", "", countStyle, {0, -420, 0});
  close_ = ui_kit::AddButton(overlay_, "btnCloseAd", ui_kit::CloseButtonArt(), {130, 130}, {390, 640, 0}, "");
  // Runs without lock_ held, as Close needs. Close checks again whether the advert may go.
  close_->onClick.AddListener([this] { Close(); }, this);
  overlay_->SetActive(false);
}

// A new advert: its card, under lock_.
void DesktopAdverts::ShowCard() {
  // In range because Start took the index modulo the size of kCards.
  const HouseCard& c = kCards[size_t(current_.card)];
  tag_->text = LocalText("700", "Advertisement");
  title_->text = LocalText(c.titleKey, c.titleFallback);
  body_->text = LocalText(c.bodyKey, c.bodyFallback);
  picture_->art = ui_kit::ItemIconArt(c.icon);
}

void DesktopAdverts::Refresh() {
  // Under lock_: the texts and the close button of the advert on screen.
  const double left = std::max(0.0, Duration(current_.kind) - current_.elapsed);
  // Rounded up, so 4.2 seconds left reads 5 and the count does not reach 0 before the time is
  // over.
  const std::string secs = std::to_string(int(std::ceil(left)));
  if (current_.kind == Kind::Rewarded)
    countdown_->text = left > 0 ? Format(LocalText("701", "Reward in {0}s"), secs) : LocalText("703", "Reward earned!");
  else
    countdown_->text = left > 0 ? Format(LocalText("705", "Closes in {0}s"), secs) : "";
  const bool closable = settings_.dismiss != DesktopAdvertSettings::Dismiss::Never &&
                        current_.elapsed >= ClosableAt(current_.kind);
  if (close_->ActiveSelf() != closable) close_->SetActive(closable);
}

void DesktopAdverts::Update() {
  // A unique_lock, because the paths that close the advert must release it before Close locks
  // again.
  std::unique_lock lock(lock_);
  if (banner_strip_->ActiveSelf() != banner_) banner_strip_->SetActive(banner_);
  if (banner_) {
    // Placed anew each frame, so the strip follows a change of canvas size. Its centre lies half
    // its height above the bottom edge: on a canvas 1920 high, y is -960 + 75 = -885.
    const engine::Vec2 canvas = engine::Engine::Get().CanvasSize();
    banner_strip_->size = {canvas.x, kBannerUnits};
    banner_strip_->SetLocalPosition({0, -canvas.y / 2 + kBannerUnits / 2, 0});
  }
  if (dirty_) {
    dirty_ = false;
    overlay_->SetActive(current_.kind != Kind::None);
    if (current_.kind != Kind::None) ShowCard();
  }
  if (current_.kind == Kind::None) return;
  // The advert has the keyboard while it shows, as it has the screen: the close keys close it
  // once it may be closed, and no key reaches the game under it.
  engine::InputState& input = engine::Engine::Get().Input();
  // Must be read before ConsumeKeys below, which runs even when no close key is down.
  const bool closeKey = input.GetKeyDown(engine::KeyEscape) || input.GetKeyDown(engine::KeyReturn) ||
                        input.GetKeyDown(engine::KeySpace) || pad_actions::Down(input, PadAction::Press) ||
                        pad_actions::Down(input, PadAction::Back);
  input.ConsumeKeys();
  // The button may still be active from the previous advert until Refresh runs; Close then
  // refuses, and this frame adds no time.
  if (closeKey && close_->ActiveSelf()) {
    lock.unlock();
    Close();
    return;
  }
  // Unscaled: the open-app advert stops the game's clock while it shows.
  current_.elapsed += engine::Time::unscaledDeltaTime();
  using D = DesktopAdvertSettings::Dismiss;
  const double duration = Duration(current_.kind);
  // Elapsed has reached the full duration, so a rewarded advert closed here reports 5.
  if (settings_.dismiss == D::End && current_.elapsed >= duration) {
    lock.unlock();
    Close();
    return;
  }
  // With the default times a rewarded advert goes at 5 seconds and reports 4. An interstitial goes
  // at the end of its countdown, and the open-app advert in the first Update that gets here.
  if (settings_.dismiss == D::Early && current_.elapsed >= ClosableAt(current_.kind)) {
    lock.unlock();
    Close();
    return;
  }
  Refresh();
}

DesktopAdverts* InstallDesktopAdverts(engine::Scene& scene, DesktopAdvertSettings settings) {
  auto* adverts = scene.AddRoot<DesktopAdverts>();
  // No Reply is set here; until the caller sets one, answers go directly through NativeBridge.
  adverts->SetSettings(settings);
  return adverts;
}
