/*
 * Builds a lock from its pictures and plays its opening. CreateLocker fills the pointers that the
 * other two methods use, so it has to come first.
 */
#include "board/locker.h"

#include "board/board_art.h"
#include "engine/tween_shortcuts.h"

void Locker::SetVisual(bool isTop) {
  if (mLockObj && sprVisuals[isTop ? 0 : 1]) mLockObj->art = sprVisuals[isTop ? 0 : 1];
}

void Locker::Unlock() {
  if (mFx) mFx->Play();
  engine::Sprite* frame = sprFrame;
  engine::Sprite* lock = mLockObj;
  // The bars start to fade once the padlock's 0.3 s swell has ended, so the whole opening takes
  // 0.55 s.
  engine::DOScale(lock, 1.5f, 0.3f).SetTarget(this).OnComplete([lock, frame] {
    if (lock) lock->SetActive(false);
    engine::DOFade(frame, 0.f, 0.25f);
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
