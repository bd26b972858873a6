#pragma once
// IBoosterSlots: the game screen's booster slots as the store popups see them. A popup that
// has just added boosters refreshes the slot of that booster through it, without building
// against the game screen itself.
#include "board/level/game_defs.h"

class IBoosterSlots {
 public:
  virtual ~IBoosterSlots() = default;
  // Shows the current count of that booster.
  virtual void ReloadItem(BoosterItem item) = 0;
};
