/*
 * Builds the controls around the board (caption, move count, stage track, booster slots, lesson
 * panels) and turns presses into calls on the game manager. The constructor builds the nodes,
 * Start wires the buttons, and Update refits the caption and lets keyboard and pad press those
 * same buttons. A booster press goes through UseBooster, which runs the board operation and then
 * spends one, or offers an advert or the buy popup when the count is zero. Counts live in the
 * wallet and the slots only display them, so a change in the wallet must be followed by
 * ReloadItem.
 */
#include "screens/daily/daily_play.h"
#include "screens/game/screen_game.h"

#include "board/game_manager.h"
#include "data/economy/advert_reward.h"
#include "data/economy/booster_commands.h"
#include "data/kest_user_data.h"
#include "engine/engine.h"
#include "engine/event_system.h"
#include "engine/owned_callback.h"
#include "engine/tween_shortcuts.h"
#include "framework/banner_lift.h"
#include "framework/card_popup.h"
#include "framework/dialog_toast.h"
#include "framework/gm_button.h"
#include "framework/gm_menu.h"
#include "framework/localization_manager.h"
#include "framework/pad_actions.h"
#include "framework/panel_registry.h"
#include "framework/text_metrics.h"
#include "framework/text_keys.h"
#include "framework/ui_kit.h"
#include "online/ads_manager.h"
#include "online/my_app.h"
#include "screens/game/game_bars.h"
#include "screens/game/game_screen_art.h"
#include "screens/game/play_assist.h"
#include "screens/game/popup_give_up.h"
#include "store/ui_vfx_manager.h"
#include "store/popup_buy_item.h"

namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

// Measured from the last peek that was really spent; a press within this time of it is dropped by
// FuncHidden.
constexpr float kHiddenGuardSeconds = 0.5f;
constexpr float kStageFillSeconds = 0.35f;
constexpr float kTopButton = 150;
constexpr float kCaptionFont = 76;
// From centre to centre: the plates are 230 wide, so 60 stays free between neighbours.
constexpr float kSlotSpacing = 290;
constexpr float kBottomBarY = 180;  // above the window's bottom edge
// Indexed like objTuts. The first lesson lies over the booster bar, which PlayTutorial hides
// meanwhile; the booster lesson sits higher because its button must stay in reach.
constexpr float kLessonY[2] = {260, 430};

// Paired by index with the texts below. PlayTutorial uses its step number, 0 to 3, for both
// arrays, so they must keep the same length and order.
const char* const kFirstLessonKeys[4] = {"160", "161", "162", "163"};
const char* const kFirstLessonTexts[4] = {"Tap the stack to select the top block", "Tap an empty stack to move the block",
                                          "Stack SAME COLOR blocks", "Sort all blocks by color"};

void SetShown(engine::Node* n, bool shown) {
  if (n) n->SetActive(shown);
}

// Points into the store, which keeps ownership. It is null while no store exists, so a caller has
// to check before reading a count.
DataUser* Wallet() {
  Kest_UserData* store = Kest_UserData::Instance();
  return store ? &store->dataUser : nullptr;
}


// The names tell the advert manager which booster the video was asked for; whatever is neither
// Back nor Key falls to the Hidden name.
const char* AdvertPosition(BoosterItem booster) {
  switch (booster) {
    case BoosterItem::Back: return "AddItemBack";
    case BoosterItem::Key: return "AddItemKey";
    default: return "AddItemHidden";
  }
}

// The position counts from the anchor, not from the parent's middle: with anchor {0.5, 1} a y of
// -245 lies 245 below the top edge, and with {0.5, 0} a y of 180 lies 180 above the bottom.
engine::Node* Anchored(engine::Node* parent, const std::string& name, Vec2 anchor, Vec3 at) {
  auto* n = parent->AddChild<engine::Node>(name);
  n->anchor = anchor;
  n->SetLocalPosition(at);
  return n;
}

