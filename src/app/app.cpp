#include "app/app.h"

#include <SDL.h>

#include <filesystem>
#include <iostream>

#include "app/game_app.h"
#include "app/options.h"
#include "board/board_scene.h"
#include "board/level_data.h"
#include "engine/files.h"
#include "engine/platform.h"
#include "platform/backend.h"
#include "screens/demo_panel.h"
#include "screens/loading_scene.h"
#include "platform/sdl/headless_backend.h"
#include "platform/sdl/window_backend.h"

namespace {

std::filesystem::path ChooseDataFolder(const AppOptions& o) {
  if (!o.dataDir.empty()) return o.dataDir;
  // SDL answers null when XDG_DATA_HOME is set but empty; the XDG rules then say ~/.local/share.
  if (char* p = SDL_GetPrefPath("Tindle", "TindleSort")) {
    std::filesystem::path path(p);
    SDL_free(p);
    return path;
  }
  return engine::DefaultDataFolder(engine::Platform::kOrganisation, engine::Platform::kApplication);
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

struct LoadedLevel {
  LevelData level;
  std::string error;
};

LoadedLevel LoadLevelFile(const std::string& path) {
  LoadedLevel out;
  auto text = engine::ReadFile(path);
  if (!text) {
    out.error = "cannot read the level file " + path;
    return out;
  }
  std::string why;
  auto level = ParseLevelData(*text, &why);
  if (!level) {
    out.error = "the level file " + path + " is not a level: " + why;
    return out;
  }
  std::vector<std::string> problems;
  if (!CheckLevelData(*level, &problems)) {
    out.error = "the level file " + path + " has errors:";
    for (auto& p : problems) out.error += "\n  " + p;
    return out;
  }
  out.level = std::move(*level);
  return out;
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
    auto text = engine::ReadFile(o.script);
    std::string why;
    auto parsedScript = text ? ParseScript(*text, &why) : std::nullopt;
    if (!parsedScript) {
      std::cerr << "tindle: " << o.script << ": " << (text ? why : "cannot be read") << "\n";
      return 2;
    }
    script = std::move(*parsedScript);
  }

  LevelData level = BuiltInBoardLevel();
  if (!o.levelFile.empty()) {
    LoadedLevel loaded = LoadLevelFile(o.levelFile);
    if (!loaded.error.empty()) {
      std::cerr << "tindle: " << loaded.error << "\n";
      return 2;
    }
    level = std::move(loaded.level);
  }

  std::filesystem::path dataFolder = ChooseDataFolder(o);
  std::string error;
  if (!PrepareDataFolder(dataFolder, &error)) {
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

  GameApp app(o, dataFolder, std::move(backend));
  app.Start([&](engine::Engine& engine, engine::Scene& firstScene) {
    if (o.demo) {
      // --demo: the interface framework's showcase (screens/demo_panel) in place of the board.
      RegisterDemoScene(engine.Scenes());
      engine.Scenes().LoadScene("Demo");
    } else if (!o.levelFile.empty()) {
      RegisterBoardScene(engine.Scenes(), std::move(level));
      engine.Scenes().LoadScene("Board");
    } else {
      // A player's run: the title while the save loads, then the player's level or the map.
      InstallStartUp(firstScene, engine.Scenes());
      engine.Scenes().LoadScene("Loading");
    }
  });
  return app.Run(std::move(script));
}
