/*
 * Builds the node tree of the "Home" scene and registers the panels that can be shown in it.
 * BuildHomeScene runs through the scene manager's registration and lays out camera, canvas, menu
 * and controller; the panels themselves are not created here but come from the registry when the
 * menu asks for them.
 */
#include "screens/daily/screen_daily.h"
#include "screens/main/home_scene.h"

#include "engine/camera.h"
#include "engine/display.h"
#include "framework/gm_menu.h"
#include "framework/ui_kit.h"
#include "store/item_ui_fx.h"
#include "screens/main/main_menu_controller.h"
#include "screens/main/popup_main_layer.h"
#include "screens/main/screen_main.h"
#include "store/ui_vfx_manager.h"
#include "screens/video/popup_video_editor.h"
#include "store/player_popups.h"

namespace {

void BuildHomeScene(engine::Scene& s) {
  auto* cam = s.AddRoot<engine::Camera>("Main Camera");
  cam->backgroundColor = PopupVideoEditor::BackgroundOverride().value_or(ui_kit::palette::kSkyBottom);

  auto* canvas = s.AddRoot<engine::Canvas>("Canvas");
  auto* screens = canvas->AddChild<engine::Node>("Screens");
  auto* popups = canvas->AddChild<engine::Node>("Popups");
  // Coins and lives fly over every panel to the bar.
  InstallFlyingIcons(canvas, 12);

  auto* menu = s.AddRoot<GM_Menu>();
  // The menu gets its holders before the controller is added, because the controller's Initialize
  // shows PopupMainLayer through this menu.
  menu->screenHolder = screens;
  menu->popupHolder = popups;
  s.AddRoot<MainMenuController>();
}

}  // namespace

void RegisterHomeScene(engine::SceneManager& scenes) { scenes.Register("Home", BuildHomeScene); }

void RegisterHomePanels() {
  RegisterScreenMain();
  RegisterScreenDaily();
  RegisterPopupMainLayer();
  RegisterPlayerPopups();
  RegisterPopupVideoEditor();
}
