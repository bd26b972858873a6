/*
 * Assembles a stack slot's lock and plays its opening. CreateLocker copies the pictures and sparks
 * that board_art makes into the Locker's fields, and SetVisual and Unlock then work through those
 * pointers.
 */
#include "board/locker.h"

#include "board/board_art.h"
#include "engine/tween_shortcuts.h"
#include "framework/motion_settings.h"

// A missing padlock or picture leaves the art as it was.
void Locker::SetVisual(bool isTop) {
  if (mLockObj && sprVisuals[isTop ? 0 : 1]) mLockObj->art = sprVisuals[isTop ? 0 : 1];
}

void Locker::Unlock() {
  if (mFx) mFx->Play();
  engine::Sprite* frame = sprFrame;
  engine::Sprite* lock = mLockObj;
  const float fade = MotionSettings::Board(0.25f);
  // Reduce motion: the lock goes at once and its frame fades, with no swell.
  if (!MotionSettings::Lively()) {
    if (lock) lock->SetActive(false);
    engine::DOFade(frame, 0.f, fade).SetTarget(this);
    return;
  }
  // The sprites are captured by value because this callback runs after Unlock has returned.
  engine::DOScale(lock, 1.5f, MotionSettings::Board(0.3f)).SetTarget(this).OnComplete([lock, frame, fade] {
    if (lock) lock->SetActive(false);
    engine::DOFade(frame, 0.f, fade);
  });
}

Locker* CreateLocker(engine::Node* parent) {
  auto* locker = parent->AddChild<Locker>("Locker");
  board_art::LockerVisual visual = board_art::CreateLockerVisual(locker);
  locker->mFx = visual.fx;
  locker->mLockObj = visual.lockObj;
  locker->sprFrame = visual.frame;
  locker->sprVisuals = visual.sprVisuals;
  return locker;
}