// The buy popup of a booster the player has none of.
void ShowBuyItemPopup(GM_Menu& menu, BoosterItem booster) {
  if (auto* popup = menu.DoShow<PopupBuyItem>(PanelType::Popup, ShowType::NotHide)) popup->InitData(int(booster));
}

}  // namespace

// ---- Booster slots -------------------------------------------------------------------------

void ItemHolderElement::SetState(bool isLocked, int32_t mNumItem) {
  // The flag outlives this call: InitializeItem leaves locked slots out of the row, and ShowSlot
  // refuses to bring them back after a lesson.
  locked = isLocked;
  SetShown(holder, !isLocked);
  if (isLocked) {
    SetShown(btnFunc, false);
    SetShown(iconAdd, false);
    return;
  }
  SetShown(btnFunc, true);
  ReloadItem(mNumItem);
}

// The count badge and the plus sit on the same corner of the button, so exactly one may show: a
// count of 1 brings the badge, 0 brings the plus.
void ItemHolderElement::ReloadItem(int32_t mNumItem) {
  if (txtNum) txtNum->text = std::to_string(mNumItem);
  SetShown(countBadge, mNumItem >= 1);
  SetShown(iconAdd, mNumItem < 1);
  // Child 0 is the AdTag that BuildBoosterBar puts on the plus. Another child added before it
  // would be switched in its place.
  if (iconAdd && iconAdd->ChildCount() > 0) iconAdd->GetChild(0)->SetActive(ScreenGame::IsAdsToBooster());
}

// ---- Building ------------------------------------------------------------------------------

ScreenGame::ScreenGame() : GM_Panel("ScreenGame") {
  onEnableFx = OnEnableFx::None;
  size = {engine::Engine::kReferenceWidth, engine::Engine::kReferenceHeight};
  BuildTopBar();
  BuildStageProgress();
  BuildBoosterBar();
  BuildLessons();
  // The booster bar and the lessons sit above the advert banner while one shows.
  auto* lift = AddChild<BannerLift>();
  // Needs objBottom and both objTuts already built, so the lift comes after the Build calls.
  lift->Lift(objBottom);
  for (engine::Node* lesson : objTuts) lift->Lift(lesson);
}

void ScreenGame::BuildTopBar() {
  // Replay at the top left, settings at the top right, the caption between: the camera fit
  // keeps the board under all of them (game_bars.h).
  btnReplay = ui_kit::AddButton(this, "btnReplay", game_art::ReplayButtonArt(), {kTopButton, kTopButton}, {110, -120, 0}, "");
  btnReplay->anchor = {0, 1};
  btnSetting = ui_kit::AddButton(this, "btnSetting", game_art::SettingsButtonArt(), {kTopButton, kTopButton}, {-110, -120, 0}, "");
  btnSetting->anchor = {1, 1};
  ui_kit::LabelStyle caption{.fontSize = kCaptionFont, .color = Color::White(), .outlineWidth = 6, .outlineColor = Color::Hex(0x2a1b4a)};
  txtLevel = ui_kit::AddLabel(this, "txtLevel", "Level 1", caption, {0, -120, 0});
  txtLevel->anchor = {0.5f, 1};
  ui_kit::LabelStyle moves{.fontSize = 40, .color = Color::Hex(0xe8defc), .outlineWidth = 4, .outlineColor = Color::Hex(0x2a1b4a)};
  txtMoves = ui_kit::AddLabel(this, "txtMoves", "", moves, {0, -192, 0});
  txtMoves->anchor = {0.5f, 1};
}

