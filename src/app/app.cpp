#include "app/app.h"

#include <ctime>
#include <filesystem>
#include <iostream>
#include <optional>

#include "app/game_app.h"
#include "app/options.h"
#include "app/stop_signals.h"
#include "board/board_scene.h"
#include "board/level/level_data.h"
#include "board/level/level_code.h"
#include "board/level/level_file.h"
#include "data/backup_folder.h"
#include "data/data_folder_lock.h"
#include "data/former_player.h"
#include "data/kest_user_data.h"
#include "framework/player_notices.h"
#include "data/save_transfer.h"
#include "device/run_services.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "online/build_switches.h"
#include "platform/backend.h"
#include "platform/sdl/headless_backend.h"
#include "platform/sdl/message_box.h"
#include "platform/sdl/window_backend.h"
#include "platform/sdl/window_state.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/web_backend.h"
#endif
#include "screens/demo_panel.h"
#include "screens/game/gameplay_scene.h"
#include "screens/game/play_assist.h"
#include "screens/intro/intro_scene.h"
#include "screens/loading_scene.h"
#include "screens/main/home_scene.h"
#include "screens/studio/studio_scene.h"
#include "screens/studio/studio_screen.h"
#include "tools/solver/position_settle.h"

namespace {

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

// A second game on a folder would write over the save the first one keeps in memory: it
// does not start, and says why where the player looks (a launcher shows no terminal).
int RefuseBusyFolder(const AppOptions& o, const std::filesystem::path& folder, const data_folder::FolderLock& lock) {
  if (!o.importSave.empty()) {
    std::cerr << "tindle: import refused: " << lock.BusyText(folder)
              << "; close that game and import again; nothing was changed\n";
    return 2;
  }
  std::string text = lock.BusyText(folder) +
                     ". Only one game can play on a data folder at a time, so this one does not start and "
                     "the other game's save stays as it is. Close it first, or play on another folder with "
                     "--data-dir DIR.";
  std::cerr << "tindle: " << text << "\n";
#ifndef __EMSCRIPTEN__
  text[0] = 'A';  // "another ...", now the first word
  if (!o.headless) platform::ShowErrorBox("Tindle Sort! is already running", text);
#endif
  return 2;
}

// --replay: the file must play on the level before the run starts; the play scene plays it.
bool PrepareReplay(const std::string& file, const LevelData& level) {
  std::string why;
  const std::optional<std::string> text = engine::ReadFile(file, &why, kMaxScriptBytes);
  if (!text) {
    std::cerr << "tindle: the replay " << file << " cannot be read: " << why << "\n";
    return false;
  }
  solver::ReplayFile replay = solver::ReadReplayText(*text);
  const auto board = solver::BoardOfLevel(level, level.levelNumber, &why);
  if (!board) {
    std::cerr << "tindle: the replay " << file << " cannot be checked on this level: " << why << "\n";
    return false;
  }
  if (replay.Ok()) solver::CheckReplay(*board, replay);
  if (!replay.Ok()) {
    std::cerr << "tindle: the replay " << file << ": " << replay.error << "\n";
    return false;
  }
  PlayAssist::PlayOnStart(std::move(replay.moves));
  return true;
}

// The first scene of the run and the scenes it leads to.
void ChooseFirstScene(const AppOptions& o, LevelData level, engine::Engine& engine, engine::Scene& persistent) {
  if (o.demo) {
    // --demo: the interface framework's showcase (screens/demo_panel) in place of the board.
    RegisterDemoScene(engine.Scenes());
    engine.Scenes().LoadScene("Demo");
  } else if (o.intro) {
    // --intro LEVEL: a developer's look at that level's mechanic introduction.
    RegisterIntroScene(engine.Scenes(), *o.intro);
    engine.Scenes().LoadScene("Intro");
  } else if (o.editor) {
    // --editor: the level studio; its play-test goes through the designer's play scene.
    std::filesystem::path file = o.editorFile;
    if (file.empty()) file = engine::Platform::DataFolder() / "studio" / ("Level_" + std::to_string(level.levelNumber) + ".json");
    const studio::LevelFlags flags = studio::CatalogueFlags(level.levelNumber);
    studio::RegisterStudioScene(engine.Scenes(), {std::move(level), flags}, std::move(file));
    engine.Scenes().LoadScene("Studio");
  } else if (PlaysOneLevel(o)) {
    // A designer's level file or a shared code: straight into play on that board.
    RegisterGamePlayScene(engine.Scenes(), std::move(level));
    engine.Scenes().LoadScene("GamePlay");
  } else {
    // A player's run: the title while the save loads, then the player's level or the map.
    InstallStartUp(persistent, engine.Scenes());
    RegisterGamePlayScene(engine.Scenes());
    RegisterHomeScene(engine.Scenes());
    RegisterHomePanels();
    engine.Scenes().LoadScene("Loading");
  }
}

}  // namespace

