// Layer transitions: a sorted and full layer bows out block by block and, when the stack has
// more layers, the reloader swaps the next one in. The restore routine takes the sorted look
// back (after a transition, and when undo takes a block out of a complete stack). Also the
// arrows that tell a player more layers are coming, and the lesson highlight.
#include <algorithm>
#include <memory>

#include "board/ball.h"
#include "board/game_manager.h"
#include "board/tube.h"
#include "board/tube_internal.h"
#include "engine/log.h"
#include "engine/owned_callback.h"
#include "engine/skeleton.h"
#include "engine/tween_shortcuts.h"
#include "framework/sound_manager.h"

using namespace tube_detail;

namespace {

engine::SkeletonAnim* ReloaderAnim(engine::Node* reloaderChild) {
  if (!reloaderChild) return nullptr;
  if (auto* anim = dynamic_cast<engine::SkeletonAnim*>(reloaderChild)) return anim;
  return reloaderChild->FindChildOfType<engine::SkeletonAnim>();
}

std::vector<engine::Weak<Ball>> WeakCopy(const std::vector<Ball*>& balls) {
  std::vector<engine::Weak<Ball>> copy;
  copy.reserve(balls.size());
  for (Ball* b : balls) copy.emplace_back(b);
  return copy;
}

}  // namespace

void Tube::ReloadLayerBall(bool sorted) {
  if (tubeType == TubeType::SpecialColor) ReloadPosSignal();
  if (!sorted) return;
  std::function<void()> advance;
  if (ModelLayer() > idLayerBall) {
    // The next layer is fixed now: the transition finishes the layer that was sorted.
    const int32_t next = idLayerBall + 1;
    advance = [this, next] {
      SetLayerBallCurrent(next, true, true);
      ShowModelCovers();
    };
  }
  StartCoroutine(ApplyTransitionLayer(std::move(advance)));
}

engine::Routine Tube::ApplyTransitionLayer(std::function<void()> actDone) {
  isTransitionLayering = true;
  const auto finished = WeakCopy(ballsInTube());
  if (GameManager* gm = gameManager) {
    board::Events effects;
    effects.swap(finishEffects);
    if (!finished.empty() && finished.front()) gm->FindCurtainAndOpen(finished.front()->id, effects);
    gm->FindMappleAndOpen(this, effects);
  }
  co_await engine::Wait(PacedWait(0.5));

  const bool lastLayer = !actDone;
  if (lastLayer && botVisual) engine::DOLocalMoveY(botVisual, -0.1f, Paced(1.f));

  for (const auto& weak : finished) {
    Ball* b = weak.get();
    if (!b || !b->_spriteRenderer) continue;
    engine::DOKill(b);
    engine::Weak<Ball> keep(b);
    // The bow is a squash: reduce motion leaves the block as it stands.
    if (MotionSettings::Lively())
      engine::DOScale(b, 0.925f, Paced(0.25f)).OnComplete([keep] {
        if (Ball* ball = keep.get()) ball->PlayDone();
      });
    else
      b->PlayDone();
    co_await engine::Wait(PacedWait(0.1));
  }

  if (lastLayer) {
    if (mVisualSorted) {
      mVisualSorted->SetActive(true);
      engine::DOFade(mVisualSorted, 1.f, Paced(0.35f));
    }
    isTransitionLayering = false;
    UpdateViewArrow(false);
    PlaySfx(SoundName::Merge, GM_SoundManager::PlayType::Single);
    co_return;
  }

  // A stack without reloader art still swaps its layers on the reloader's schedule: the
  // tweens of a missing node keep their time and callbacks.
  SetShown(mVisualReloader, true);
  const engine::Vec3 rest = mVisualReloader ? mVisualReloader->LocalPosition() : engine::Vec3{};
  engine::Node* child = mVisualReloader ? mVisualReloader->GetChild(0) : nullptr;
  if (child) child->SetLocalRotation(0);
  if (auto* anim = ReloaderAnim(child)) {
    anim->timeScale = MotionSettings::SpeedFactor();
    anim->SetAnimation("animation", false);
  }
  SetShown(mVisualReloaderMask, true);
  auto advanced = std::make_shared<bool>(false);
  engine::DOLocalMove(mVisualReloader, {0, -0.2f, 0}, Paced(0.35f))
      .SetTarget(this)
      .OnComplete(engine::OwnedCallback<void()>(this, [actDone, child, rest, advanced](Tube& self) {
        actDone();
        *advanced = true;
        engine::Sequence& back = engine::Tweens().Seq();
        back.SetTarget(&self);
        back.Append(engine::DOLocalRotate(child, 0.f, Paced(0.25f)))
            .Append(engine::DOLocalMove(self.mVisualReloader, rest, Paced(0.5f)))
            .AppendCallback(engine::OwnedCallback<void()>(&self, [](Tube& tube) {
              SetShown(tube.mVisualReloader, false);
              SetShown(tube.mVisualReloaderMask, false);
              tube.UpdateViewArrow(false);
            }));
      }));

  if (tubeType == TubeType::SpecialColorToSpawner) UpdateTubeSpecialColorToSpawner(false);
  if (tubeType == TubeType::SpecialColorToStorage) UpdateTubeSpecialColorToStorage(false);

  co_await ReBackLayer();
  // A stack of fewer than four slots restores faster than the reloader swaps its layers:
  // until the next layer is in, a move must not land on the finished one.
  if (!*advanced) {
    auto swapped = [advanced] { return *advanced; };  // named: see the note in routine.h
    co_await engine::WaitUntil(swapped);
  }
  isTransitionLayering = false;
}