// Shrinks the caption until half of it fits between the middle and the nearest button on its line,
// less a small gap. It works from the buttons as they stand, so it follows a resized window and
// buttons that appear or vanish.
void ScreenGame::FitCaption() {
  constexpr float kGap = 16;
  // Half the caption may reach from the middle to the nearest button on either side.
  float room = size.x / 2;
  // Only direct children are looked at, which leaves out the booster buttons deep in their slots.
  // A hidden button takes no room.
  for (size_t i = 0; i < ChildCount(); ++i) {
    const engine::Node* n = GetChild(i);
    if (!n->ActiveSelf() || n == txtLevel || n == txtMoves || !dynamic_cast<const GM_Button*>(n)) continue;
    const engine::CanvasRect r = engine::RectOf(*n);
    const engine::CanvasRect caption = engine::RectOf(*txtLevel);
    // Y grows upwards: a button whose top edge is more than 75 below the caption's lower edge
    // belongs to another row.
    if (r.max.y < caption.min.y - kTopButton / 2) continue;  // not on the caption's line
    const float middle = caption.min.x;
    room = std::min(room, r.min.x > middle ? r.min.x - middle : middle - r.max.x);
  }
  // The floor of 1 keeps the font size above zero when a button reaches the middle.
  room = std::max(room - kGap, 1.f);
  // This runs on each frame, so the text is measured again only when the words or the room have
  // changed.
  if (txtLevel->text == captionText_ && room == captionRoom_) return;
  captionText_ = txtLevel->text;
  captionRoom_ = room;
  // Measured at the full font size rather than the current one, so a caption once shrunk can grow
  // back.
  const float wide = text_metrics::PreferredSize(txtLevel->text, kCaptionFont, txtLevel->bold).x;
  // With a room of 339 the caption may be 678 wide; one that measures 800 gets 76 * 678 / 800,
  // about 64.
  txtLevel->fontSize = wide > 2 * room ? kCaptionFont * 2 * room / wide : kCaptionFont;
}

void ScreenGame::ShowMoves(int32_t moves) {
  txtMoves->text = FormatText(LocalText("900", "Moves {0}"), {std::to_string(moves)});
}

void ScreenGame::BuildStageProgress() {
  holderVisualStages = Anchored(this, "holderVisualStages", {0.5f, 1}, {0, -245, 0});
  engine::Image* track = ui_kit::AddImage(holderVisualStages, "Track", game_art::StageTrackArt(), {440, 34});
  fillProgressStage = ui_kit::AddImage(track, "Fill", game_art::StageFillArt(), {424, 22});
  fillProgressStage->fillMethod = engine::FillMethod::Horizontal;
  fillProgressStage->fillAmount = 0;
  // The two ends and the middle of the 440 wide track.
  const float xs[3] = {-220, 0, 220};
  for (int i = 0; i < 3; ++i) {
    // The first marker is drawn as reached from the start; the other two begin grey and are
    // covered by the lit nodes below.
    ui_kit::AddImage(holderVisualStages, "Stage" + std::to_string(i + 1) + "Off", game_art::StageNodeArt(i == 0), {62, 62},
                     {xs[i], 0, 0});
    ui_kit::LabelStyle n{.fontSize = 34, .color = Color::White(), .outlineWidth = 3, .outlineColor = Color{0, 0, 0, 0.35f}};
    ui_kit::AddLabel(holderVisualStages, "Stage" + std::to_string(i + 1) + "Number", std::to_string(i + 1), n, {xs[i], 2, 0});
  }
  // The reached markers light up over the grey ones.
  nodeStage2 = ui_kit::AddImage(holderVisualStages, "nodeStage2", game_art::StageNodeArt(true), {62, 62}, {xs[1], 0, 0});
  nodeStage3 = ui_kit::AddImage(holderVisualStages, "nodeStage3", game_art::StageNodeArt(true), {62, 62}, {xs[2], 0, 0});
  // The lit marker hides the number under it, so it carries its own copy.
  for (engine::Node* node : {nodeStage2, nodeStage3}) {
    ui_kit::LabelStyle n{.fontSize = 34, .color = Color::White(), .outlineWidth = 3, .outlineColor = Color{0, 0, 0, 0.35f}};
    ui_kit::AddLabel(node, "Number", node == nodeStage2 ? "2" : "3", n, {0, 2, 0});
    node->SetActive(false);
  }
  // Stays hidden until InitMultiStage is called.
  holderVisualStages->SetActive(false);
}