int RunApp(int argc, char** argv) {
  ParsedOptions parsed = ParseOptions(argc, argv);
  if (parsed.exitCode >= 0) {
    (parsed.exitCode == 0 ? std::cout : std::cerr) << parsed.output;
    return parsed.exitCode;
  }
  const AppOptions& o = parsed.options;
  // The run begins: what is set up for it from here on (the replay, the notices) is its own.
  auto run = std::make_unique<RunServices>();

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
  if (!o.editorFile.empty()) {
    // The studio opens the file, or starts a new board that Save will write there.
    std::string why;
    std::error_code ec;
    if (std::filesystem::exists(o.editorFile, ec)) {
      std::optional<LevelData> loaded = ReadLevelFile(o.editorFile, &why);
      if (!loaded) {
        std::cerr << "tindle: the level file " << o.editorFile << " " << why << "\n";
        return 2;
      }
      level = std::move(*loaded);
    } else {
      level = LevelData{};
      level.levelNumber = 1;
      level.tubes.assign(3, TubeData{.layers = {LayerData{}}});
    }
  }
  if (!o.levelCode.empty()) {
    std::string why;
    std::optional<LevelData> decoded = DecodeLevelCode(o.levelCode, &why);
    if (!decoded) {
      std::cerr << "tindle: the --level-code " << why << "\n";
      return 2;
    }
    level = std::move(*decoded);
  }
  if (!o.replay.empty() && !PrepareReplay(o.replay, level)) return 2;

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
  if (!o.exportSave.empty()) return save_transfer::RunExport(dataFolder, o.exportSave, std::cout, std::cerr);
  // Held to the end of the run; the kernel lets go of it if the game dies.
  const data_folder::FolderLock lock = data_folder::FolderLock::Take(dataFolder);
  if (lock.state() == data_folder::FolderLock::State::Busy) return RefuseBusyFolder(o, dataFolder, lock);
  if (lock.state() == data_folder::FolderLock::State::Unavailable) {
    engine::Log::Warning("Data folder: " + lock.error() + "; another game could start on this folder too");
    if (o.importSave.empty())
      player_notices::Post({player_notices::kFolderUnlocked,
                            {{"959", "The data folder {0} cannot be locked, so another game could play on it at the same time.",
                              {dataFolder.string()}, {}}}});
  }
  if (!o.importSave.empty()) return save_transfer::RunImport(dataFolder, o.importSave, std::cout, std::cerr);
  if (lock.Held()) former_player::SetAsideLeftovers(dataFolder, backup_folder::UtcStamp(std::time(nullptr)));
  Config::LoadBuildSwitches(dataFolder);
  if (o.buildVideo) Config::BUILD_VIDEO_ON = true;
  if (o.buildVideoEdt) Config::BUILD_VIDEO_EDT_ON = true;
  // A soak goes through victories and the scenes after them, not only the first board.
  if (o.soakSeconds > 0) Config::DESIGNER_KEYS_ON = true;
  if (!Kest_UserData::SaveFileReachable(&error)) {
    std::cerr << "tindle: " << error << "\n";
    return 2;
  }

  // From here on a stop signal waits for the frame loop, which ends the run cleanly; the loop
  // installs the handlers again over any the window system put in.
  InstallStopSignals();
  std::unique_ptr<platform::Backend> backend;
  // On the virtual clock the play helps answer on a known frame.
  PlayAssist::waitForAnswers = o.headless;
  studio::StudioScreen::waitForProofs = o.headless;
  if (o.headless) {
    backend = platform::CreateHeadlessBackend(o.width, o.height);
  } else {
#ifdef __EMSCRIPTEN__
    backend = platform::CreateWebBackend(&error);
#else
    platform::WindowOptions wo;
    wo.width = o.width;
    wo.height = o.height;
    wo.sizeGiven = o.sizeGiven;
    wo.fullscreen = o.fullscreen;
    wo.renderer = o.renderer == "software" ? platform::RendererChoice::Software
                  : o.renderer == "gpu"    ? platform::RendererChoice::Gpu
                                           : platform::RendererChoice::Auto;
    wo.stateFile = dataFolder / platform::kWindowStateFile;
    backend = platform::CreateWindowBackend(wo, &error);
#endif
  }
  if (!backend) {
    std::cerr << "tindle: " << error << "\n";
    return 1;
  }

  auto app = std::make_unique<GameApp>(o, dataFolder, std::move(backend), std::move(run));
  app->Start([&](engine::Engine& engine, engine::Scene& persistent) {
    ChooseFirstScene(o, std::move(level), engine, persistent);
  });
#ifdef __EMSCRIPTEN__
  if (!o.headless) {
    app.release()->RunInBrowser();  // never returns; the app lives as long as the page
    return 0;
  }
#endif
  return app->Run(std::move(script));
}
