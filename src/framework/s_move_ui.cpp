/*
 * Slides nodes from off-screen starts to their resting places, staggered by mTimeNext, and sends
 * them back out all at once. Visualize records the resting places, then runs Stagger, which hands
 * each element to Slide in turn; Reverse starts every exit tween in one call. Both directions use
 * the same captured oriPos and move an element along one axis. With reduced motion, entrances
 * place elements directly and exits do nothing.
 */
#include "framework/s_move_ui.h"

#include "engine/time.h"
#include "engine/tween_shortcuts.h"
#include "framework/motion_settings.h"
#include "framework/safe_area_ui.h"

float SMoveUi::OffscreenValue(MoveType type) {
  switch (type) {
    case MoveType::FromLeft: return -x;
    case MoveType::FromRight: return x;
    case MoveType::FromTop: return y;
    case MoveType::FromBottom: return -y;
  }
  return 0;
}

void SMoveUi::OnEnable() {
  if (isCallOnEnable) Visualize();
}

void SMoveUi::Capture(MoveElement& e) {
  // Only the first capture counts: a later one could record a parked or half-slid position as the
  // resting place.
  if (e.mLoaded || !e.mTarget) return;
  e.oriPos = e.mTarget->LocalPosition();
  e.mLoaded = true;
}

void SMoveUi::Visualize() {
  // Settling can move the layout, and Capture never repeats, so it has to come first.
  if (safeAreaUI && !safeAreaUI->_Initialized) safeAreaUI->SafeInitialize();
  for (MoveElement& e : mElements) Capture(e);
  StopCoroutine(stagger_);
  // Reduce motion: nothing slides in; every element stands where it belongs.
  if (!MotionSettings::Lively()) {
    for (MoveElement& e : mElements)
      if (e.mTarget) {
        engine::DOKill(e.mTarget);
        e.mTarget->SetLocalPosition(e.oriPos);
      }
    return;
  }
  if (parkBeforeTurn)
    for (MoveElement& e : mElements) Park(e);
  StopCoroutine(stagger_);
  stagger_ = StartCoroutine(Stagger());
}

engine::Routine SMoveUi::Stagger() {
  // Starts are kept on a timeline from the first one, so a wait that ends a frame late does
  // not push every later element back.
  double next = engine::Time::time();
  for (size_t i = 0; i < mElements.size(); ++i) {
    Slide(mElements[i]);
    // With mTimeNext 0.1 for each, starts are due at 0, 0.1 and 0.2; if the first wait ends at
    // 0.12, the next lasts 0.08.
    next += mElements[i].mTimeNext;
    if (double left = next - engine::Time::time(); left > 0) co_await engine::Wait(left);
  }
}

void SMoveUi::Park(MoveElement& e) {
  if (!e.mTarget) return;
  engine::Vec3 p = e.mTarget->LocalPosition();
  if (Horizontal(e.moveType)) p.x = OffscreenValue(e.moveType);
  else p.y = OffscreenValue(e.moveType);
  e.mTarget->SetLocalPosition(p);
}

void SMoveUi::Slide(MoveElement& e) {
  engine::Node* target = e.mTarget;
  if (!target) return;
  Park(e);
  bool horizontal = Horizontal(e.moveType);
  engine::Tween& t = horizontal ? engine::DOLocalMoveX(target, e.oriPos.x, e.mDuration)
                                : engine::DOLocalMoveY(target, e.oriPos.y, e.mDuration);
  t.SetEase(e.mEase).OnComplete([target] { engine::DOKill(target); });
}

void SMoveUi::Reverse() {
  if (!MotionSettings::Lively()) return;
  for (MoveElement& e : mElements) {
    engine::Node* target = e.mTarget;
    if (!target) continue;
    Capture(e);
    bool horizontal = Horizontal(e.moveType);
    engine::Vec3 p = target->LocalPosition();
    // An exit begun during an entrance starts from rest on the sliding axis, wherever the element
    // had got to.
    if (horizontal) p.x = e.oriPos.x;
    else p.y = e.oriPos.y;
    target->SetLocalPosition(p);
    float to = OffscreenValue(e.moveType);
    engine::Tween& t = horizontal ? engine::DOLocalMoveX(target, to, e.mDuration)
                                  : engine::DOLocalMoveY(target, to, e.mDuration);
    t.SetEase(e.mEase).OnComplete([target] { engine::DOKill(target); });
  }
}
