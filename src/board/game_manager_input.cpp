// The player's side of the board: which taps are taken, picking up the top run of a stack,
// dropping it back, and deciding how many blocks a tap on another stack moves.
#include <algorithm>

#include "board/ball.h"
#include "board/game_manager.h"
#include "board/tube.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/event_system.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "framework/sound_manager.h"
#include "online/game_helper.h"

namespace {

bool Shown(const engine::Node* n) { return n && n->ActiveInHierarchy(); }

void SetShown(engine::Node* n, bool shown) {
  if (n) n->SetActive(shown);
}

void ShowAtPeak(engine::Node* marker, Tube* tube) {
  if (!marker) return;
  marker->SetActive(true);
  marker->SetWorldPosition(tube->GetPeakPosition());
}

}  // namespace

bool GameManager::AcceptsTaps() const {
  return mGameState == GameState::Play && !forceBooster && !Shown(objHardUi) && !Shown(objSpecialUi) && !isMoving;
}

void GameManager::HandleInput() {
  if (!AcceptsTaps()) return;
  engine::InputState& input = engine::Engine::Get().Input();
  if (!input.GetMouseButtonDown()) return;
  // A tap on a button of the interface is the button's, not the stack's behind it.
  if (engine::EventSystem::IsPointerOverGameObject()) return;
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  const engine::Vec2 screen = input.MousePosition();
  const engine::Vec3 world = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
  engine::BoxCollider2D* hit = engine::Physics2D::OverlapPoint(world.xy());
  Tube* tube = hit ? hit->FindParentOfType<Tube>() : nullptr;
  if (tube && tube->box2d != hit) tube = nullptr;  // some other collider inside a stack
  TapTube(tube, hit != nullptr && tube == nullptr);
}

bool GameManager::TapTube(Tube* tube, bool hitOther) {
  if (!AcceptsTaps()) return false;
  const bool forced = _IsTutorial && mForceTube != -1;
  if (tube) {
    if (forced && (mForceTube < 0 || mForceTube >= int32_t(tubes.size()) || tubes[size_t(mForceTube)] != tube))
      return false;
    if (tube->isTransitionLayering) return false;
    GameHelper::Vibration(20, -1);
    forceWait = false;
    ProcessTubeTouch(tube);
    return true;
  }
  if (!hitOther && forced) return false;
  if (!selectedBalls.empty()) DeselectAndResetBalls();
  return true;
}

void GameManager::LowerAll(const std::vector<Ball*>& balls) {
  for (Ball* b : balls)
    if (b) b->Deselect();
}

// Lowers the run into its slots without a sound (the sound is for a tap on empty space).
void GameManager::DropRunBack(Tube* source) {
  std::vector<Ball*> run;
  run.swap(selectedBalls);
  LowerAll(run);
  if (source) source->ReloadPosition(true, true);
  DeselectAndResetBalls();
}

void GameManager::ProcessTubeTouch(Tube* tube) {
  if (selectedBalls.empty()) {
    SelectConsecutiveBalls(tube);
    return;
  }
  Tube* source = TubeOf(selectedBalls.front());
  if (!source) {
    DeselectAndResetBalls();  // logs the lost source and lowers the run where it is
    return;
  }
  if (tube == source) {
    DropRunBack(source);
    return;
  }
  const bool curtain = tube->tubeType == TubeType::Curtain;
  if (curtain && tube->IsCurtainShown()) return;  // the run stays picked up
  if (!curtain) {
    if (tube->tubeType == TubeType::Spawner) {
      DropRunBack(source);
      SelectConsecutiveBalls(tube);
      return;
    }
    if (tube->IsMappleShown()) {
      tube->PlayLeafAnim();
      return;
    }
    // The colour rule holds whether or not the stack had leaves: a SpecialColor stack that
    // took another colour would refuse the block on arrival and lose it.
    const int32_t required = tube->GetAllowedId();
    const bool colourStack =
        tube->tubeType == TubeType::SpecialColorToSpawner || tube->tubeType == TubeType::SpecialColor;
    if (colourStack && required >= 0 && selectedBalls.front()->id != required) {
      DropRunBack(source);
      return;
    }
  }
  const int32_t n = CalculateMovableBallCount(tube);
  if (n <= 0) {
    DropRunBack(source);
    SelectConsecutiveBalls(tube);
    return;
  }
  // The top blocks move: highest slot first.
  std::vector<Ball*> run = selectedBalls;
  auto& layer = source->ballsInTube();
  auto slotOf = [&](Ball* b) { return std::find(layer.begin(), layer.end(), b) - layer.begin(); };
  std::stable_sort(run.begin(), run.end(), [&](Ball* a, Ball* b) { return slotOf(a) > slotOf(b); });
  std::vector<Ball*> moving(run.begin(), run.begin() + std::min<size_t>(size_t(n), run.size()));
  std::vector<Ball*> staying(run.begin() + std::ptrdiff_t(moving.size()), run.end());
  moveHistory.push_back({moving, source, tube, source->idLayerBall});
  selectedBalls.clear();
  if (!staying.empty()) {
    LowerAll(staying);
    source->ReloadPosition(true, true);
  }
  StartCoroutine(MoveBallsSequentially(std::move(moving), source, tube));
  if (onMovePlayed) onMovePlayed(board::Move::Pour(IndexOf(source), IndexOf(tube)));
}

