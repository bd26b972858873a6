/*
 * Sets up a demo scene in which a daily reward popup pays gold into a counter. RegisterDemoScene
 * registers the popup and the scene; BuildDemo then assembles the camera, sound, HUD, panel
 * holders and menu. The HUD opens the popup shortly after it starts, and again from its button.
 * Claiming locks the popup's buttons, sends coins to the counter, shows a toast and closes after a
 * fixed wait. Popup and HUD hold no pointers to each other: the popup looks the HUD up by type and
 * the HUD asks the menu for the panel.
 */
#include "screens/demo_panel.h"

#include "board/board_art.h"
#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/display.h"
#include "engine/engine.h"
#include "engine/tween_shortcuts.h"
#include "engine/particles.h"
#include "framework/dialog_toast.h"
#include "framework/driver_registry.h"
#include "framework/game_sounds.h"
#include "framework/gm_button.h"
#include "framework/gm_menu.h"
#include "framework/localization_manager.h"
#include "framework/panel_registry.h"
#include "framework/s_fade_ui.h"
#include "framework/s_move_ui.h"
#include "framework/s_scale_ui.h"
#include "framework/sfeedbacks.h"
#include "framework/text_keys.h"
#include "framework/text_metrics.h"
#include "framework/toast.h"
#include "framework/ui_kit.h"
#include "store/ui_vfx_manager.h"

namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;
namespace pal = ui_kit::palette;

// Eight coins of 10 make the 80 gold that the first tile promises as "x80"; that text is written
// by hand, so the three must change together.
constexpr int kCoinsPerClaim = 8;
constexpr int kGoldPerCoin = 10;
constexpr int kStartGold = 1250;

// Texts of the table, or the English one when the table is not at hand.
std::string Text(const char* key, const std::string& fallback) {
  // The English fallback covers both a missing manager and an empty translation.
  if (LocalizationManager* lm = LocalizationManager::Instance()) {
    std::string t = lm->GetLocalizedValue(key);
    if (!t.empty()) return t;
  }
  return fallback;
}

// The screen behind the popup: the gold counter the coins fly to and the way to reopen.
class DemoHud : public engine::Behaviour {
 public:
  DemoHud() : Behaviour("DemoHud") {}

  int gold = kStartGold;
  // These pointers are filled in by BuildHud and BuildTopBar, and both must have run before Start
  // or AddGold uses them.
  engine::TextLabel* goldLabel = nullptr;
  engine::Node* goldIcon = nullptr;
  SFeedbacks* fbCoin = nullptr;  // sparkles on the counter when the coins land
  GM_Button* btnOpen = nullptr;

  void AddGold(int amount) {
    // The label is rewritten with the number, so gold should change through here for the counter
    // to stay right.
    gold += amount;
    goldLabel->text = std::to_string(gold);
  }

  void Start() override {
    btnOpen->onClick.AddListener([] { ShowPopup(); }, this);
    // The section finds the HUD again at each dump instead of holding `this`, and gives null when
    // there is none.
    DriverRegistry::SetDumpSection("demo", [] {
      DemoHud* hud = engine::Engine::Get().FindObjectOfType<DemoHud>();
      return hud ? nlohmann::json{{"gold", hud->gold}} : nlohmann::json();
    });
    StartCoroutine(Opening());
  }
  void OnDestroy() override { DriverRegistry::RemoveDumpSection("demo"); }

  static void ShowPopup() {
    // Does nothing without a menu. The Popup type has to match the one DemoPanel is registered
    // under.
    if (GM_Menu* menu = GM_Menu::Instance()) menu->DoShow<DemoPanel>(PanelType::Popup, ShowType::NotHide);
  }

 private:
  engine::Routine Opening() {
    co_await engine::Wait(0.3);
    ShowPopup();
  }
};

// Null when the scene has no HUD, so callers check before using it.
DemoHud* Hud() { return engine::Engine::Get().FindObjectOfType<DemoHud>(); }

// One reward tile: an inset with the day, the item's icon and the amount.
engine::Node* AddTile(engine::Node* parent, const std::string& name, Vec3 at, int day, engine::ArtRef icon,
                      const std::string& amount, bool highlighted) {
  // Day, icon and amount are children of the tile, placed around its centre, so they move with it
  // when the tile slides in.
  engine::Image* tile = ui_kit::AddImage(parent, name, ui_kit::InsetArt(), {240, 300}, at);
  if (highlighted) tile->color = Color::Hex(0xfff1c9);
  ui_kit::LabelStyle dayStyle{.fontSize = 38, .color = pal::kInkSoft};
  ui_kit::AddLabel(tile, "Day", FormatText(Text("302", "Day {0}"), {std::to_string(day)}), dayStyle, {0, 105, 0});
  ui_kit::AddImage(tile, "Icon", std::move(icon), {120, 120}, {0, 5, 0});
  ui_kit::LabelStyle amountStyle{.fontSize = 48, .color = pal::kInk, .outlineWidth = 0};
  ui_kit::AddLabel(tile, "Amount", amount, amountStyle, {0, -100, 0});
  return tile;
}

}  // namespace

