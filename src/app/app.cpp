#include "app/app.h"

#include <SDL.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <iostream>

#include "app/options.h"
#include "app/script_runner.h"
#include "board/board_scene.h"
#include "board/level_data.h"
#include "board/level_file.h"
#include "data/kest_user_data.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/web.h"
#include "framework/localization_manager.h"
#include "hub/world_messenger.h"
#include "framework/loom.h"
#include "framework/game_sounds.h"
#include "online/build_switches.h"
#include "online/native_helper.h"
#include "platform/backend.h"
#include "screens/demo_panel.h"
#include "screens/game/gameplay_scene.h"
#include "screens/intro/intro_scene.h"
#include "screens/loading_scene.h"
#include "store/store_panels.h"
#include "screens/main/home_scene.h"
#include "platform/desktop/desktop_native_helper.h"
#include "platform/sdl/headless_backend.h"
#include "platform/sdl/mixer_audio_device.h"
#include "platform/sdl/window_backend.h"

namespace {

constexpr double kVirtualStep = 1.0 / 60;
constexpr int kHeadlessIdleFrames = 60;  // a headless run without a script lives one second

int64_t WallClockUtcOffset() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_gmtoff;
}

int64_t WallClockLocalSeconds() { return int64_t(std::time(nullptr)) + WallClockUtcOffset(); }

// Resolved here, not by SDL: with XDG_DATA_HOME set but empty, SDL answers the filesystem
// root instead of the ~/.local/share the XDG rule asks for.
std::optional<std::filesystem::path> ChooseDataFolder(const AppOptions& o, std::string* error) {
  if (!o.dataDir.empty()) return std::filesystem::path(o.dataDir);
  return engine::DefaultDataFolder(engine::Platform::kOrganisation, engine::Platform::kApplication, error);
}

bool PrepareDataFolder(const std::filesystem::path& dir, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec || !std::filesystem::is_directory(dir)) {
    *error = "cannot use the data folder " + dir.string() + ": " + (ec ? ec.message() : "not a folder");
    return false;
  }
  return true;
}

}  // namespace

