// The board controller's life: the one instance, its frame update, and the questions the
// scene and the dump ask about the board.
#include "board/game_manager.h"

#include <algorithm>

#include "board/ball.h"
#include "board/game_flow.h"
#include "board/board_dump.h"
#include "board/tube.h"
#include "engine/engine.h"
#include "framework/driver_registry.h"
#include "hub/world_messenger.h"
#include "tools/recreation/recreate_level.h"
#include "online/build_switches.h"
#include "device/config.h"

GameManager::GameManager() : Behaviour("GameManager") { Instance = this; }

GameManager::~GameManager() {
  if (Instance == this) Instance = nullptr;
}

void GameManager::Awake() {
  Instance = this;
  InitColorResources();
  // Scripted runs and tests find stacks and read the board through the driver registry.
  DriverRegistry::SetStackLocator([this](int index) -> std::optional<engine::Vec3> {
    if (index < 0 || index >= int(tubes.size())) return std::nullopt;
    const Tube* t = tubes[size_t(index)];
    if (!t->box2d) return t->WorldPosition();
    return t->box2d->WorldPosition() + engine::Vec3(t->box2d->offset);
  });
  DriverRegistry::SetDumpSection("board", [this] { return DumpBoard(*this); });
  RegisterMovePlayer();
}

void GameManager::OnDestroy() {
  if (Instance != this) return;
  Instance = nullptr;
  DriverRegistry::SetStackLocator(nullptr);
  DriverRegistry::SetMovePlayer(nullptr);
  DriverRegistry::RemoveDumpSection("board");
}

void GameManager::Update() {
  HandleInput();
  // The designers' keys: straight to the win, and the level with its colours permuted as a
  // new file. A player's build leaves them out; Shift keeps them off the stacks' own keys.
  if (playScene && !designerLevel && !DesignerKeys()) return;
  engine::InputState& input = engine::Engine::Get().Input();
  if (input.GetKeyDown(engine::KeyShift | 't')) StartCoroutine(_GoVictory());
  if (playScene && input.GetKeyDown(engine::KeyShift | 'r')) RecreateLevel(&levelData, targetLevelToSaveJson);
}

bool GameManager::DesignerKeys() {
  WorldMessenger* hub = WorldMessenger::Instance();
  return (hub && hub->developmentBuild) || Config::DESIGNER_KEYS_ON;
}

int32_t GameManager::ConvertId(int32_t idOrigin) const {
  // The video editor mode films level files written with the colours as they are.
  return ConvertFileColorId(idOrigin, Config::BUILD_VIDEO_EDT_ON);
}

Tube* GameManager::TubeOf(const Ball* ball) const {
  if (!ball) return nullptr;
  for (Tube* t : tubes) {
    auto& balls = t->ballsInTube();
    if (std::find(balls.begin(), balls.end(), ball) != balls.end()) return t;
  }
  return nullptr;
}

int32_t GameManager::IndexOf(const Tube* tube) const {
  auto it = std::find(tubes.begin(), tubes.end(), tube);
  return it == tubes.end() ? -1 : int32_t(it - tubes.begin());
}
