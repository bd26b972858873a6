/*
 * Registers the play scene together with the popups and the dump section it relies on, and holds
 * the builder that assembles it. The builder sets up the camera and backdrop, then the game
 * manager with its flow, board source and art, then the key and assist nodes, and last the canvas
 * and the menu. The game manager is the meeting point: later steps hang the banners and the stage
 * animation on it, and the board layout asks for the bars through it.
 */
#include "screens/game/gameplay_scene.h"

#include "screens/daily/daily_play.h"
#include "board/board_layout_hooks.h"
#include "board/game_manager.h"
#include "engine/art_builders.h"
#include "engine/camera.h"
#include "engine/display.h"
#include "engine/event_system.h"
#include "engine/skeleton.h"
#include "engine/tween_shortcuts.h"
#include "framework/card_popup.h"
#include "framework/gm_button.h"
#include "framework/gm_menu.h"
#include "framework/text_keys.h"
#include "framework/ui_kit.h"
#include "screens/game/game_bars.h"
#include "screens/game/game_dump.h"
#include "screens/game/game_screen_art.h"
#include "screens/game/keyboard_play.h"
#include "screens/game/level_flow.h"
#include "screens/game/play_assist.h"
#include "screens/game/popup_give_up.h"
#include "screens/game/popup_victory.h"
#include "screens/game/screen_game.h"
#include "screens/intro/intro_popups.h"
#include "store/item_ui_fx.h"
#include "screens/popup_settings.h"
#include "store/ui_vfx_manager.h"
#include "screens/video/popup_video_editor.h"

