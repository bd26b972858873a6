/*
 * Turns pointer events into scaling, sound, vibration and the button's own events, and switches
 * its enabled look. Interacable gates them: while it is false, presses leave the scale alone and a
 * click raises onClickFail instead of onClick. SetButtonState sets that flag together with the art
 * and text colours.
 */
#include "framework/gm_button.h"

#include "device/game_helper.h"
#include "engine/owned_callback.h"
#include "engine/tween_shortcuts.h"
#include "framework/grey_art.h"

void GM_Button::OnPointerDown() {
  if (!Interacable) return;
  if (!canHold) {
    engine::DOKill(this);
    engine::DOScale(this, multiScale, multiDuration).SetEase(easeType);
    return;
  }
  // Each pass squeezes again from where the button stands; earlier tweens are left alone
  // on purpose, so a press that lands mid-release keeps moving smoothly.
  engine::DOScale(this, multiScale, holdDuration)
      .SetEase(easeType)
      .SetLoops(-1, engine::LoopType::Restart)
      .OnStepComplete(engine::OwnedCallback<void()>(this, [](GM_Button& self) {
        // Runs once per holdDuration until OnPointerUp or SetButtonState(false) kills the endless
        // tween.
        self.onHold.Invoke();
        PlaySfx(self.ClickSound(), GM_SoundManager::PlayType::Single);
      }));
}

void GM_Button::OnPointerUp() {
  if (!Interacable) return;
  engine::DOKill(this);
  engine::DOScale(this, 1.f, multiDuration).SetEase(easeType);
}

void GM_Button::OnPointerClick() {
  // Hidden even when the button is disabled and the click fails.
  if (objDeactiveClick) objDeactiveClick->SetActive(false);
  if (!Interacable) {
    onClickFail.Invoke();
    return;
  }
  onClick.Invoke();
  PlaySfx(ClickSound(), GM_SoundManager::PlayType::Single);
  GameHelper::Vibration(20, -1);
}

void GM_Button::SetButtonState(bool state) {
  if (objActiveFollow) objActiveFollow->SetActive(state);
  Interacable = state;
  if (buttonImage) ApplyLook(buttonImage, state);
  for (engine::Image* img : imgKeoTheo)
    if (img) ApplyLook(img, state);
  engine::Color textColor = state ? NormalText : DisableText;
  if (buttonText) buttonText->color = textColor;
  if (buttonTextNormal) buttonTextNormal->color = textColor;
  // OnPointerUp returns early once disabled, so a press under way has to be ended here.
  if (!state) {
    engine::DOKill(this);
    SetLocalScale(1.f);
  }
}

void GM_Button::ApplyLook(engine::Image* image, bool normal) {
  auto kept = normalArt_.find(image);
  if (normal) {
    if (kept == normalArt_.end()) return;
    image->art = kept->second;
    normalArt_.erase(kept);
    return;
  }
  if (kept != normalArt_.end()) return;  // already grey
  // The kept original doubles as the mark that the image is grey; enabling puts it back and erases
  // the entry.
  normalArt_[image] = image->art;
  image->art = GreyArt(image->art);
}

void GM_Button::AutoSetup() { buttonImage = FindChildOfType<engine::Image>(); }
