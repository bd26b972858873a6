#pragma once
// LevelReplay: a won level played again from its marker on the map. The play scene loads
// that level's boards in place of the player's level; nothing is paid or charged (no gold,
// no life spent on giving up or leaving), the player's level stays as it was, and a better
// win improves the level's kept moves, stars and replay.
#include <cstdint>

class LevelReplay {
 public:
  // Starts a replay of level `number` (as the player sees it), which must be won already.
  // False (logged where it is not a second tap) when it is not, or a scene is loading.
  static bool Play(int32_t number);
  static bool Playing() { return number_ > 0; }
  // The level number being replayed, 0 when none.
  static int32_t Number() { return number_; }
  // The run is over (the main scene is back, or the run ends).
  static void End() { number_ = 0; }

 private:
  static inline int32_t number_ = 0;
};