void ScreenGame::BuildBoosterBar() {
  objBottom = Anchored(this, "objBottom", {0.5f, 0}, {0, kBottomBarY, 0});
  // Each row holds the address of a button member, so the loop below fills btnBack, btnKey and
  // btnHidden while it builds their slots.
  const struct {
    BoosterItem item;
    const char* name;
    GM_Button** button;
  } kSlots[] = {{BoosterItem::Back, "btnBack", &btnBack},
                {BoosterItem::Key, "btnKey", &btnKey},
                {BoosterItem::Hidden, "btnHidden", &btnHidden}};
  // Gives -290, 0 and 290. InitializeItem places the slots anew once it knows which ones the level
  // shows.
  float x = -kSlotSpacing;
  for (const auto& s : kSlots) {
    engine::Node* holder = Anchored(objBottom, std::string("Slot") + s.name, {0.5f, 0.5f}, {x, 0, 0});
    x += kSlotSpacing;
    ItemHolderElement slot;
    slot.ropeItem = s.item;
    slot.holder = holder;
    slot.btnFunc = ui_kit::AddButton(holder, s.name, ui_kit::ItemIconArt(int(s.item)), {190, 190}, {}, "");
    // Added after the button but moved to the front of the child list, so it is drawn behind the
    // button instead of over it.
    ui_kit::AddImage(holder, "Plate", game_art::SlotArt(), {230, 230})->SetAsFirstSibling();
    slot.countBadge = ui_kit::AddImage(slot.btnFunc, "Count", game_art::CountBadgeArt(), {78, 78}, {70, 70, 0});
    ui_kit::LabelStyle count{.fontSize = 42, .color = Color::White(), .outlineWidth = 3, .outlineColor = Color{0, 0, 0, 0.3f}};
    slot.txtNum = ui_kit::AddLabel(slot.countBadge, "txtNum", "0", count, {0, 2, 0});
    slot.iconAdd = ui_kit::AddImage(slot.btnFunc, "iconAdd", game_art::AddBadgeArt(), {78, 78}, {70, 70, 0});
    ui_kit::AddImage(slot.iconAdd, "AdTag", game_art::AdBadgeArt(), {58, 40}, {-6, -58, 0});
    slot.iconAdd->SetActive(false);
    *s.button = slot.btnFunc;
    // Slot hands out pointers into this list, so it must not grow while one of them is held.
    items.push_back(slot);
  }
}

// The hand becomes a child of the slot, beside the button, so it moves when InitializeItem shifts
// the slot and disappears when the slot is hidden.
engine::Node* ScreenGame::AddHand(const std::string& name, GM_Button* target) {
  engine::Node* slot = target->Parent();
  auto* hand = ui_kit::AddImage(slot, name, game_art::HandArt(), {150, 150}, {40, -95, 0});
  // The hand overlaps the button it points at; taps have to pass through it.
  hand->raycastTarget = false;
  hand->SetActive(false);
  // The hand taps towards the button, again and again.
  engine::DOLocalMove(hand, {30, -60, 0}, 0.45f).SetLoops(-1, engine::LoopType::Yoyo).SetEase(engine::Ease::InOutSine);
  return hand;
}

void ScreenGame::BuildLessons() {
  for (int i = 0; i < 2; ++i) {
    engine::Node* holder = Anchored(this, i == 0 ? "objTutFirst" : "objTutBooster", {0.5f, 0}, {0, kLessonY[i], 0});
    // The panel must not swallow taps meant for what lies beneath it.
    ui_kit::AddImage(holder, "Panel", game_art::LessonPanelArt(), {920, 170})->raycastTarget = false;
    ui_kit::LabelStyle text{.fontSize = 46, .color = ui_kit::palette::kInk};
    ui_kit::AddLabel(holder, "Text", "", text);
    holder->SetActive(false);
    objTuts[size_t(i)] = holder;
  }
  // Uses buttons made by BuildBoosterBar, which therefore has to run first.
  objHandTutLocker = AddHand("objHandTutLocker", btnKey);
  objHandTutHidden = AddHand("objHandTutHidden", btnHidden);
}

