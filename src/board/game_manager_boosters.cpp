// The Key and Hidden boosters, and the board-wide triggers of a finished layer: curtains of
// its colour open and the leaves of the neighbouring stacks fall.
#include <cmath>

#include "board/game_manager.h"
#include "board/tube.h"
#include "engine/log.h"
#include "framework/sound_manager.h"

bool GameManager::FindLockerAndOpen() {
  for (Tube* t : tubes)
    if (t->tubeType == TubeType::Locker && t->OpenLocker()) {
      if (onMovePlayed) onMovePlayed(board::Move::Key());
      return true;
    }
  return false;
}

bool GameManager::OpenHidden() {
  bool any = false;
  for (Tube* t : tubes)
    if (t->tubeType == TubeType::Hidden) any = t->OpenHidden() || any;
  if (any && onMovePlayed) onMovePlayed(board::Move::Hidden());
  return any;
}

bool GameManager::FindCurtainAndOpen(int32_t idBall) {
  engine::Log::Info("use_curtain");
  bool any = false;
  for (Tube* t : tubes)
    if (t->tubeType == TubeType::Curtain) any = t->OpenCurtain(idBall) || any;
  return any;
}

bool GameManager::FindMappleAndOpen(Tube* rTube) {
  engine::Log::Info("use_mapple");
  const int32_t count = int32_t(tubes.size());
  const int32_t i = IndexOf(rTube);
  // A board of one stack has no neighbour to uncover.
  if (i < 0 || count < 2) return false;
  bool any = false;
  if (i == 0) {
    any = tubes[1]->OpenMapple();
  } else if (i == count - 1) {
    any = tubes[size_t(count - 2)]->OpenMapple();
  } else {
    const float y = rTube->WorldPosition().y;
    for (Tube* n : {tubes[size_t(i - 1)], tubes[size_t(i + 1)]})
      if (std::fabs(n->WorldPosition().y - y) <= 1.f) any = n->OpenMapple() || any;
  }
  if (any) PlaySfx(SoundName::Mapple, GM_SoundManager::PlayType::Single);
  return any;
}