namespace {

using engine::Color;
using engine::Vec3;
namespace pal = ui_kit::palette;

// Scene values: the board's backdrops and the banners' colours.
const Color kSkyTop = Color::Hex(0x2c3c82), kSkyBottom = Color::Hex(0x161d3d);
const Color kHardTop = Color::Hex(0x7a2b4a), kHardBottom = Color::Hex(0x2a1030);
const Color kSpecialTop = Color::Hex(0x1f6a78), kSpecialBottom = Color::Hex(0x0f2a40);
constexpr float kBackdropWorldSize = 120;  // covers the widest camera fit

// The banner is built hidden, and takes no raycasts so that it does not catch clicks while it is
// up.
engine::Node* AddBanner(engine::Node* canvas, const std::string& name, const std::string& text, Color top, Color bottom) {
  engine::Image* banner = ui_kit::AddImage(canvas, name, game_art::BannerArt(top, bottom), {900, 220}, {0, 200, 0});
  banner->raycastTarget = false;
  ui_kit::LabelStyle style{.fontSize = 96, .color = Color::White(), .outlineWidth = 8, .outlineColor = engine::art::Darker(bottom, 0.6f)};
  ui_kit::AddLabel(banner, "Text", text, style, {0, 6, 0});
  banner->SetActive(false);
  return banner;
}

// "Stage 2" / "Stage 3" pops in, holds and fades.
engine::SkeletonAnim* AddStageBanner(engine::Node* canvas) {
  // One plate and label serve both stages; the clip that plays, "st2" or "st3", decides the text.
  auto* anim = canvas->AddChild<engine::SkeletonAnim>("mAnimStage");
  engine::Image* plate = ui_kit::AddImage(anim, "Plate", game_art::BannerArt(Color::Hex(0x6cc6ff), Color::Hex(0x2f7fe0)),
                                          {640, 190}, {0, 260, 0});
  plate->raycastTarget = false;
  ui_kit::LabelStyle style{.fontSize = 92, .color = Color::White(), .outlineWidth = 8, .outlineColor = Color::Hex(0x1c4f9a)};
  auto* label = ui_kit::AddLabel(plate, "Text", "", style, {0, 6, 0});
  for (int stage : {2, 3}) {
    engine::AnimClip clip;
    clip.duration = 1.0f;
    // The text is looked up while the scene is built and copied into the clip, because the loop's
    // variables are gone by the time the pose runs.
    const std::string text = FormatText(LocalText("148", "Stage {0}"), {std::to_string(stage)});
    clip.pose = [plate, label, text](engine::Node&, float t) {
      label->text = text;
      // Grows in with an overshoot over the first 0.25 s, then rests.
      const float in = std::min(1.f, t / 0.25f);
      // Halfway, at 0.125 s, the ease is sampled at 0.5; the curve goes past 1 before settling.
      // From 0.25 s to the clip's end at 1 s the scale is exactly 1.
      const float s = in < 1 ? engine::EvaluateEase(engine::Ease::OutBack, in) : 1.f;
      plate->SetLocalScale({s, s, 1});
    };
    anim->clips["st" + std::to_string(stage)] = clip;
  }
  anim->SetActive(false);
  return anim;
}


void BuildGamePlay(engine::Scene& s, const std::optional<LevelData>& designerLevel) {
  auto* cam = s.AddRoot<engine::Camera>("Main Camera");
  // The clear colour matches the backdrop's lower colour unless the video editor sets one; with
  // the picture switched off below, the clear colour is what fills the view.
  cam->backgroundColor = PopupVideoEditor::BackgroundOverride().value_or(kSkyBottom);
  cam->orthographicSize = 10;  // where the camera fit starts

  auto* bgr = s.AddRoot<engine::Sprite>("bgr");
  bgr->art = game_art::BackgroundArt(kSkyTop, kSkyBottom);
  // The video editor's plain backdrop colour replaces the picture for filming.
  if (PopupVideoEditor::BackgroundOverride()) bgr->SetActive(false);
  bgr->size = {kBackdropWorldSize, kBackdropWorldSize};
  bgr->sortingLayer = "Background";

  auto* gm = s.AddRoot<GameManager>();
  // DumpGame returns null for a manager without this flag.
  gm->playScene = true;
  // The manager owns its flow and passes itself to it.
  gm->flow = std::make_unique<LevelFlow>(*gm);
  // The day's board from the third tab plays as a designer's does: nothing spent or credited.
  std::optional<LevelData> board = designerLevel ? designerLevel : DailyPlay::SceneBoard();
  // A designer's level takes precedence over the daily board. With neither, the flag is false and
  // designerBoard stays empty.
  gm->designerLevel = board.has_value();
  gm->designerBoard = std::move(board);
  gm->bgr = bgr;
  gm->sprBgHard = game_art::BackgroundArt(kHardTop, kHardBottom);
  gm->sprBgSpecial = game_art::BackgroundArt(kSpecialTop, kSpecialBottom);
  gm->mHolderStage = gm->AddChild<engine::Node>("mHolderStage");
  // The collector is passed as a function, not as a finished list, so the bars can be measured
  // when the layout needs them; at this point the canvas does not exist yet.
  InstallBoardLayout(*gm, CollectPlayBars);
  s.AddRoot<KeyboardPlay>();  // before the menu: a key a popup takes is not the board's too
  s.AddRoot<PlayAssist>();

  auto* canvas = s.AddRoot<engine::Canvas>("Canvas");
  auto* screens = canvas->AddChild<engine::Node>("Screens");
  gm->objHardUi = AddBanner(canvas, "objHardUi", LocalText("201", "Hard Level"), Color::Hex(0xff6b6b), Color::Hex(0xb8324a));
  gm->objSpecialUi = AddBanner(canvas, "objSpecialUi", LocalText("202", "Special Level"), Color::Hex(0x5ee0d0),
                               Color::Hex(0x1f8a9a));
  gm->mAnimStage = AddStageBanner(canvas);
  auto* popups = canvas->AddChild<engine::Node>("Popups");
  InstallFlyingIcons(canvas);

  auto* menu = s.AddRoot<GM_Menu>();
  // The menu gets two separate holders, one for screens and one for popups, so both nodes must
  // exist before this point.
  menu->screenHolder = screens;
  menu->popupHolder = popups;
}

}  // namespace

void RegisterGamePlayScene(engine::SceneManager& scenes, std::optional<LevelData> designerLevel) {
  RegisterGameScreen();
  RegisterVictoryPopup();
  RegisterGiveUpPopup();
  RegisterSettingsPopup();
  RegisterIntroPopups();
  RegisterGameDump();
  // The lambda keeps its own copy of the level and hands it over by const reference, so building
  // the scene again starts from the same unchanged board.
  scenes.Register("GamePlay", [designerLevel = std::move(designerLevel)](engine::Scene& s) { BuildGamePlay(s, designerLevel); });
}
