#include "screens/loading_scene.h"

#include <filesystem>

#include "board/board_art.h"
#include "data/kest_user_data.h"
#include "engine/camera.h"
#include "engine/display.h"
#include "engine/prefs.h"
#include "engine/tween_shortcuts.h"
#include "framework/dialog_toast.h"
#include "framework/gm_menu.h"
#include "framework/ui_kit.h"
#include "online/ads_manager.h"
#include "device/config.h"
#include "online/loading_manager.h"
#include "online/my_app.h"
#include "store/popup_policy.h"

namespace {

using engine::Color;
namespace pal = ui_kit::palette;

// The title over a few sorted stacks, as the game's own art draws them.
void BuildSplash(engine::Node* canvas) {
  ui_kit::AddImage(canvas, "Sky", ui_kit::SkyArt(), {4200, 4200});
  ui_kit::LabelStyle logo{.fontSize = 130, .color = Color::White(), .outlineWidth = 9, .outlineColor = Color::Hex(0x3a2160)};
  ui_kit::AddLabel(canvas, "Logo", "Tindle Sort!", logo, {0, 520, 0});
  constexpr float kUnit = 150;
  for (int t = 0; t < 4; ++t) {
    const float h = board_art::TubeHeight(4) * kUnit;
    auto* tube = ui_kit::AddImage(canvas, "Stack" + std::to_string(t), board_art::TubeArt(),
                                  {board_art::kTubeWidth * kUnit, h}, {(t - 1.5f) * 210, -40, 0});
    for (int s = 0; s < 4; ++s) {
      const float y = -h / 2 + (board_art::kTubePadding + board_art::kSlotHeight * (s + 0.5f)) * kUnit;
      ui_kit::AddImage(tube, "Block", board_art::BallArt(t), {board_art::kBallSize * kUnit, board_art::kBallSize * kUnit},
                       {0, y, 0});
    }
  }
}

void BuildLoadingScene(engine::Scene& s) {
  auto* cam = s.AddRoot<engine::Camera>("Main Camera");
  cam->backgroundColor = pal::kSkyBottom;
  auto* canvas = s.AddRoot<engine::Canvas>("Canvas");
  BuildSplash(canvas);
  auto* screens = canvas->AddChild<engine::Node>("Screens");
  auto* popups = canvas->AddChild<engine::Node>("Popups");
  auto* menu = s.AddRoot<GM_Menu>();
  menu->screenHolder = screens;
  menu->popupHolder = popups;
  Kest_UserData* store = Kest_UserData::Instance();
  if (store && store->mForceWait) menu->DoShow<PopupPolicy>(PanelType::Popup, ShowType::NotHide);
}

}  // namespace

void InstallStartUp(engine::Scene& persistent, engine::SceneManager& scenes) {
  RegisterPolicyPopup();
  if (Kest_UserData* store = Kest_UserData::Instance()) {
    store->openFirstScene = [] {
      LoadingManager* loading = LoadingManager::Instance();
      if (loading) loading->FirstLoad();
      return loading != nullptr;
    };
    // A player who never accepted the policy is asked before anything else. Without a save
    // file the player is new and the store is about to clear what an earlier install left,
    // an old acceptance included, so a new player is asked too.
    std::error_code ec;
    const bool newPlayer = store->saveType == SaveType::File && !std::filesystem::exists(Kest_UserData::SaveFilePath(), ec);
    store->mForceWait = newPlayer || !engine::Prefs::Get().HasKey(Config::KEY_POLICY);
  }
  InstallMyApp(persistent);
  InstallAdsManager(persistent);
  InstallLoadingManager(persistent);
  InstallToastLayer(*persistent.AddRoot<engine::Node>("Toasts"));
  scenes.Register("Loading", BuildLoadingScene);
}
