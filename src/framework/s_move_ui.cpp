#include "framework/s_move_ui.h"

#include "engine/tween_shortcuts.h"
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
  if (e.mLoaded || !e.mTarget) return;
  e.oriPos = e.mTarget->LocalPosition();
  e.mLoaded = true;
}

void SMoveUi::Visualize() {
  if (safeAreaUI && !safeAreaUI->_Initialized) safeAreaUI->SafeInitialize();
  for (MoveElement& e : mElements) Capture(e);
  StopCoroutine(stagger_);
  stagger_ = StartCoroutine(Stagger());
}

engine::Routine SMoveUi::Stagger() {
  for (size_t i = 0; i < mElements.size(); ++i) {
    Slide(mElements[i]);
    // The list may not change while a stagger runs; the index is re-read after each wait.
    if (mElements[i].mTimeNext > 0) co_await engine::Wait(mElements[i].mTimeNext);
  }
}

void SMoveUi::Slide(MoveElement& e) {
  engine::Node* target = e.mTarget;
  if (!target) return;
  engine::Vec3 p = target->LocalPosition();
  float from = OffscreenValue(e.moveType);
  bool horizontal = Horizontal(e.moveType);
  if (horizontal) p.x = from;
  else p.y = from;
  target->SetLocalPosition(p);
  engine::Tween& t = horizontal ? engine::DOLocalMoveX(target, e.oriPos.x, e.mDuration)
                                : engine::DOLocalMoveY(target, e.oriPos.y, e.mDuration);
  t.SetEase(e.mEase).OnComplete([target] { engine::DOKill(target); });
}

void SMoveUi::Reverse() {
  for (MoveElement& e : mElements) {
    engine::Node* target = e.mTarget;
    if (!target) continue;
    Capture(e);
    bool horizontal = Horizontal(e.moveType);
    engine::Vec3 p = target->LocalPosition();
    if (horizontal) p.x = e.oriPos.x;
    else p.y = e.oriPos.y;
    target->SetLocalPosition(p);
    float to = OffscreenValue(e.moveType);
    engine::Tween& t = horizontal ? engine::DOLocalMoveX(target, to, e.mDuration)
                                  : engine::DOLocalMoveY(target, to, e.mDuration);
    t.SetEase(e.mEase).OnComplete([target] { engine::DOKill(target); });
  }
}