// The registry receives a factory; no screen is built by this call.
void RegisterGameScreen() {
  PanelRegistry::Register<ScreenGame>(PanelType::Screen, [] { return std::make_unique<ScreenGame>(); });
}

// ---- Life ----------------------------------------------------------------------------------

void ScreenGame::Start() {
  GM_Panel::Start();
  btnBack->onClick.AddListener([this] { FuncBack(); }, this);
  btnKey->onClick.AddListener([this] { FuncKey(); }, this);
  btnHidden->onClick.AddListener([this] { FuncHidden(); }, this);
  btnSetting->onClick.AddListener([this] { FuncOpenSetting(); }, this);
  btnReplay->onClick.AddListener([this] { FuncReplay(); }, this);
  SetLevelLang();
  // This event is static and outlives the screen. The `this` given as second argument is the tag
  // by which OnDestroy removes the listener; without that, a later language change would call into
  // a destroyed screen.
  LocalizationManager::onLanguageChange.AddListener([this] { SetLevelLang(); }, this);
}

void ScreenGame::OnDestroy() { LocalizationManager::onLanguageChange.RemoveListeners(this); }

void ScreenGame::Update() {
  // The screen spans the whole canvas, so its corners are the window's in any shape.
  size = engine::Engine::Get().CanvasSize();
  // Comes after the size is set, because the room starts from half the screen's width.
  FitCaption();
  KeepNoticesAboveLessons(*this);
  // The booster keys press the same buttons, while nothing covers them. They keep clear of
  // the letters and digits, which are the stacks' keys.
  engine::InputState& input = engine::Engine::Get().Input();
  // Leaves before keyboard and pad alike, while the layout work above still goes on.
  if (PlayAssist::BoardHeld()) return;
  const struct {
    int key;
    GM_Button* button;
  } kKeys[] = {{engine::KeyF1, btnBack},        {engine::KeyCtrl | 'z', btnBack}, {engine::KeyBackspace, btnBack},
               {engine::KeyF2, btnKey},         {engine::KeyF3, btnHidden}};
  for (const auto& k : kKeys) {
    // A button hidden by a lesson or a locked slot cannot be reached by its key either.
    if (!input.GetKeyDown(k.key) || !k.button->ActiveInHierarchy() || !k.button->Interacable) continue;
    // Asked again for each key, since an earlier key in the same frame may just have opened the
    // buy popup.
    GM_Menu* menu = GM_Menu::Instance();
    if (menu && menu->TopPopup()) return;  // a popup covers the bar
    // Runs the listeners added in Start, so a key goes through the same counting and spending as a
    // tap.
    k.button->onClick.Invoke();
  }
  // A pad's buttons for the boosters, by the same rules.
  const struct {
    PadAction action;
    GM_Button* button;
  } kPad[] = {{PadAction::Undo, btnBack}, {PadAction::KeyBooster, btnKey}, {PadAction::PeekBooster, btnHidden}};
  for (const auto& p : kPad) {
    if (!pad_actions::Down(input, p.action) || !p.button->ActiveInHierarchy() || !p.button->Interacable) continue;
    GM_Menu* menu = GM_Menu::Instance();
    if (menu && menu->TopPopup()) return;
    p.button->onClick.Invoke();
  }
}

void ScreenGame::OnBackKey(bool) {
  // The settings, as their button opens them: the way home is there, behind its question.
  // The first level hides the buttons while its lesson runs, and the key with them; a
  // solution playing holds them.
  if (!btnSetting->ActiveInHierarchy() || PlayAssist::BoardHeld()) return;
  OpenSettings();
}

void ScreenGame::SetLevelLang() {
  LocalizationManager* lm = LocalizationManager::Instance();
  if (!lm) return;
  // The level counts from 0: mLevel 11 reads "Level 12". Without a game manager the caption falls
  // back to level 1. A daily board brings its own caption instead.
  const int32_t level = gameManager ? gameManager->mLevel : 0;
  txtLevel->text = DailyPlay::Playing() ? DailyPlay::Caption()
                                        : FormatText(LocalText("100", "Level {0}"), {std::to_string(level + 1)});
}

