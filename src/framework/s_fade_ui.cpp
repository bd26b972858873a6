/*
 * Tweens a canvas group's alpha over mTimeFading; without a group every call here does nothing.
 */
#include "framework/s_fade_ui.h"

#include "engine/tween_shortcuts.h"

void SFadeUi::OnEnable() {
  if (callOnEnable && mCanvas) FadeIn();
}

void SFadeUi::FadeIn() {
  if (!mCanvas) return;
  mCanvas->alpha = 0;
  engine::DOFade(mCanvas, 1.f, mTimeFading);
}

void SFadeUi::FadeOut() {
  if (!mCanvas) return;
  engine::DOFade(mCanvas, 0.f, mTimeFading);
}
