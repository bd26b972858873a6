#pragma once
// The player's choices for how the board reads and is played: symbols on the blocks, the
// high-contrast palette and the stack keys' labels shown at all times. Kept in the
// preference store beside the sound switches (1 on, anything else or absent off) and
// written through at once; onChange tells whatever draws them to look again.
#include "framework/game_event.h"

class PlayOptions {
 public:
  static constexpr const char* KEY_COLOUR_SYMBOLS = "mColourSymbols";
  static constexpr const char* KEY_HIGH_CONTRAST = "mHighContrast";
  static constexpr const char* KEY_KEY_LABELS = "mKeyLabels";

  static bool ColourSymbols();
  static bool HighContrast();
  static bool KeyLabels();
  static void SetColourSymbols(bool on);
  static void SetHighContrast(bool on);
  static void SetKeyLabels(bool on);

  static inline GameEvent<> onChange;
};