// ---- Booster bar ---------------------------------------------------------------------------

ItemHolderElement* ScreenGame::Slot(BoosterItem item) {
  for (auto& s : items)
    if (s.ropeItem == item) return &s;
  return nullptr;
}

// Read from the wallet each time, never from the label. No wallet counts as 0, which sends
// UseBooster to its offer.
int32_t ScreenGame::Count(BoosterItem booster) {
  DataUser* wallet = Wallet();
  if (!wallet) return 0;
  switch (booster) {
    case BoosterItem::Back: return wallet->mNumBoosterBack;
    case BoosterItem::Key: return wallet->mNumBoosterKey;
    case BoosterItem::Hidden: return wallet->mNumBoosterHidden;
    default: return 0;
  }
}

void ScreenGame::InitializeItem(const std::vector<ItemHolderState>& states) {
  // A booster missing from the list keeps the state it had.
  for (const ItemHolderState& s : states)
    if (ItemHolderElement* slot = Slot(s.item)) slot->SetState(s.isLocked, s.mNum);
  // The slots this level shows sit side by side in the middle of the bar.
  std::vector<engine::Node*> shown;
  for (auto& slot : items)
    if (!slot.locked) shown.push_back(slot.holder);
  // Centres the row: three slots start at -290, two at -145, one at 0. With none shown the loop
  // below does not run and the value goes unused.
  float x = -kSlotSpacing * float(shown.size() - 1) / 2;
  for (engine::Node* h : shown) {
    h->SetLocalPosition({x, 0, 0});
    x += kSlotSpacing;
  }
}

void ScreenGame::ReloadItem(BoosterItem item) {
  if (ItemHolderElement* slot = Slot(item)) slot->ReloadItem(Count(item));
}

// Setting 1 offers an advert when a booster has run out; other values lead to the buy popup.
bool ScreenGame::IsAdsToBooster() { return MyApp::GetConfigAdsMechanic() == 1; }

// The operation is a GameManager method that answers whether it changed the board. The board acts
// first and the wallet pays after, so a refused press costs nothing.
void ScreenGame::UseBooster(BoosterItem booster, bool (GameManager::*operation)()) {
  if (Count(booster) < 1) {
    if (IsAdsToBooster()) {
      OnClickAds2(booster);
    } else if (GM_Menu* menu = GM_Menu::Instance()) {
      ShowBuyItemPopup(*menu, booster);
    }
    return;
  }
  if (!gameManager || !(gameManager->*operation)()) return;  // nothing to undo or open: nothing is spent
  economy::Execute(economy::SpendBooster{booster}, Kest_UserData::Instance());
  // Has to follow the spending, as it shows the count now in the wallet.
  ReloadItem(booster);
}

void ScreenGame::FuncBack() { UseBooster(BoosterItem::Back, &GameManager::UndoLastMove); }

void ScreenGame::FuncKey() {
  // The lesson ends with the press itself, whether or not a lock is opened after it.
  if (gameManager && gameManager->_IsTutorial) EndTutorial(TutorialType::IntroKey);
  UseBooster(BoosterItem::Key, &GameManager::FindLockerAndOpen);
}

void ScreenGame::FuncHidden() {
  const double now = engine::Engine::Get().TimeNow().time;
  if (now - lastTimeUsingHidden < kHiddenGuardSeconds) return;
  // Done before the booster runs, so forceBooster is already cleared when OpenHidden is called.
  EndTutorial(TutorialType::IntroHidden);
  const bool had = Count(BoosterItem::Hidden) >= 1;
  // UseBooster returns nothing, so a drop in the count is the sign that a peek was spent. A press
  // that only led to an offer, or that the board refused, does not start the guard.
  const int32_t before = Count(BoosterItem::Hidden);
  UseBooster(BoosterItem::Hidden, &GameManager::OpenHidden);
  if (had && Count(BoosterItem::Hidden) < before) lastTimeUsingHidden = now;
}

