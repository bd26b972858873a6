/*
 * Registers the "Studio" scene and wires what surrounds it. One shared session is made at
 * registration and handed to the builder on each load, so the edits survive the trip to a
 * play-test and back. A build makes the camera, the backdrop, the canvas and the screen node, then
 * records the screen in a weak reference that the dump section reads. A node in the persistent
 * scene waits for the return key.
 */
#include "screens/studio/studio_scene.h"

#include <algorithm>

#include "engine/camera.h"
#include "engine/display.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "framework/driver_registry.h"
#include "framework/ui_kit.h"
#include "board/level/config_list.h"
#include "board/level/level_catalogue.h"
#include "screens/game/game_screen_art.h"
#include "screens/studio/studio_screen.h"

namespace studio {
namespace {

const engine::Color kBackTop = engine::Color::Hex(0x232b52), kBackBottom = engine::Color::Hex(0x0e1226);
constexpr float kBackdropWorldSize = 200;

// The screen up now, for the dump; none while a play-test runs.
engine::Weak<StudioScreen>& CurrentScreen() {
  static engine::Weak<StudioScreen> screen;
  return screen;
}

// Lives in the persistent scene: during a play-test, the return key brings the studio back.
class PlayTestReturn : public engine::Behaviour {
 public:
  PlayTestReturn() : Behaviour("StudioPlayTestReturn") {}
  void Update() override {
    engine::Engine& e = engine::Engine::Get();
    engine::Scene* active = e.Scenes().ActiveScene();
    if (!active || active->Name() != "GamePlay") return;
    if (e.Input().GetKeyDown(engine::KeyF5)) {
      engine::Log::Info("Studio: back from the play-test");
      e.Scenes().LoadScene("Studio");
    }
  }
};

void BuildStudio(engine::Scene& s, const std::shared_ptr<StudioSession>& session) {
  auto* cam = s.AddRoot<engine::Camera>("Main Camera");
  cam->backgroundColor = kBackBottom;
  auto* back = s.AddRoot<engine::Sprite>("bgr");
  back->art = game_art::BackgroundArt(kBackTop, kBackBottom);
  back->size = {kBackdropWorldSize, kBackdropWorldSize};
  back->sortingLayer = "Background";
  auto* canvas = s.AddRoot<engine::Canvas>("Canvas");
  auto* screen = s.AddRoot<StudioScreen>(session);
  // The screen builds its interface under this canvas in Start, so the pointer has to be set
  // before Start runs.
  screen->canvas = canvas;
  CurrentScreen() = screen;
}

}  // namespace

LevelFlags CatalogueFlags(int32_t levelNumber) {
  LevelFlags flags;
  // Level numbers count from 1 and the config lists from 0: level 5 is looked up as 4 in both.
  // Number 0 gives -1, which the range check keeps out of kinds.
  const int32_t index = levelNumber - 1;
  const std::vector<int32_t> hard = ParseConfigList(kBuiltInConfigHard);
  flags.hard = std::find(hard.begin(), hard.end(), index) != hard.end();
  const std::vector<int32_t> kinds = ParseConfigList(kBuiltInConfigLevels);
  flags.special = index >= 0 && size_t(index) < kinds.size() && kinds[size_t(index)] == LevelKind::CFG_LEVEL_SPECIAL;
  return flags;
}

void RegisterStudioScene(engine::SceneManager& scenes, StudioLevel start, std::filesystem::path file) {
  auto session = std::make_shared<StudioSession>(std::move(start));
  session->file = std::move(file);
  scenes.Register("Studio", [session](engine::Scene& s) { BuildStudio(s, session); });
  if (engine::Scene* persistent = scenes.PersistentScene()) persistent->AddRoot<PlayTestReturn>();
  // Weak, so the dump section does not keep the session alive; the scene's builder holds the
  // shared pointer.
  std::weak_ptr<StudioSession> weak = session;
  DriverRegistry::SetDumpSection("editor", [weak]() -> nlohmann::json {
    if (StudioScreen* screen = CurrentScreen().get()) return screen->Dump();
    // A play-test: the studio waits at this edit.
    if (auto held = weak.lock()) return {{"playTest", true}, {"revision", held->edits.Revision()}};
    return nullptr;
  });
}

}  // namespace studio
