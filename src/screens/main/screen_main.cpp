/*
 * Builds the main screen and moves its strip of level markers. A small fixed set of markers is
 * reused: UiScrollLevel::Initialize assigns levels for a shift, ArrangeMarkers places markers and
 * dots for them, and the holder's height brings the right marker to the foot. Start picks either
 * Settle or Advance to slide the holder, and advancing_ keeps FollowDrag from starting a drag
 * meanwhile. Dragging then goes through ShowLevelsBack, which lays the strip out anew for each
 * step. Starting a level is left to MainMenuController, except for the development jump in
 * PlayTest.
 */
#include "screens/main/screen_main.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "data/kest_user_data.h"
#include "engine/engine.h"
#include "engine/event_system.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/tween_shortcuts.h"
#include "framework/banner_lift.h"
#include "framework/card_popup.h"
#include "framework/gm_button.h"
#include "framework/popup_key_focus.h"
#include "framework/panel_registry.h"
#include "framework/text_keys.h"
#include "framework/ui_input_field.h"
#include "framework/ui_kit.h"
#include "hub/world_messenger.h"
#include "online/loading_manager.h"
#include "screens/main/home_art.h"
#include "screens/main/main_menu_controller.h"
#include "screens/main/ui_level_element.h"
#include "screens/main/ui_scroll_level.h"

namespace {

using engine::Color;
// Six markers stand at -200, 100, 400, 700, 1000 and 1300. The win advance lowers the holder to
// -600 at most, which leaves the last one at 700, still above the window's top edge at 570.
constexpr int kMarkers = 6;
constexpr float kStripY = 100;          // the strip window's centre on the reference screen
constexpr float kStripHeight = 1140;  // from the play button up to below the resource bar
constexpr float kFirstMarkerY = -200;   // marker 0 in the strip
constexpr float kMarkerSide = 120;      // markers alternate left and right of the middle
constexpr int kDotsPerGap = 2;
constexpr float kPlayY = -560;

// Puts the right marker at the same height for either parity: at an even level marker 0 stands at
// -200 with the holder at 0, at an odd level marker 1 stands at 100 - 300 = -200.
float HolderY(bool odd) { return odd ? -ScreenMain::kAdvance : 0.f; }

}  // namespace

ScreenMain::ScreenMain() : GM_Panel("ScreenMain") {
  size = {engine::Engine::kReferenceWidth, engine::Engine::kReferenceHeight};
  auto* group = AddChild<engine::CanvasGroup>("Group");
  ui_kit::AddImage(group, "Sky", ui_kit::SkyArt(), {4000, 3200});

  // The strip of level markers, seen through a window between the bars.
  auto* window = stripWindow_ = group->AddChild<engine::ClipRect>("StripWindow");
  window->size = {4000, kStripHeight};
  window->SetLocalPosition({0, kStripY, 0});
  uiScrollLevel = window->AddChild<UiScrollLevel>("contentHolder");
  // Both names point to one node, so moving contentHolder carries all markers and dots along.
  contentHolder = uiScrollLevel;
  // Two dots for each marker, 12 in all. ArrangeMarkers indexes this list by gap, so its size must
  // follow the number of markers.
  for (int i = 0; i < kMarkers * kDotsPerGap; ++i)
    pathDots_.push_back(ui_kit::AddImage(uiScrollLevel, "Dot" + std::to_string(i), home_art::PathDotArt(), {26, 26}));
  for (int i = 0; i < kMarkers; ++i)
    uiScrollLevel->elements.push_back(
        BuildLevelElement(uiScrollLevel, "Level" + std::to_string(i), {0, kFirstMarkerY + float(i) * kAdvance, 0}));

  // Kept as fields because ShownPlayArt later compares the button's picture with these same
  // references.
  sprHardLevel = home_art::PlayHardArt();
  sprSpecialLevel = home_art::PlaySpecialArt();
  btnPlay = ui_kit::AddButton(group, "btnPlay", home_art::PlayNormalArt(), {620, 190}, {0, kPlayY, 0}, "");
  btnPlay->multiScale = 0.93f;
  ui_kit::LabelStyle caption{.fontSize = 84, .color = Color::White(), .outlineWidth = 7, .outlineColor = Color{0, 0, 0, 0.3f}};
  textLv = ui_kit::AddLabel(btnPlay, "textLv", "", caption, {0, 8, 0});

  btnWinstreak = ui_kit::AddButton(group, "btnWinstreak", home_art::StreakArt(), {104, 120}, {-420, kPlayY, 0}, "");
  ui_kit::LabelStyle streak{.fontSize = 44, .color = Color::White(), .outlineWidth = 4, .outlineColor = Color::Hex(0xb8321a)};
  txtWinstreak = ui_kit::AddLabel(btnWinstreak, "Count", "0", streak, {0, -14, 0});
  // The play button and the streak keep clear of the tab bar when the advert banner lifts it.
  auto* lift = group->AddChild<BannerLift>();
  lift->Lift(btnPlay);
  lift->Lift(btnWinstreak);

  // Development builds only: jump to a level, or make the next start a new day.
  devTools = group->AddChild<engine::Node>("DevTools");
  devTools->SetLocalPosition({0, 700, 0});
  inputField = BuildInputField(devTools, "inputField", {240, 90}, {-300, 0, 0}, UiInputField::ContentType::IntegerNumber,
                               LocalText("502", "Level"), 46);
  inputField->characterLimit = 3;
  btnPlayTest = ui_kit::AddButton(devTools, "btnPlayTest", ui_kit::BlueButtonArt(), {240, 90}, {-30, 0, 0},
                                  LocalText("503", "Play Test"), 40);
  btnNextLogin = ui_kit::AddButton(devTools, "btnNextLogin", ui_kit::BlueButtonArt(), {240, 90}, {240, 0, 0},
                                   LocalText("504", "Next Day"), 40);
  // Hidden until Start finds a development build.
  devTools->SetActive(false);
  AutoSetup();
}