DemoPanel::DemoPanel() : GM_Panel("DemoPanel") {
  onEnableFx = OnEnableFx::Scale;
  easeTypeOnEnable = engine::Ease::OutBack;
  easeTypeOnDisable = engine::Ease::InBack;
  mTimeDoFx = 0.32f;
  canFadeAll = false;  // the card stays opaque while it grows; only the dim fades
  // The main frame is also built at this position; keeping both on one value makes the animation
  // and the layout agree.
  originalMainFramePosition = {0, 30, 0};
  size = {engine::Engine::kReferenceWidth, engine::Engine::kReferenceHeight};

  auto* group = AddChild<engine::CanvasGroup>("Group");
  // The dim behind the card also takes the taps that would reach the screen below.
  auto* dim = group->AddChild<engine::CanvasGroup>("Dim");
  ui_kit::AddImage(dim, "Backdrop", ui_kit::BackdropArt(), {2400, 3200}, {}, true);
  // The dim has a fade of its own because the panel's scaling leaves opacity alone; OnCloseClick
  // has to start the way out by hand.
  fade = AddChild<SFadeUi>("DimIn");
  fade->mCanvas = dim;
  fade->mTimeFading = 0.25f;
  fade->callOnEnable = true;
  engine::Image* frame = ui_kit::AddImage(group, "MainFrame", ui_kit::CardArt(), {900, 1120}, originalMainFramePosition, true);

  engine::Image* ribbon = ui_kit::AddImage(frame, "Ribbon", ui_kit::RibbonArt(), {800, 190}, {0, 545, 0});
  ui_kit::LabelStyle titleStyle{.fontSize = 78, .color = Color::White(), .outlineWidth = 6, .outlineColor = Color::Hex(0xa8304e)};
  ui_kit::AddLabel(ribbon, "Title", Text("300", "Daily Reward"), titleStyle, {0, 22, 0});

  btnClose = ui_kit::AddButton(frame, "Close", ui_kit::CloseButtonArt(), {118, 118}, {392, 500, 0}, "");
  btnClose->onClick.AddListener([this] { OnCloseClick(); }, this);

  ui_kit::LabelStyle bodyStyle{.fontSize = 46, .color = pal::kInk, .bold = false};
  // The text is wrapped before the label is made, with the label's own font size, to 720 of the
  // card's 900, leaving 90 at each side.
  std::string body = text_metrics::WrapToWidth(Text("301", "Welcome back! Here is a little something for you."),
                                               bodyStyle.fontSize, false, 720);
  ui_kit::AddLabel(frame, "Body", body, bodyStyle, {0, 350, 0});

  engine::Node* tileGold = AddTile(frame, "TileGold", {-270, 60, 0}, 1, ui_kit::CoinArt(), "x80", true);
  engine::Node* tileKey = AddTile(frame, "TileKey", {0, 60, 0}, 2, ui_kit::KeyBoosterArt(), "x2", false);
  engine::Node* tileLife = AddTile(frame, "TileLife", {270, 60, 0}, 3, ui_kit::HeartArt(), "x1", false);
  // Finds the icon by the name AddTile gives it, so the two must be renamed together. The coins
  // start their flight from here.
  goldSource = tileGold->Find("Icon");

  btnClaim = ui_kit::AddButton(frame, "Claim", ui_kit::GreenButtonArt(), {470, 156}, {0, -290, 0}, Text("137", "Claim"), 70);
  btnClaim->multiScale = 0.92f;
  btnClaim->multiDuration = 0.12f;
  btnClaim->DisableText = Color::Hex(0xf2f2f2);
  btnClaim->onClick.AddListener([this] { Claim(); }, this);

  ui_kit::LabelStyle footStyle{.fontSize = 36, .color = pal::kInkSoft, .bold = false};
  ui_kit::AddLabel(frame, "Footer", Text("304", "Come back tomorrow for more"), footStyle, {0, -450, 0});

  // The tiles slide in one after another while the ribbon and the button pop.
  tiles = frame->AddChild<SMoveUi>("TilesIn");
  tiles->isCallOnEnable = true;
  tiles->parkBeforeTurn = true;
  constexpr engine::Ease kLand = engine::Ease::OutCubic;  // the frame overshoots; the tiles land softly
  // The tiles come in from the left, from below and from the right, matching their places in the
  // row. The list refers to the nodes made above, so it can only be filled after them.
  tiles->mElements = {
      {.mTarget = tileGold, .moveType = SMoveUi::MoveType::FromLeft, .mEase = kLand, .mDuration = 0.5f, .mTimeNext = 0.09f},
      {.mTarget = tileKey, .moveType = SMoveUi::MoveType::FromBottom, .mEase = kLand, .mDuration = 0.5f, .mTimeNext = 0.09f},
      {.mTarget = tileLife, .moveType = SMoveUi::MoveType::FromRight, .mEase = kLand, .mDuration = 0.5f}};
  pops = frame->AddChild<SScaleUi>("PopsIn");
  pops->isCallOnEnable = true;
  pops->mElements = {{.mTarget = ribbon, .mDuration = 0.45f, .mTimeNext = 0.25f},
                     {.mTarget = btnClaim, .mDuration = 0.45f}};
  AutoSetup();
}