void GameManager::SelectConsecutiveBalls(Tube* tube) {
  selectedBalls.clear();
  auto& balls = tube->ballsInTube();
  if (balls.empty() || tube->IsCurtainShown()) return;
  if (tube->IsMappleShown()) {
    tube->PlayLeafAnim();
    return;
  }
  if (tube->tubeType == TubeType::Ice) {
    tube->PlaySnow();
    return;
  }
  if (tube->IsTubeFullyComplete()) return;

  mStarted = true;
  Ball* top = balls.back();
  selectedBalls.push_back(top);
  top->Select();
  for (int32_t k = int32_t(balls.size()) - 2; k >= 0; --k) {
    Ball* b = balls[size_t(k)];
    if (!b || b->IsCovered() || b->id != top->id) break;
    selectedBalls.push_back(b);
    b->Select();
  }
  StartCoroutine(SoundingSelect(int32_t(selectedBalls.size())));
  if (_IsTutorial) ShowDropMarkers(tube, top->id);
}

engine::Routine GameManager::SoundingSelect(int32_t cc) {
  for (int32_t i = 0; i < cc; ++i) {
    if (i > 0) co_await engine::Wait(0.05);
    PlaySfx(SoundName::TouchHandle, GM_SoundManager::PlayType::Duplicate);
  }
}

void GameManager::ShowDropMarkers(Tube* picked, int32_t color) {
  for (Tube* u : tubes) {
    if (u == picked) continue;
    auto& balls = u->ballsInTube();
    const int32_t count = int32_t(balls.size());
    const bool topMatches = !balls.empty() && balls.back() && balls.back()->id == color;
    bool can = false, cannot = false, keepCan = false;
    if (u->tubeType == TubeType::Locker) {
      if (count == u->GetMaxBallCapacity()) {
        cannot = true;
        keepCan = true;
      } else if (count > 0 && !topMatches) {
        cannot = true;
      } else {
        can = true;
      }
    } else if (count == 0) {
      can = true;
    } else if (!topMatches) {
      cannot = true;
    } else if (count >= u->maxBallCapacity) {
      continue;  // a full stack of this colour keeps whatever it showed
    } else {
      can = true;
    }
    if (can)
      ShowAtPeak(u->objPlaceable, u);
    else if (!keepCan)
      SetShown(u->objPlaceable, false);
    if (cannot)
      ShowAtPeak(u->objNotPlace, u);
    else
      SetShown(u->objNotPlace, false);
  }
}

void GameManager::HideAllMarkers() {
  for (Tube* t : tubes) {
    SetShown(t->objPlaceable, false);
    SetShown(t->objNotPlace, false);
  }
}

int32_t GameManager::CalculateMovableBallCount(Tube* destinationTube) {
  const int32_t k = int32_t(selectedBalls.size());
  auto& balls = destinationTube->ballsInTube();
  if (!balls.empty()) {
    const Ball* top = balls.back();
    const int32_t free = std::max(0, destinationTube->GetMaxBallCapacity() - int32_t(balls.size()));
    int32_t count = 0;
    for (const Ball* b : selectedBalls) {
      if (count >= free || !top || !b || b->id != top->id) break;
      ++count;
    }
    return count;
  }
  if (destinationTube->tubeType == TubeType::Spawner) return 0;
  if (destinationTube->tubeType == TubeType::SpecialColorToSpawner && destinationTube->GetAllowedId() == -1) return 0;
  return std::min(k, destinationTube->GetMaxBallCapacity());
}

void GameManager::DeselectAndResetBalls() {
  if (_IsTutorial) HideAllMarkers();
  if (selectedBalls.empty()) return;
  PlaySfx(SoundName::TouchHandle2, GM_SoundManager::PlayType::Single);
  Tube* source = TubeOf(selectedBalls.front());
  std::vector<Ball*> run;
  run.swap(selectedBalls);
  LowerAll(run);
  if (!source) {
    engine::Log::Error("Lỗi: Không tìm thấy ống nguồn cho bóng được chọn khi gọi DeselectAndResetBalls!");
    return;
  }
  source->ReloadPosition(true, true);
}

void GameManager::DeselectAllBalls() {
  std::vector<Ball*> run;
  run.swap(selectedBalls);
  LowerAll(run);
}
