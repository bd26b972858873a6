/*
 * Loads one level's board and, a moment after the scene starts, opens that level's introduction
 * over it. The same index goes from the registration through the scene builder into the behaviour,
 * which uses it for the board and for the popup. The popup opens through the scene's menu, so both
 * canvas holders have to be set before the wait ends.
 */
#include "screens/intro/intro_scene.h"

#include "board/game_manager.h"
#include "engine/camera.h"
#include "engine/display.h"
#include "engine/log.h"
#include "framework/gm_menu.h"
#include "board/board_layout_hooks.h"
#include "screens/intro/intro_popups.h"

namespace {

class IntroScene : public engine::Behaviour {
 public:
  explicit IntroScene(int32_t levelIndex) : Behaviour("IntroScene"), levelIndex_(levelIndex) {}

  void Awake() override {
    auto* gm = AddChild<GameManager>();
    gm->mLevel = levelIndex_;
    InstallBoardLayout(*gm);
    // A failed load is only logged; Start still runs and tries the introduction.
    if (!gm->LoadLevel(0)) engine::Log::Warning("Intro: level index " + std::to_string(levelIndex_) + " has no board");
  }

  void Start() override { StartCoroutine(Open()); }

 private:
  // As the level banner would: a moment for the board to settle, then the popup.
  engine::Routine Open() {
    co_await engine::Wait(0.6);
    // False also covers a missing menu or a popup that failed to load.
    if (!ShowMechanicIntro(levelIndex_))
      engine::Log::Warning("Intro: level index " + std::to_string(levelIndex_) +
                           " opens no introduction (7, 11, 31, 209, 212 and 251 do)");
  }

  int32_t levelIndex_;
};

}  // namespace

void RegisterIntroScene(engine::SceneManager& scenes, int32_t levelIndex) {
  RegisterIntroPopups();
  scenes.Register("Intro", [levelIndex](engine::Scene& s) {
    auto* cam = s.AddRoot<engine::Camera>("Main Camera");
    cam->backgroundColor = engine::Color::Hex(0x1d2748);
    cam->orthographicSize = 10;
    s.AddRoot<IntroScene>(levelIndex);
    auto* canvas = s.AddRoot<engine::Canvas>("Canvas");
    auto* screens = canvas->AddChild<engine::Node>("Screens");
    auto* popups = canvas->AddChild<engine::Node>("Popups");
    auto* menu = s.AddRoot<GM_Menu>();
    menu->screenHolder = screens;
    menu->popupHolder = popups;
  });
}
