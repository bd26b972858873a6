#pragma once
// GM_GlobalEvent: the static events through which panels hear about purchases and resource
// changes. Owners add their listeners and must remove them themselves.
#include "framework/game_event.h"

enum class MainResource : int { Gold = 0 };

using GameEventNoParam = GameEvent<>;
// (resource, mDelay): which counter changed and how long its animation may wait.
using GameEventC0 = GameEvent<MainResource, float>;

struct GM_GlobalEvent {
  // The mini shop's gold element, after its gold is credited.
  static inline GameEventNoParam OnBuyGoldFromMiniShop;
  // The shop's packs, after their reward is granted.
  static inline GameEventNoParam OnBuyLimitedFromShop;
  // The save store when gold is spent (Gold, 0.1); the reward popup when gold flies in (Gold, 1).
  static inline GameEventC0 OnUpdateResources;

  // Between tests and runs: nobody listens any more.
  static void ClearAll() {
    OnBuyGoldFromMiniShop.RemoveAllListeners();
    OnBuyLimitedFromShop.RemoveAllListeners();
    OnUpdateResources.RemoveAllListeners();
  }
};
