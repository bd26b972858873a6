#include "board/board_scene.h"

#include <algorithm>

#include "board/board_art.h"
#include "board/game_manager.h"
#include "board/tube.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "board/board_layout_hooks.h"
#include "tools/recreation/recreate_level.h"

namespace {

// Runs the scene: builds the board, takes the booster keys and logs the win.
class BoardScene : public engine::Behaviour {
 public:
  explicit BoardScene(LevelData level) : Behaviour("Board"), level_(std::move(level)) {}

  void Awake() override {
    gm_ = AddChild<GameManager>();
    // Tool-written files carry their number; the lessons of the first levels do not run here.
    gm_->mLevel = level_.levelNumber > 0 ? level_.levelNumber - 1 : 0;
    // Stacks take the named layout of their count and shape; the camera then widens to fit.
    InstallBoardLayout(*gm_);
    gm_->onLevelWon = [this] { engine::Log::Info("Board won: level " + std::to_string(gm_->mLevel + 1)); };
    gm_->BuildBoard(level_);
  }

  void Update() override {
    auto& input = engine::Engine::Get().Input();
    // The play scene's booster keys, clear of the letters and digits that are stack keys.
    if (input.GetKeyDown(engine::KeyF1)) Report("Back", gm_->UndoLastMove());
    if (input.GetKeyDown(engine::KeyF2)) Report("Key", gm_->FindLockerAndOpen());
    if (input.GetKeyDown(engine::KeyF3)) Report("Hidden", gm_->OpenHidden());
    // The designers' key: the level being played, with its colours permuted, as a new file.
    if (input.GetKeyDown(engine::KeyShift | 'r')) RecreateLevel(&gm_->levelData, gm_->targetLevelToSaveJson);
  }

 private:
  static void Report(const char* booster, bool used) {
    engine::Log::Info(std::string("Booster ") + booster + (used ? ": used" : ": nothing to do"));
  }

  LevelData level_;
  GameManager* gm_ = nullptr;
};

TubeData Stack(TubeType type, int capacity, std::vector<std::vector<int32_t>> layers,
               std::optional<std::string> allowed = std::nullopt, int allowedBallId = -1, int mapple = 0) {
  TubeData t;
  t.tubeType = int32_t(type);
  t.maxBallCapacity = capacity;
  t.allowedData = std::move(allowed);
  t.allowedBallId = allowedBallId;
  t.mappleData = mapple;
  for (auto& ids : layers) t.layers.push_back({std::move(ids)});
  return t;
}

}  // namespace

void RegisterBoardScene(engine::SceneManager& scenes, LevelData level) {
  scenes.Register("Board", [level = std::move(level)](engine::Scene& s) {
    auto* cam = s.AddRoot<engine::Camera>("Main Camera");
    cam->backgroundColor = engine::Color::Hex(0x1d2748);
    cam->orthographicSize = 10;  // where the camera fit starts, so the first frames are not zoomed in
    s.AddRoot<BoardScene>(level);
  });
}

LevelData BuiltInBoardLevel() {
  // File colour ids. Four colours of four blocks, with a hidden stack, a spawner, a curtain
  // that opens when colour 0 is sorted, and a locker the Key booster opens.
  LevelData level;
  level.levelNumber = 4;
  level.tubes = {
      Stack(TubeType::Normal, 4, {{0, 1, 2, 0}}),
      Stack(TubeType::Hidden, 4, {{1, 2, 0, 1}}),
      Stack(TubeType::Normal, 4, {{2, 0, 1, 2}}),
      Stack(TubeType::Spawner, 4, {{3, 3}, {3, 3}}),
      Stack(TubeType::Normal, 4, {{}}),
      Stack(TubeType::Curtain, 4, {{}}, std::nullopt, 0),
      Stack(TubeType::Locker, 4, {{}}),
  };
  return level;
}
