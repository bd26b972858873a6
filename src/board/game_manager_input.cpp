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
#include "online/game_helper.h"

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

// Puts the lifted blocks into the model's terms: source index, count, and the id of the first
// block. Three blocks of id 4 lifted from stack 2 give {2, 3, 4}. The result is an empty selection
// when nothing is held or the first block is in no stack of the board.
board::Selection GameManager::HeldRun() const {
  if (selectedBalls.empty() || !selectedBalls.front()) return {};
  const int32_t from = IndexOf(TubeOf(selectedBalls.front()));
  if (from < 0) return {};
  return {int8_t(from), uint8_t(selectedBalls.size()), int8_t(selectedBalls.front()->id)};
}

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

// Returns whether the tap was taken, not whether a block moved: a tap on a stack that gives
// nothing still returns true. PlayMove therefore looks at selectedBalls and moveHistory to learn
// what happened.
bool GameManager::TapTube(Tube* tube, bool hitOther) {
  if (!AcceptsTaps()) return false;
  const bool forced = _IsTutorial && mForceTube != -1;
  if (tube) {
    // The range is tested before the index is used. With four stacks, a forced value of 4 matches
    // no stack, so every tap on a stack is refused.
    if (forced && (mForceTube < 0 || mForceTube >= int32_t(tubes.size()) || tubes[size_t(mForceTube)] != tube))
      return false;
    if (tube->isTransitionLayering) return false;
    GameHelper::Vibration(20, -1);
    forceWait = false;
    ProcessTubeTouch(tube);
    return true;
  }
  // While a stack is forced, a tap on empty space is refused and the run stays lifted; a tap on
  // another collider still lowers it.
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
  // selectedBalls is already empty, so this call hides the tutorial markers and returns before it
  // plays its sound.
  DeselectAndResetBalls();
}

// With nothing held, the tap tries to lift a run. Otherwise the model decides the outcome from the
// held run and the tapped index, and the branches below show it.
void GameManager::ProcessTubeTouch(Tube* tube) {
  const int32_t tapped = IndexOf(tube);
  if (!rules_ || tapped < 0) return;
  if (selectedBalls.empty()) {
    SelectConsecutiveBalls(tube);
    return;
  }
  Tube* source = TubeOf(selectedBalls.front());
  if (!source) {
    DeselectAndResetBalls();  // logs the lost source and lowers the run where it is
    return;
  }
  // Taken by value because held.from is still needed for MovePlayed after selectedBalls has been
  // cleared.
  const board::Selection held = HeldRun();
  const board::TapOutcome out = rules_->Tap(position_, held, tapped);
  switch (out.run) {
    case board::TapOutcome::Run::None:
    case board::TapOutcome::Run::Kept:
      React(tube, out.reaction);  // the run stays picked up
      return;
    case board::TapOutcome::Run::DroppedBack:
      DropRunBack(source);
      if (tube == source) return;
      React(tube, out.reaction);
      // The tapped stack's own run replaces the one just put down, with the count the model gave.
      if (!out.picked.Empty()) SelectRun(tube, out.picked.count);
      return;
    case board::TapOutcome::Run::Moves: break;
  }
  // The top blocks move: highest slot first.
  std::vector<Ball*> run = selectedBalls;
  auto& layer = source->ballsInTube();
  // Gives a block's index in the source's current layer. With the held blocks in slots 3, 2 and 1
  // and out.moves at 2, the blocks in slots 3 and 2 move and the one in slot 1 stays.
  auto slotOf = [&](Ball* b) { return std::find(layer.begin(), layer.end(), b) - layer.begin(); };
  std::stable_sort(run.begin(), run.end(), [&](Ball* a, Ball* b) { return slotOf(a) > slotOf(b); });
  std::vector<Ball*> moving(run.begin(), run.begin() + std::min<size_t>(size_t(out.moves), run.size()));
  std::vector<Ball*> staying(run.begin() + std::ptrdiff_t(moving.size()), run.end());
  Move record{moving, source, tube, {}};
  board::Events events;
  // The model's position changes here, before any block flies. The call also fills the events
  // shown on landing and the undo data, so it must come before the record is moved into the
  // history.
  rules_->ApplyKnown(position_, held.from, tapped, out.moves, held.color, &events, &record.undo);
  moveHistory.push_back(std::move(record));
  selectedBalls.clear();
  MovePlayed(board::Move::Pour(held.from, tapped));
  if (!staying.empty()) {
    LowerAll(staying);
    source->ReloadPosition(true, true);
  }
  StartCoroutine(MoveBallsSequentially(std::move(moving), source, tube, std::move(events)));
}