void DemoPanel::OnEnable() {
  GM_Panel::OnEnable();
  // Claim leaves both buttons disabled, so every opening has to enable them again.
  btnClaim->SetButtonState(true);
  btnClose->SetButtonState(true);
  PlaySfx(SoundName::PopRw);
}

void DemoPanel::OnCloseClick() {
  // Started before the base class closes the panel, so that the dim fades while the card shrinks.
  fade->FadeOut();
  GM_Panel::OnCloseClick();
}

void DemoPanel::Claim() {
  // Both buttons are locked first: a second tap could pay twice, and closing by hand would collide
  // with the timed close below.
  btnClaim->SetButtonState(false);
  btnClose->SetButtonState(false);
  DemoHud* hud = Hud();
  UiVfxManager* vfx = UiVfxManager::Instance();
  // The flight needs both the counter and the effects manager. With a counter alone the full 80 is
  // added at once, and with no counter nothing is paid.
  if (hud && vfx) {
    // The coins land after this method has returned, so the count lives on the heap, shared by the
    // copies of the callback.
    auto arrived = std::make_shared<int>(0);
    vfx->AddVisualMove(goldSource->WorldPosition(), kCoinsPerClaim, hud->goldIcon, vfx->sprs[3], 1.f,
                       engine::OwnedCallback<void()>::Free([arrived] {
                         // Looked up again on landing, since the HUD may have gone while the coin
                         // was in the air.
                         DemoHud* h = Hud();
                         if (!h) return;
                         // Each landing adds 10, so eight of them take the counter from 1250 to
                         // 1330 in steps.
                         h->AddGold(kGoldPerCoin);
                         // The count is compared before it is raised, so the sparkle plays for the
                         // first coin and not for the other landings.
                         if ((*arrived)++ == 0) h->fbCoin->PlayFeedbacks();
                       }),
                       SoundName::Coin);
  } else if (hud) {
    hud->AddGold(kCoinsPerClaim * kGoldPerCoin);
  }
  if (DialogToast* toast = DialogToast::Ins()) toast->ShowToast(Text("303", "Gold collected!"));
  StartCoroutine(CloseAfterCoins());
}

engine::Routine DemoPanel::CloseAfterCoins() {
  // The close goes by time and does not count landings, so a longer flight or more coins may call
  // for a longer wait.
  co_await engine::Wait(1.35);
  OnCloseClick();
}

