// The player's side of the board: which taps are taken, and what the model says a tap on a
// stack does (pick up its top run, keep or drop the run held, or move part of it), shown on
// the stacks and blocks.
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
#include "device/game_helper.h"

namespace {

// A null node counts as hidden, so a popup that was never assigned does not block taps.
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

// Both HandleInput and TapTube ask this, so a tap made by PlayMove obeys the same gate as a mouse
// press. BuildModel leaves rules_ null when a level cannot be played, which shuts the board here.
// isMoving covers the time blocks are flying, for a move as well as an undo.
bool GameManager::AcceptsTaps() const {
  return mGameState == GameState::Play && !forceBooster && !Shown(objHardUi) && !Shown(objSpecialUi) && !isMoving &&
         rules_ != nullptr;
}

void GameManager::ClearHeld() { held_ = {}; }

void GameManager::React(Tube* tube, board::TapReaction reaction) {
  switch (reaction) {
    case board::TapReaction::LeavesShake: tube->PlayLeafAnim(); break;
    case board::TapReaction::Snow: tube->PlaySnow(); break;
    case board::TapReaction::None: break;
  }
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
  // The second argument separates two cases with a null stack: true when some other collider was
  // hit, false for empty space. TapTube treats them differently only while a tutorial forces a
  // stack.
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
  if (!held_.Empty()) DeselectAndResetBalls();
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
  ClearHeld();
  LowerAll(run);
  if (source) source->ReloadPosition(true, true);
  DeselectAndResetBalls();
}

void GameManager::ProcessTubeTouch(Tube* tube) {
  const int32_t tapped = IndexOf(tube);
  if (!rules_ || tapped < 0) return;
  if (held_.Empty()) {
    SelectConsecutiveBalls(tube);
    return;
  }
  if (held_.from >= int32_t(tubes.size())) {
    DeselectAndResetBalls();  // logs the lost source and lowers the run where it is
    return;
  }
  Tube* source = tubes[size_t(held_.from)];
  const board::TapOutcome out = rules_->Tap(position_, held_, tapped);
  switch (out.run) {
    case board::TapOutcome::Run::None:
    case board::TapOutcome::Run::Kept:
      React(tube, out.reaction);  // the run stays picked up
      return;
    case board::TapOutcome::Run::DroppedBack:
      DropRunBack(source);
      if (tube == source) return;
      React(tube, out.reaction);
      if (!out.picked.Empty()) SelectRun(tube, out.picked);
      return;
    case board::TapOutcome::Run::Moves:
      Apply(board::Move::Pour(held_.from, tapped), Road::Tap);
      return;
  }
}

void GameManager::SelectConsecutiveBalls(Tube* tube) {
  selectedBalls.clear();
  ClearHeld();
  const int32_t index = IndexOf(tube);
  if (!rules_ || index < 0) return;
  board::TapReaction reaction = board::TapReaction::None;
  const int32_t count = rules_->PickUp(position_, index, &reaction);
  React(tube, reaction);
  if (count > 0) SelectRun(tube, rules_->PickUpRun(position_, index));
}

// The run the model picked up is held; its blocks are lifted, top first.
void GameManager::SelectRun(Tube* tube, const board::Selection& run) {
  selectedBalls.clear();
  ClearHeld();
  auto& balls = tube->ballsInTube();
  if (balls.empty()) return;
  held_ = run;
  mStarted = true;
  const int32_t count = run.count;
  for (int32_t k = int32_t(balls.size()) - 1; k >= 0 && int32_t(selectedBalls.size()) < count; --k) {
    Ball* b = balls[size_t(k)];
    if (!b) break;
    selectedBalls.push_back(b);
    b->Select();
  }
  StartCoroutine(SoundingSelect(int32_t(selectedBalls.size())));
  if (_IsTutorial) ShowDropMarkers(tube);
}

engine::Routine GameManager::SoundingSelect(int32_t cc) {
  for (int32_t i = 0; i < cc; ++i) {
    if (i > 0) co_await engine::Wait(0.05);
    PlaySfx(SoundName::TouchHandle, GM_SoundManager::PlayType::Duplicate);
  }
}

// A lesson's markers say what the rules say: "can" where the held run would pour, "cannot"
// where it would not (a shown curtain, leaves, a spawner, a required colour included). A
// full stack keeps what it showed (a Locker: "cannot" on), so a full column of the run's
// colour does not flicker as the player picks up from beside it.
void GameManager::ShowDropMarkers(Tube* picked) {
  if (!rules_ || held_.Empty()) return;
  const board::PositionView view = ReadView();
  for (size_t i = 0; i < tubes.size(); ++i) {
    Tube* u = tubes[i];
    if (u == picked) continue;
    switch (view.Marker(held_, int32_t(i))) {
      case board::DropMarker::Can:
        ShowAtPeak(u->objPlaceable, u);
        SetShown(u->objNotPlace, false);
        break;
      case board::DropMarker::Cannot:
        SetShown(u->objPlaceable, false);
        ShowAtPeak(u->objNotPlace, u);
        break;
      case board::DropMarker::CannotKeepCan: ShowAtPeak(u->objNotPlace, u); break;
      case board::DropMarker::Unchanged: break;
    }
  }
}

void GameManager::HideAllMarkers() {
  for (Tube* t : tubes) {
    SetShown(t->objPlaceable, false);
    SetShown(t->objNotPlace, false);
  }
}

int32_t GameManager::CalculateMovableBallCount(Tube* destinationTube) {
  const board::Selection held = HeldRun();
  const int32_t to = IndexOf(destinationTube);
  if (!rules_ || held.Empty() || to < 0) return 0;
  return rules_->Movable(position_, held.from, held.count, held.color, to);
}

void GameManager::DeselectAndResetBalls() {
  if (_IsTutorial) HideAllMarkers();
  if (held_.Empty() && selectedBalls.empty()) return;
  PlaySfx(SoundName::TouchHandle2, GM_SoundManager::PlayType::Single);
  Tube* source = held_.from >= 0 && size_t(held_.from) < tubes.size() ? tubes[size_t(held_.from)] : nullptr;
  std::vector<Ball*> run;
  run.swap(selectedBalls);
  ClearHeld();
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
  ClearHeld();
  LowerAll(run);
}
