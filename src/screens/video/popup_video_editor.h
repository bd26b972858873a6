#pragma once
// PopupVideoEditor: the video editor mode's popup for preparing a shot, opened from the gold
// button of the main screen's bar in place of the shop: jump to a level, change the camera's
// background colour, and try a vibration pulse.
#include <optional>
#include <string>

#include "engine/math.h"
#include "framework/card_popup.h"

class GM_Button;
class UiInputField;

class PopupVideoEditor : public CardPopup {
 public:
  PopupVideoEditor();

  UiInputField* inputFieldLv = nullptr;
  UiInputField* inputFieldColor = nullptr;
  UiInputField* inputFieldHaptic = nullptr;
  GM_Button* btnPlayLevel = nullptr;
  GM_Button* btnChangeBg = nullptr;
  GM_Button* btnPlayHaptic = nullptr;

  // Level number n: the player's level index becomes n - 1, saved, and the level starts.
  void PlayLevel();
  // "#" + the colour field as an HTML colour becomes the camera's background.
  void ChangeBg();
  // "milliseconds,amplitude" from the haptic field as one vibration pulse.
  void PlayHaptic();

  // The background chosen last in this run, for the cameras of the scenes that follow.
  static std::optional<engine::Color> BackgroundOverride();
  static void ResetBackgroundOverride();
};

// The popup's resource "Popup/PopupVideoEditor".
void RegisterPopupVideoEditor();