void ScreenGame::FuncOpenSetting() { OpenSettings(); }

void ScreenGame::OpenSettings() {
  if (GM_Menu* menu = GM_Menu::Instance()) menu->DoShowByName(PanelType::Popup, "PopupSettings", ShowType::NotHide);
}

// Nothing restarts here; the press only opens PopupGiveUp.
void ScreenGame::FuncReplay() {
  if (GM_Menu* menu = GM_Menu::Instance())
    if (auto* popup = menu->DoShow<PopupGiveUp>(PanelType::Popup, ShowType::NotHide)) popup->InitData(true);
}

// ---- Adverts for boosters ------------------------------------------------------------------

void ScreenGame::OnClickAds2(BoosterItem booster) {
  // The advert's callback brings a state but no booster, so the choice is kept here until
  // CallbackAds reads it.
  boosterItem = booster;
  AdsManager* ads = AdsManager::Instance();
  if (ads && ads->ShowReward({this, &ScreenGame::CallbackAds}, -1, 0, AdvertPosition(booster))) return;
  if (DialogToast* toast = DialogToast::Ins()) toast->ShowToast(LocalText("145", "No video is ready right now."));
}

// Only a completed video grants boosters. One broken off gets a hint, and other states pass
// without effect.
void ScreenGame::CallbackAds(int state, int) {
  if (state == AdsManager::ADS_S_NOT_COM_C) {
    if (DialogToast* toast = DialogToast::Ins()) toast->ShowToast(LocalText("146", "Watch the whole video to get your reward."));
  } else if (state == AdsManager::ADS_S_COM_C) {
    CallbackRw(boosterItem);
  }
}

void ScreenGame::CallbackRw(BoosterItem booster) {
  const economy::Outcome given = economy::Execute(
      economy::GrantAdvertReward{.reward = economy::AdvertReward::Boosters, .booster = booster,
                                 .boosters = MyApp::GetConfigNumBooster()},
      Kest_UserData::Instance());
  // When nothing was granted there is nothing to fly; the slot is just redrawn from the wallet.
  if (!given) {
    ReloadItem(booster);
    return;
  }
  const int32_t amount = given.amount;
  ItemHolderElement* slot = Slot(booster);
  UiVfxManager* vfx = UiVfxManager::Instance();
  if (!vfx || !slot) {
    ReloadItem(booster);
    return;
  }
  // Shared by all copies of the callback, so the slot is reloaded once however often the callback
  // runs.
  auto done = std::make_shared<bool>(false);
  // The wallet already holds the boosters; the flight only delays the new number on the badge. The
  // sprite is picked by the booster's enum value, so sprs must follow the enum's order.
  vfx->AddVisualMove(WorldPosition(), amount, slot->btnFunc, vfx->sprs[size_t(booster)], 1.f,
                     {this,
                      [booster, done](ScreenGame& self) {
                        if (*done) return;
                        *done = true;
                        self.ReloadItem(booster);
                      }},
                     SoundName::ItemFlyBack);
}

// ---- Stages and lessons --------------------------------------------------------------------

void ScreenGame::InitMultiStage(int32_t mStageCur) {
  // Stages run from 0 to 2; the check also guards the index into fillStages below.
  if (mStageCur < 0 || mStageCur > 2) return;
  holderVisualStages->SetActive(true);
  // The first board again (the best solution played from the start) lights no later stage.
  if (mStageCur == 0) {
    nodeStage2->SetActive(false);
    nodeStage3->SetActive(false);
  }
  // A fill still running from an earlier call would pull the bar against the new one.
  engine::DOKill(fillProgressStage);
  // The marker lights only when the bar has reached it, 0.35 s later.
  engine::DOFillAmount(fillProgressStage, fillStages[size_t(mStageCur)], kStageFillSeconds).OnComplete(
      engine::OwnedCallback<void()>(this, [mStageCur](ScreenGame& self) {
        if (mStageCur == 1) self.nodeStage2->SetActive(true);
        if (mStageCur == 2) self.nodeStage3->SetActive(true);
      }));
}