engine::Routine Tube::ReBackLayer() {
  if (isBackingLayer) co_return;
  isBackingLayer = true;
  if (mVisualSorted) {
    engine::DOKill(mVisualSorted);
    engine::DOFade(mVisualSorted, 0.f, Paced(0.25f));
  }
  if (botVisual) engine::DOLocalMoveY(botVisual, -0.15f, Paced(0.5f));

  const auto blocks = WeakCopy(ballsInTube());
  for (const auto& weak : blocks) {
    if (Ball* b = weak.get()) {
      engine::DOKill(b);
      if (MotionSettings::Lively()) b->SetLocalScale(0.95f);
    }
  }
  for (const auto& weak : blocks) {
    if (Ball* b = weak.get()) {
      engine::DOKill(b);
      engine::DOScale(b, 1.f, Paced(0.25f));
    }
    co_await engine::Wait(PacedWait(0.1));
  }
  isBackingLayer = false;
}

void Tube::UpdateViewArrow(bool isInitialize) {
  const std::string line = "UpdateViewArrow: " + Name() + " | isInitialize: " + (isInitialize ? "True" : "False");
  engine::Log::Info(line);
  if (tubeType != TubeType::Reloader && tubeType != TubeType::SpecialColor) return;
  engine::Log::Info(line);
  if (isInitialize) {
    const bool on = tubeType == TubeType::Reloader || ballLayers.size() > 1;
    if (on)
      ActiveArrow();
    else
      DeactiveArrow();
    return;
  }
  if (IsTubeFullyComplete() && idLayerBall == int32_t(ballLayers.size()) - 1) {
    DeactiveArrow();
    engine::Log::Info("DeactiveArrow_0: " + Name());
  } else if (HasFurtherLayer()) {
    ActiveArrow();
    engine::Log::Info("ActiveArrow: " + Name());
  } else {
    DeactiveArrow();
    engine::Log::Info("DeactiveArrow: " + Name());
  }
}

void Tube::ActiveArrow() {
  SetShown(arrowDown, true);
  SetShown(arrowUp, true);
  SetShown(visualMultiLayerReloader, true);
  SetHeight(visualMultiLayerReloader, float(maxBallCapacity) + 0.35f);
  SetLocalPos(arrowUp, {0, SlotsHeight() + 0.35f, 0});
}

void Tube::DeactiveArrow() {
  SetShown(arrowDown, false);
  SetShown(arrowUp, false);
  SetShown(visualMultiLayerReloader, false);
}

void Tube::SetHighlight(bool isActive) {
  if (maxBallCapacity == 4) SetShown(objHighlight, isActive);
  if (maxBallCapacity == 3) SetShown(objHighlight2, isActive);
}