namespace {

DemoHud* BuildHud(engine::Node* canvas) {
  auto* hud = canvas->AddChild<DemoHud>();
  ui_kit::AddImage(hud, "Sky", ui_kit::SkyArt(), {2400, 3200});

  // A few stacks of blocks, as the board would show them, under the title.
  const int colours[4][4] = {{0, 1, 2, 0}, {1, 2, 0, 1}, {2, 0, 1, 2}, {3, 3, 3, -1}};
  constexpr float kUnit = 150;
  for (int t = 0; t < 4; ++t) {
    // Centres four stacks around 0, at x -315, -105, 105 and 315.
    float x = (t - 1.5f) * 210;
    float h = board_art::TubeHeight(4) * kUnit;
    auto* tube = ui_kit::AddImage(hud, "Stack" + std::to_string(t), board_art::TubeArt(),
                                  {board_art::kTubeWidth * kUnit, h}, {x, -120, 0});
    for (int s = 0; s < 4; ++s) {
      if (colours[t][s] < 0) continue;
      // Blocks are children of the stack, whose origin is its centre. The sum starts at the bottom
      // edge, -h / 2, adds the padding and goes up to the middle of slot s, half a slot for the
      // lowest.
      float y = -h / 2 + (board_art::kTubePadding + board_art::kSlotHeight * (s + 0.5f)) * kUnit;
      ui_kit::AddImage(tube, "Block", board_art::BallArt(colours[t][s]),
                       {board_art::kBallSize * kUnit, board_art::kBallSize * kUnit}, {0, y, 0});
    }
  }
  ui_kit::LabelStyle logo{.fontSize = 120, .color = Color::White(), .outlineWidth = 9, .outlineColor = Color::Hex(0x3a2160)};
  ui_kit::AddLabel(hud, "Logo", "Tindle Sort!", logo, {0, 520, 0});

  hud->btnOpen = ui_kit::AddButton(hud, "OpenReward", ui_kit::BlueButtonArt(), {520, 160}, {0, -640, 0},
                                   Text("305", "Open Reward"), 66);
  hud->btnOpen->multiScale = 0.92f;
  hud->btnOpen->multiDuration = 0.12f;
  return hud;
}

// The resource bar stays above popups, so the player sees the coins land in it.
void BuildTopBar(engine::Node* canvas, DemoHud* hud) {
  auto* bar = canvas->AddChild<engine::Node>("TopBar");
  engine::Image* pill = ui_kit::AddImage(bar, "GoldCounter", ui_kit::PillArt(Color{0.08f, 0.06f, 0.16f, 0.55f}, Color::White().WithAlpha(0.25f)),
                                         {330, 96}, {-300, 830, 0});
  hud->goldIcon = ui_kit::AddImage(pill, "GoldIcon", ui_kit::CoinArt(), {112, 112}, {-150, 2, 0});
  ui_kit::LabelStyle gold{.fontSize = 56, .color = Color::White(), .outlineWidth = 4, .outlineColor = Color{0, 0, 0, 0.4f}};
  // Shows the HUD's starting gold; from then on AddGold writes this label.
  hud->goldLabel = ui_kit::AddLabel(pill, "Gold", std::to_string(hud->gold), gold, {20, 0, 0});
  engine::Image* lives = ui_kit::AddImage(bar, "LivesCounter", ui_kit::PillArt(Color{0.08f, 0.06f, 0.16f, 0.55f}, Color::White().WithAlpha(0.25f)),
                                          {250, 96}, {300, 830, 0});
  ui_kit::AddImage(lives, "HeartIcon", ui_kit::HeartArt(), {104, 96}, {-110, 4, 0});
  // A fixed text: no count of lives stands behind it.
  ui_kit::AddLabel(lives, "Lives", "5", gold, {20, 0, 0});

  // The sparkle is placed at the icon's world position, so the icon must already be in its place
  // under the bar.
  hud->fbCoin = AddCoinSparkle(bar, hud->goldIcon->WorldPosition(), 7);
}

void BuildDemo(engine::Scene& s) {
  auto* cam = s.AddRoot<engine::Camera>("Main Camera");
  cam->backgroundColor = pal::kSkyBottom;
  // Added ahead of the HUD, whose button text is looked up while it is being built.
  s.AddRoot<LocalizationManager>();
  SpawnSoundManager(s, engine::Audio::Current());

  auto* canvas = s.AddRoot<engine::Canvas>("Canvas");
  // The order of the canvas's children is the drawing order: HUD, screens, popups, top bar, flying
  // icons, toasts. Moving one of these lines changes what covers what.
  DemoHud* hud = BuildHud(canvas);
  auto* screens = canvas->AddChild<engine::Node>("Screens");
  auto* popups = canvas->AddChild<engine::Node>("Popups");
  BuildTopBar(canvas, hud);

  // Icons fly above the popups, and toasts sit above everything.
  InstallFlyingIcons(canvas);

  auto* toasts = canvas->AddChild<DialogToast>();
  toasts->objToast = toasts->AddChild<Toast>();
  toasts->objToast->SetLocalPosition({0, -830, 0});

  auto* menu = s.AddRoot<GM_Menu>();
  // The menu gets the two holders made above, which keeps popups over screens and both under the
  // top bar.
  menu->screenHolder = screens;
  menu->popupHolder = popups;
}

}  // namespace

void RegisterDemoScene(engine::SceneManager& scenes) {
  // The HUD opens this panel by type through the menu, so its factory is registered along with the
  // scene.
  PanelRegistry::Register<DemoPanel>(PanelType::Popup, [] { return std::make_unique<DemoPanel>(); });
  scenes.Register("Demo", BuildDemo);
}
