// The board's per-colour scene values: block pictures, aura colours, trails, the pictures of
// special-colour and curtain stacks, and the uncovering effects with their effect map.
#include "board/ball_template.h"
#include "board/board_art.h"
#include "board/game_manager.h"
#include "engine/camera.h"
#include "engine/event_system.h"

namespace {

// Calls `make` for 0 up to kColorCount - 1 in order, so an entry's index is the game's colour id.
// T has to be named by the caller because no argument reveals it.
template <class T, class Make>
std::vector<T> PerColour(Make make) {
  std::vector<T> list;
  list.reserve(kColorCount);
  for (int c = 0; c < kColorCount; ++c) list.push_back(make(c));
  return list;
}

// An index outside the list gives an empty function, which throws if called, so callers must test
// the result first.
GameManager::EffectTemplate At(const std::vector<GameManager::EffectTemplate>& list, int index) {
  if (index < 0 || index >= int(list.size())) return nullptr;
  return list[size_t(index)];
}

}  // namespace

void GameManager::InitColorResources() {
  ballSprites = PerColour<engine::ArtRef>(board_art::BallArt);
  colorsOut = PerColour<engine::Color>(board_art::AuraColor);
  // The outer lambda runs now, once per colour; the inner one is stored with its own copy of `c`,
  // so a trail node is created only when the template is called.
  moveEffTemplates =
      PerColour<EffectTemplate>([](int c) -> EffectTemplate { return [c] { return CreateBallTrail(c); }; });
  ballSignalSprites = PerColour<engine::ArtRef>(board_art::BallSignalArt);
  deSprites = PerColour<engine::ArtRef>(board_art::TubeBaseSignalArt);
  tubeSignalSprites = PerColour<engine::ArtRef>(board_art::TubeSignalArt);
  curtainSignalSprites = PerColour<engine::ArtRef>(board_art::CurtainSignalArt);
  curtainSprites = PerColour<engine::ArtRef>(board_art::CurtainArt);
  curtainFlyingSprites = PerColour<engine::ArtRef>(board_art::CurtainFlyingArt);
  // These two lists are appended to, not assigned like those above, so without clearing them a
  // second call would double them. They are indexed by effect, not by colour.
  impactEffTemplates.clear();
  moveHidEffTemplates.clear();
  for (int e = 0; e < board_art::kEffectCount; ++e) {
    impactEffTemplates.push_back(board_art::HiddenImpactTemplate(e));
    moveHidEffTemplates.push_back(board_art::HiddenFlyTemplate(e));
  }
}

// The colour goes through the effect map first; an effect index outside the list yields an empty
// template.
GameManager::EffectTemplate GameManager::GetObjImpact(int id) {
  return At(impactEffTemplates, board_art::HiddenEffectIndex(id));
}

GameManager::EffectTemplate GameManager::GetObjMoveHid(int id) {
  return At(moveHidEffTemplates, board_art::HiddenEffectIndex(id));
}

engine::Vec3 GameManager::GetPosStartMoveHid() {
  engine::Camera* cam = engine::Camera::main();
  if (mBtnBoosterHidden && cam) {
    // The button's tap point is in screen coordinates, so the main camera converts it to the
    // world; z is then set to 0.
    engine::Vec2 screen = engine::EventSystem::TapPointOf(*mBtnBoosterHidden);
    engine::Vec3 world = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    return {world.x, world.y, 0};
  }
  // Until the game screen has its booster bar, the spark rises from where the bar will be.
  if (cam) {
    // With the camera at y 1 and orthographicSize 10, the start is at y 1 - 8 = -7.
    engine::Vec3 p = cam->WorldPosition();
    return {p.x, p.y - cam->orthographicSize * 0.8f, 0};
  }
  return {0, -6, 0};
}