bool ScreenMain::DevelopmentBuild() {
  WorldMessenger* hub = WorldMessenger::Instance();
  return hub && hub->developmentBuild;
}

// Hard is asked first, so a level that is both hard and special counts as hard, the same
// precedence the markers use. Kinds such as ice or stack keep the normal button.
const char* ScreenMain::PlayArtKind(int levelIndex) {
  WorldMessenger* hub = WorldMessenger::Instance();
  if (!hub) return "normal";
  if (hub->IsLevelHard(levelIndex)) return "hard";
  if (hub->GetLevelKind(levelIndex) == WorldMessenger::CFG_LEVEL_SPECIAL) return "special";
  return "normal";
}

const char* ScreenMain::ShownPlayArt() const {
  const engine::ArtRef& art = btnPlay->buttonImage->art;
  if (art == sprHardLevel) return "hard";
  if (art == sprSpecialLevel) return "special";
  return "normal";
}

void ScreenMain::Start() {
  GM_Panel::Start();
  btnPlay->onClick.AddListener([this] { PlayGame(); }, this);
  if (WorldMessenger* hub = WorldMessenger::Instance()) hub->mPlayBtn = btnPlay;
  btnWinstreak->onClick.AddListener([] {}, this);

  Kest_UserData* store = Kest_UserData::Instance();
  // mLevel is a zero-based index: 4 gives the caption "LEVEL 5". Without a store the screen shows
  // level 1.
  const int level = store ? store->dataUser.mLevel : 0;
  txtWinstreak->text = std::to_string(store ? store->dataUser.winStreak : 0);
  // The level comes from the save; in 64 bits its number never wraps whatever it holds.
  const std::string number = std::to_string(int64_t(level) + 1);
  textLv->text = FormatText(LocalText(text_keys::kLevelNCaps, "LEVEL {0}"), {number});
  const std::string kind = PlayArtKind(level);
  // The constructor already gave the button its normal art, so that case needs no branch.
  if (kind == "hard") btnPlay->buttonImage->art = sprHardLevel;
  else if (kind == "special") btnPlay->buttonImage->art = sprSpecialLevel;

  // Comparing with 0 instead of 1 also holds for a negative value from the save, as -3 % 2 is -1.
  const bool odd = level % 2 != 0;
  // The flag is static, so it carries the win over from the play scene. It is cleared at once, and
  // the next visit without a win just settles.
  if (_IsCurrentWinned) {
    uiScrollLevel->Initialize(odd ? -1 : 0);
    _IsCurrentWinned = false;
    ArrangeMarkers();
    StartCoroutine(Advance(odd));
  } else {
    uiScrollLevel->Initialize(0);
    // ArrangeMarkers reads each marker's level and active state, so it has to follow Initialize.
    ArrangeMarkers();
    StartCoroutine(Settle(odd));
  }

  if (DevelopmentBuild()) {
    devTools->SetActive(true);
    btnPlayTest->onClick.AddListener([this] { PlayTest(); }, this);
    btnNextLogin->onClick.AddListener([this] { NextLogin(); }, this);
  }
}

