// Locker stacks: every slot starts locked; each Key booster the model spends on the stack
// opens the lowest lock left (and its usable capacity grows by one).
#include "board/locker.h"
#include "board/tube.h"
#include "board/tube_internal.h"
#include "framework/sound_manager.h"

using namespace tube_detail;

void Tube::SetupLockers() {
  if (tubeType != TubeType::Locker) return;
  lockCount = maxBallCapacity;
  const float raise = maxBallCapacity == 1 ? 0.2f : 0.f;
  for (int32_t k = 0; k < maxBallCapacity; ++k) {
    Locker* lock = CreateLocker(this);
    lock->SetWorldPosition(GetBallPosition(k) + engine::Vec3(0, raise, 0));
    lock->SetVisual(k == maxBallCapacity - 1);
    lockers.push_back(lock);
  }
  // Whether it is a locked storage (drawn with the storage frame) is the model's to say: the
  // frame is set with the level's start (ShowInitialState).
  SetShown(objStorage, false);
}

bool Tube::OpenLocker() {
  if (lockers.empty()) return false;
  Locker* lock = lockers.front();
  lockers.erase(lockers.begin());
  if (lock) lock->Unlock();
  --lockCount;
  PlaySfx(SoundName::KeyUnlock, GM_SoundManager::PlayType::Single);
  return true;
}
