#include "framework/s_scale_ui.h"

#include "engine/time.h"
#include "engine/tween_shortcuts.h"
#include "framework/motion_settings.h"

void SScaleUi::OnEnable() {
  if (isCallOnEnable) Visualize();
}

void SScaleUi::Visualize() {
  // Reduce motion: the elements stand at their size from the start; the panel's fade shows them.
  const bool still = !MotionSettings::Lively();
  for (MoveElement& e : mElements) {
    if (!e.mTarget) continue;
    engine::DOKill(e.mTarget);
    if (!e.mLoaded) {
      e.oriScale = e.mTarget->LocalScale();
      e.mLoaded = true;
    }
    e.mTarget->SetLocalScale(still ? e.oriScale : engine::Vec3{});
  }
  StopCoroutine(stagger_);
  if (still) return;
  stagger_ = StartCoroutine(Stagger(true));
}

void SScaleUi::Reverse() {
  StopCoroutine(stagger_);
  if (!MotionSettings::Lively()) return;
  stagger_ = StartCoroutine(Stagger(false));
}

engine::Routine SScaleUi::Stagger(bool entrance) {
  // Starts are kept on a timeline from the first one, so late waits do not add up.
  double next = engine::Time::time();
  for (size_t i = 0; i < mElements.size(); ++i) {
    MoveElement& e = mElements[i];
    if (engine::Node* target = e.mTarget) {
      // Reverse can come before any Visualize, leaving the resting scale still to be captured.
      if (!e.mLoaded) {
        e.oriScale = target->LocalScale();
        e.mLoaded = true;
      }
      target->SetLocalScale(entrance ? engine::Vec3{} : e.oriScale);
      engine::Tween& t = engine::DOScale(target, entrance ? e.oriScale : engine::Vec3{}, e.mDuration).SetEase(e.mEase);
      if (entrance) t.OnComplete([target] { engine::DOKill(target); });
    }
    // An element without a target still takes up its delay.
    next += mElements[i].mTimeNext;
    if (double left = next - engine::Time::time(); left > 0) co_await engine::Wait(left);
  }
}