// Dragging works in every build; what follows the build check is the space key for development.
void ScreenMain::Update() {
  FollowDrag();
  if (!DevelopmentBuild()) return;
  // While the level field is being typed in, space must not move the strip.
  if (inputField && inputField->IsFocused()) return;
  // Space presses the button the keyboard is on; only without one does it slide the strip.
  const PopupKeyFocus* keys = PopupKeyFocus::Live();
  if (keys && keys->Focused()) return;
  if (engine::Engine::Get().Input().GetKeyDown(engine::KeySpace))
    engine::DOLocalMoveY(contentHolder, contentHolder->LocalPosition().y - kAdvance, 0.35f).SetEase(engine::Ease::OutBack);
}

// Turns the distance from the press point into whole levels. Counting from the press, not from the
// last frame, keeps rounding errors from adding up during a long drag.
void ScreenMain::FollowDrag() {
  const engine::InputState& input = engine::Engine::Get().Input();
  // The flag lasts through the frame of the release, because a marker's click comes with the
  // release and checks it to tell a drag from a tap.
  if (!input.GetMouseButton() && !input.GetMouseButtonUp()) uiScrollLevel->dragMoved = false;
  const engine::Vec2 at = engine::EventSystem::ScreenToCanvas(input.MousePosition());
  // A drag must begin inside the strip window, and not while Settle or Advance is moving the
  // holder, since their tweens would fight over its height.
  if (input.GetMouseButtonDown() && !advancing_ && IsShown() && engine::RectOf(*stripWindow_).Contains(at)) {
    dragging_ = true;
    dragFromY_ = at.y;
    dragFromBack_ = levelsBack_;
  }
  if (!dragging_) return;
  // The strip follows the finger: up shows the levels below, the earlier ones.
  const float scale = std::max(0.01f, engine::RectOf(*stripWindow_).max.y - engine::RectOf(*stripWindow_).min.y) /
                      kStripHeight;
  // Rounds to the nearest level: at scale 1, moving up 140 gives 0 steps and 160 gives 1.
  const int steps = int(std::lround((at.y - dragFromY_) / (kAdvance * scale)));
  // Beyond either end the sum stays different from the clamped levelsBack_, so dragMoved is still
  // set and the release does not count as a tap on a marker.
  if (dragFromBack_ + steps != levelsBack_) {
    ShowLevelsBack(dragFromBack_ + steps);
    uiScrollLevel->dragMoved = true;
  }
  // Checked last, so movement in the release frame is still applied.
  if (!input.GetMouseButton()) dragging_ = false;
}

// Clamps the request, then rebuilds the strip for it. At level index 5 a request for 9 becomes 4;
// 5 - 4 = 1 is odd, so the holder goes to -300. Any running tween is killed before the height is
// set, or it would go on moving the holder away from it.
void ScreenMain::ShowLevelsBack(int levels) {
  Kest_UserData* store = Kest_UserData::Instance();
  const int level = store ? store->dataUser.mLevel : 0;
  // Back as far as level 1 at the strip's foot, and never forward past the player's level.
  levelsBack_ = std::clamp(levels, 0, std::max(0, level - 1));
  uiScrollLevel->Initialize(-levelsBack_);
  ArrangeMarkers();
  // Laid out as the strip of a player at the level shown at its foot.
  engine::DOKill(contentHolder);
  engine::Vec3 p = contentHolder->LocalPosition();
  p.y = HolderY((level - levelsBack_) % 2 != 0);
  contentHolder->SetLocalPosition(p);
}