// The model says how many blocks come up. A count of zero lifts nothing, but the stack still shows
// its reaction.
void GameManager::SelectConsecutiveBalls(Tube* tube) {
  selectedBalls.clear();
  const int32_t index = IndexOf(tube);
  if (!rules_ || index < 0) return;
  board::TapReaction reaction = board::TapReaction::None;
  const int32_t count = rules_->PickUp(position_, index, &reaction);
  React(tube, reaction);
  if (count > 0) SelectRun(tube, count);
}

// Lifts the top `count` blocks of the stack, top first, as the model picked them up.
void GameManager::SelectRun(Tube* tube, int32_t count) {
  selectedBalls.clear();
  auto& balls = tube->ballsInTube();
  if (balls.empty()) return;
  mStarted = true;
  // Walks down from the top: with five blocks and a count of 2, indices 4 and 3 are lifted. A null
  // slot ends the run early, so the sounds below follow the number really lifted.
  for (int32_t k = int32_t(balls.size()) - 1; k >= 0 && int32_t(selectedBalls.size()) < count; --k) {
    Ball* b = balls[size_t(k)];
    if (!b) break;
    selectedBalls.push_back(b);
    b->Select();
  }
  StartCoroutine(SoundingSelect(int32_t(selectedBalls.size())));
  if (_IsTutorial) ShowDropMarkers(tube, balls.back()->id);
}

engine::Routine GameManager::SoundingSelect(int32_t cc) {
  for (int32_t i = 0; i < cc; ++i) {
    if (i > 0) co_await engine::Wait(0.05);
    PlaySfx(SoundName::TouchHandle, GM_SoundManager::PlayType::Duplicate);
  }
}

// Marks where a run of this colour could go. With a capacity of 4, a plain stack topped by the
// colour shows the placeable marker at three blocks, is left alone at four, and shows the other
// marker if its top differs.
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
        // A full Locker shows the refusing marker whatever its top colour, and its placeable
        // marker is left as it was.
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
  const board::Selection held = HeldRun();
  const int32_t to = IndexOf(destinationTube);
  if (!rules_ || held.Empty() || to < 0) return 0;
  return rules_->Movable(position_, held.from, held.count, held.color, to);
}

void GameManager::DeselectAndResetBalls() {
  // Comes before the empty test because DropRunBack relies on the markers going even when no run
  // is held.
  if (_IsTutorial) HideAllMarkers();
  if (selectedBalls.empty()) return;
  PlaySfx(SoundName::TouchHandle2, GM_SoundManager::PlayType::Single);
  // The source must be looked up before the swap empties selectedBalls.
  Tube* source = TubeOf(selectedBalls.front());
  std::vector<Ball*> run;
  run.swap(selectedBalls);
  LowerAll(run);
  if (!source) {
    // The message is Vietnamese: no source stack was found for the selected block.
    engine::Log::Error("Lỗi: Không tìm thấy ống nguồn cho bóng được chọn khi gọi DeselectAndResetBalls!");
    return;
  }
  source->ReloadPosition(true, true);
}

// Lowers the run without a sound and without ReloadPosition, so the caller has to put the blocks
// back in their slots, as UndoMoveSequentially does.
void GameManager::DeselectAllBalls() {
  std::vector<Ball*> run;
  run.swap(selectedBalls);
  LowerAll(run);
}