// The label is found by the name "Text" given in BuildLessons. Wrapping at 840 leaves 40 free on
// each side of the 920 wide panel.
void ScreenGame::ShowOverlay(int index, const std::string& text) {
  engine::Node* overlay = objTuts[size_t(index)];
  overlay->SetActive(true);
  if (auto* label = dynamic_cast<engine::TextLabel*>(overlay->Find("Text")))
    label->text = text_metrics::WrapToWidth(text, label->fontSize, label->bold, 840);
}

void ScreenGame::PlayTutorial(TutorialType type, int32_t idText) {
  switch (type) {
    case TutorialType::First:
      // The text arrays hold four entries; a step outside them leaves the screen unchanged.
      if (idText < 0 || idText > 3) return;
      ShowOverlay(0, LocalText(kFirstLessonKeys[idText], kFirstLessonTexts[idText]));
      SetShown(objBottom, false);
      break;
    case TutorialType::IntroKey:
      // Step 0 only clears Back and Key away. A later step brings Key back with its text and its
      // hand.
      if (idText == 0) {
        ShowSlot(BoosterItem::Back, false);
        ShowSlot(BoosterItem::Key, false);
        break;
      }
      ShowSlot(BoosterItem::Key, true);
      ShowOverlay(1, LocalText("164", "Use KEY booster to unlock extra empty space"));
      SetShown(objHandTutLocker, true);
      break;
    case TutorialType::IntroHidden:
      // With the other two gone, Hidden is the one booster left to press.
      ShowSlot(BoosterItem::Key, false);
      ShowSlot(BoosterItem::Back, false);
      ShowOverlay(1, LocalText("165", "Use COLOR PEEK booster to reveal top hidden block in each stack"));
      SetShown(objHandTutHidden, true);
      break;
    default: break;
  }
}

void ScreenGame::EndTutorial(TutorialType type) {
  switch (type) {
    case TutorialType::First:
      SetShown(objTuts[0], false);
      // Undoes the hiding done by PlayTutorial, so the booster bar returns once the first lesson
      // is over.
      SetShown(objBottom, true);
      break;
    case TutorialType::IntroKey:
      SetShown(objTuts[1], false);
      SetShown(objHandTutLocker, false);
      break;
    case TutorialType::IntroHidden:
      if (gameManager) gameManager->forceBooster = false;
      // Back as their slots say: a slot this level hides stays hidden.
      ShowSlot(BoosterItem::Key, true);
      ShowSlot(BoosterItem::Back, true);
      SetShown(objTuts[1], false);
      SetShown(objHandTutHidden, false);
      break;
    default: break;
  }
}

// Lets a lesson hide and restore a slot without touching its locked flag or its count.
void ScreenGame::ShowSlot(BoosterItem item, bool shown) {
  ItemHolderElement* slot = Slot(item);
  if (!slot) return;
  // A slot this level hides stays hidden; the plate goes with its button.
  const bool on = shown && !slot->locked;
  SetShown(slot->btnFunc, on);
  SetShown(slot->holder, on);
}

// Returns 0 for the first lesson, 1 for a booster lesson and -1 for none; if both were active, the
// first would win.
int32_t ScreenGame::ShownLesson() const {
  for (int i = 0; i < 2; ++i)
    if (objTuts[size_t(i)]->ActiveSelf()) return i;
  return -1;
}

// Gives the text as ShowOverlay wrapped it for the panel, not the string as it came from the
// language table. Empty when no lesson shows.
std::string ScreenGame::LessonText() const {
  const int32_t i = ShownLesson();
  if (i < 0) return "";
  auto* label = dynamic_cast<engine::TextLabel*>(objTuts[size_t(i)]->Find("Text"));
  return label ? label->text : "";
}