// Moves the holder from where it was built to the resting height for the level's parity. The
// second wait matches the tween's length, so dragging opens up when the movement is over.
engine::Routine ScreenMain::Settle(bool odd) {
  advancing_ = true;
  co_await engine::Wait(0.1);
  engine::DOLocalMoveY(contentHolder, HolderY(odd), 0.05f);
  co_await engine::Wait(0.05);
  advancing_ = false;
}

// First rests at the parity height, then slides one marker further: an odd level goes to -300 and
// on to -600, an even one to 0 and on to -300. Dragging stays blocked for the whole 2.45 s.
engine::Routine ScreenMain::Advance(bool odd) {
  advancing_ = true;
  co_await engine::Wait(0.1);
  engine::DOLocalMoveY(contentHolder, HolderY(odd), 0.05f);
  co_await engine::Wait(2.0);
  engine::DOLocalMoveY(contentHolder, HolderY(odd) - kAdvance, 0.35f).SetEase(engine::Ease::InOutSine);
  co_await engine::Wait(0.35);
  advancing_ = false;
}

void ScreenMain::ArrangeMarkers() {
  const auto& markers = uiScrollLevel->elements;
  for (UiLevelElement* m : markers) {
    engine::Vec3 p = m->LocalPosition();
    // The side follows the level number, not the marker's slot, so a level keeps its side when
    // another marker takes it over.
    p.x = m->Level() % 2 == 0 ? kMarkerSide : -kMarkerSide;
    m->SetLocalPosition(p);
  }
  for (size_t gap = 0; gap < markers.size(); ++gap) {
    // The last marker has no successor, so its dots stay hidden. So do dots beside a marker that
    // is switched off, as happens before level 1.
    const bool visible = gap + 1 < markers.size() && markers[gap]->ActiveSelf() && markers[gap + 1]->ActiveSelf();
    for (int d = 0; d < kDotsPerGap; ++d) {
      engine::Image* dot = pathDots_[gap * kDotsPerGap + size_t(d)];
      dot->SetActive(visible);
      if (!visible) continue;
      const engine::Vec3 a = markers[gap]->LocalPosition(), b = markers[gap + 1]->LocalPosition();
      // Splits the gap evenly at 1/3 and 2/3: between (-120, -200) and (120, 100) the dots land at
      // (-40, -100) and (40, 0).
      const float t = float(d + 1) / float(kDotsPerGap + 1);
      dot->SetLocalPosition(a + (b - a) * t);
    }
  }
}

void ScreenMain::PlayGame() {
  if (MainMenuController* c = MainMenuController::Instance()) c->PlayGame();
}

// Jumps directly to a level and overwrites the saved progress. It passes by the lives check and
// the last-play note of MainMenuController::PlayGame.
void ScreenMain::PlayTest() {
  Kest_UserData* store = Kest_UserData::Instance();
  if (!store || !inputField) return;
  const std::string& text = inputField->text();
  int n = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  // The parse must use up the whole text: "12a" stops at the letter and is refused, and empty or
  // overflowing input sets an error code.
  if (ec != std::errc() || end != text.data() + text.size() || n < 1 || n > Kest_UserData::MAX_LEVEL) {
    engine::Log::Warning("PlayTest: \"" + text + "\" is not a level from 1 to " + std::to_string(Kest_UserData::MAX_LEVEL));
    return;
  }
  // The field takes the number players see, the store an index: 25 is saved as 24.
  store->dataUser.SetLevel(n - 1);
  store->SaveData();
  if (LoadingManager* loader = LoadingManager::Instance()) loader->LoadScene(LoadingManager::scenePlay, false, true);
}

void ScreenMain::NextLogin() {
  Kest_UserData* store = Kest_UserData::Instance();
  if (!store) return;
  // Takes one day in seconds off the stored login time and saves it, so the next start sees the
  // last login a day earlier.
  store->dataUser.mTimeLogin -= 86400;
  store->SaveData();
}

void RegisterScreenMain() {
  PanelRegistry::Register<ScreenMain>(PanelType::Screen, [] { return std::make_unique<ScreenMain>(); });
}