int RunApp(int argc, char** argv) {
  ParsedOptions parsed = ParseOptions(argc, argv);
  if (parsed.exitCode >= 0) {
    (parsed.exitCode == 0 ? std::cout : std::cerr) << parsed.output;
    return parsed.exitCode;
  }
  const AppOptions& o = parsed.options;

  std::vector<ScriptCommand> script;
  if (!o.script.empty()) {
    std::string why;
    auto text = engine::ReadFile(o.script, &why, kMaxScriptBytes);
    auto parsedScript = text ? ParseScript(*text, &why) : std::nullopt;
    if (!parsedScript) {
      std::cerr << "tindle: " << o.script << ": " << (text ? why : "cannot be read: " + why) << "\n";
      return 2;
    }
    script = std::move(*parsedScript);
  }

  LevelData level = BuiltInBoardLevel();
  if (!o.levelFile.empty()) {
    std::string why;
    std::optional<LevelData> loaded = ReadLevelFile(o.levelFile, &why);
    if (!loaded) {
      std::cerr << "tindle: the level file " << o.levelFile << " " << why << "\n";
      return 2;
    }
    level = std::move(*loaded);
  }

  std::string error;
  const std::optional<std::filesystem::path> chosen = ChooseDataFolder(o, &error);
  if (!chosen) {
    std::cerr << "tindle: " << error << "\n";
    return 2;
  }
  const std::filesystem::path dataFolder = *chosen;
  if (!PrepareDataFolder(dataFolder, &error)) {
    std::cerr << "tindle: " << error << "\n";
    return 2;
  }
  engine::Platform::SetDataFolder(dataFolder);
  Config::LoadBuildSwitches(dataFolder);
  if (o.buildVideo) Config::BUILD_VIDEO_ON = true;
  if (o.buildVideoEdt) Config::BUILD_VIDEO_EDT_ON = true;
  if (!Kest_UserData::SaveFileReachable(&error)) {
    std::cerr << "tindle: " << error << "\n";
    return 2;
  }

  std::unique_ptr<platform::Backend> backend;
  if (o.headless) {
    backend = platform::CreateHeadlessBackend(o.width, o.height);
  } else {
    platform::WindowOptions wo;
    wo.width = o.width;
    wo.height = o.height;
    backend = platform::CreateWindowBackend(wo, &error);
  }
  if (!backend) {
    std::cerr << "tindle: " << error << "\n";
    return 1;
  }

  engine::Engine engine;
  engine.SetClockOrigin(o.now.value_or(WallClockLocalSeconds()), WallClockUtcOffset());
  engine::Prefs::Get();  // opens the store of the data folder, or keeps a corrupt one aside

  // Sound: the mixer in the window; headless runs keep time on the virtual clock instead.
  std::unique_ptr<engine::AudioDevice> device;
  if (!o.headless) {
    std::string audioError;
    device = platform::CreateMixerAudioDevice(&audioError);
    if (!device) engine::Log::Warning("No sound: " + audioError);
  }
  engine::Audio audio(std::move(device));
  engine::Audio::SetCurrent(&audio);

  // Web requests complete on the frame loop, at the step for work from other threads.
  engine.AddFrameTask([] { engine::Web::Shared().Poll(); });

  // The native helper answers from its own thread; the dispatcher must exist first.
  Loom::Instance();
  DesktopNativeHelper nativeHelper(dataFolder);
  NativeBridge::SetHelper(&nativeHelper);

  // The save store sits beside every scene from the first frame on: it loads the save and
  // runs the day check before any scene's first update.
  // The managers that live for the whole run: save store, texts, sounds.
  engine::Scene& firstScene = *engine.Scenes().PersistentScene();
  InstallSaveStore(firstScene);
  InstallWorldMessenger(firstScene)->developmentBuild = Config::DEVELOPMENT_BUILD_ON;
  firstScene.AddRoot<LocalizationManager>();
  SpawnSoundManager(firstScene, &audio);
  RegisterStorePanels();

  if (o.demo) {
    // --demo: the interface framework's showcase (screens/demo_panel) in place of the board.
    RegisterDemoScene(engine.Scenes());
    engine.Scenes().LoadScene("Demo");
  } else if (o.intro) {
    // --intro LEVEL: a developer's look at that level's mechanic introduction.
    RegisterIntroScene(engine.Scenes(), *o.intro);
    engine.Scenes().LoadScene("Intro");
  } else if (!o.levelFile.empty()) {
    // A designer's level file: straight into play on that board.
    RegisterGamePlayScene(engine.Scenes(), std::move(level));
    engine.Scenes().LoadScene("GamePlay");
  } else {
    // A player's run: the title while the save loads, then the player's level or the map.
    InstallStartUp(firstScene, engine.Scenes());
    RegisterGamePlayScene(engine.Scenes());
    RegisterHomeScene(engine.Scenes());
    RegisterHomePanels();
    engine.Scenes().LoadScene("Loading");
  }
  // The first scene comes up at the end of a frame; scripts start once it is there.
  backend->PumpEvents(engine);
  engine.Frame(kVirtualStep);

  ScriptRunner runner(std::move(script), backend.get(), std::cout);
  bool scripted = !o.script.empty();
  int exitCode = 0;
  auto last = std::chrono::steady_clock::now();
  for (int idle = 0;; ++idle) {
    if (!backend->PumpEvents(engine)) break;
    if (scripted) {
      auto status = runner.BeforeFrame(engine);
      if (status == ScriptRunner::Status::Failed) {
        std::cerr << "tindle: " << o.script << ": " << runner.Error() << "\n";
        exitCode = 2;
        break;
      }
      if (status == ScriptRunner::Status::Done && o.headless) break;
    } else if (o.headless && idle >= kHeadlessIdleFrames) {
      break;
    }
    double dt = kVirtualStep;
    if (!o.headless) {
      auto now = std::chrono::steady_clock::now();
      dt = std::chrono::duration<double>(now - last).count();
      last = now;
    }
    engine.Frame(dt);
    backend->Present(engine);
    backend->DelayToNextFrame();
  }

  if (!o.screenshot.empty() && !backend->SaveScreenshot(engine, o.screenshot, &error)) {
    std::cerr << "tindle: screenshot " << o.screenshot << " failed: " << error << "\n";
    if (exitCode == 0) exitCode = 1;
  }
  if (Kest_UserData* store = Kest_UserData::Instance();
      store && store->SavesAttempted() > 0 && store->SavesFailed() == store->SavesAttempted()) {
    std::cerr << "tindle: no save of this run reached the disk: the data folder " << dataFolder.string()
              << " cannot be written (see the errors above)\n";
    if (exitCode == 0) exitCode = 1;
  }
  engine::Web::Shared().Shutdown();
  engine::Prefs::CloseShared();
  engine.Shutdown();
  NativeBridge::Reset();
  engine::Audio::SetCurrent(nullptr);
  return exitCode;
}
