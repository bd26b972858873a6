/*
 * Plays a panel's opening and closing effects around switching it on and off. Show switches the
 * panel on and the enable handler starts the entry; OnCloseClick starts the exit, and the panel
 * stays on until the tween's end callback switches it off. Both go through InitFxScale, which
 * scales the main frame or, under reduced motion, fades in place.
 */
#include "framework/gm_panel.h"

#include <typeinfo>

#include "engine/owned_callback.h"
#include "engine/tween_shortcuts.h"
#include "framework/class_name.h"
#include "framework/motion_settings.h"

void GM_Panel::OnEnable() {
  if (onEnableFx == OnEnableFx::Scale || onEnableFx == OnEnableFx::Force) InitFxScale(true);
}

void GM_Panel::OnDisable() {}

void GM_Panel::Start() {}

void GM_Panel::Hide() { SetActive(false); }

void GM_Panel::OnCloseClick() {
  // Force animates the opening only; a panel set to it closes at once.
  if (onEnableFx == OnEnableFx::Scale) {
    InitFxScale(false);  // switches the panel off when the shrink ends
    return;
  }
  SetActive(false);
}

void GM_Panel::Show() {
  // A closing fade with canFadeAll ends at opacity 0, which would leave the next showing
  // invisible.
  if (popupCanvasGroup) popupCanvasGroup->alpha = 1;
  SetActive(true);
}

void GM_Panel::SetShowType(ShowType ss) {
  showType = ss;
  if (ss == ShowType::NotHide) SetAsLastSibling();
}

void GM_Panel::InitFxScale(bool onEnable) {
  // Closing during the opening must stop the older tween, or its callback would switch the panel
  // back on.
  engine::DOKill(mainFrame);
  engine::DOKill(popupCanvasGroup);
  if (!mainFrame) {
    // Nothing to scale: the effect ends at once.
    SetActive(onEnable);
    return;
  }
  mainFrame->SetLocalPosition(originalMainFramePosition);
  if (!MotionSettings::Lively()) {
    FadeInPlace(onEnable);
    return;
  }
  // The scale jumps to its start value, so closing a half-grown frame begins at full size.
  mainFrame->SetLocalScale(onEnable ? 0.f : 1.f);
  engine::Image* frame = mainFrame;
  engine::DOScale(frame, onEnable ? 1.f : 0.f, mTimeDoFx)
      .SetEase(onEnable ? easeTypeOnEnable : easeTypeOnDisable)
      .OnComplete(engine::OwnedCallback<void()>(this, [frame, onEnable](GM_Panel& self) {
        engine::DOKill(frame);
        self.SetActive(onEnable);
      }));
  if (canFadeAll && popupCanvasGroup) {
    popupCanvasGroup->alpha = onEnable ? 0.f : 1.f;
    engine::DOFade(popupCanvasGroup, onEnable ? 1.f : 0.f, mTimeDoFx);
  }
}

void GM_Panel::FadeInPlace(bool onEnable) {
  // Reduce motion: the panel stands at its full size and only its opacity changes.
  mainFrame->SetLocalScale(1.f);
  engine::CanvasGroup* group = popupCanvasGroup;
  if (!group) {
    SetActive(onEnable);
    return;
  }
  group->alpha = onEnable ? 0.f : 1.f;
  engine::DOFade(group, onEnable ? 1.f : 0.f, mTimeDoFx)
      .OnComplete(engine::OwnedCallback<void()>(this, [onEnable](GM_Panel& self) {
        if (!onEnable && self.popupCanvasGroup) self.popupCanvasGroup->alpha = 1.f;  // ready for the next showing
        self.SetActive(onEnable);
      }));
}

void GM_Panel::AutoSetup() {
  if (auto* frame = dynamic_cast<engine::Image*>(Find("MainFrame"))) mainFrame = frame;
  for (auto& child : Children())
    if (auto* group = dynamic_cast<engine::CanvasGroup*>(child.get())) {
      popupCanvasGroup = group;
      break;
    }
}

const std::string& GM_Panel::ClassName() const {
  // Not to be called from a constructor: typeid would yield the base class there, and that name
  // would be kept.
  if (className_.empty()) className_ = SimpleClassName(typeid(*this));
  return className_;
}
