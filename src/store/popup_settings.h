#pragma once
// PopupSettings: music, sound effects and vibration switches that act at once and persist,
// the policy link, and inside a level the way home (which asks first, as giving up does).
#include <array>

#include "engine/display.h"
#include "framework/card_popup.h"

class GM_Button;
class SScaleUi;

class PopupSettings : public CardPopup {
 public:
  PopupSettings();

  GM_Button* btnX = nullptr;
  engine::Node* mLayOutGame = nullptr;  // shown only inside a level
  GM_Button* btnHome = nullptr;
  GM_Button* btnBgMusic = nullptr;
  GM_Button* btnBgSfx = nullptr;
  GM_Button* btnShake = nullptr;
  GM_Button* btnNotices = nullptr;  // the dead-end notices
  GM_Button* btnLang = nullptr;
  GM_Button* btnFeedback = nullptr;
  GM_Button* btnPolicy = nullptr;
  // Index 0 music, 1 sound effects, 2 vibration.
  std::array<engine::ArtRef, 3> sprOn{}, sprOff{};
  SScaleUi* moveUi = nullptr;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnCloseClick() override;

  void UpdateState();
  void OpenPolicy();

  // Which switches show "on" (for scripts and tests): music, sound, vibration.
  std::array<bool, 3> ShownStates() const;

 private:
  static bool InLevel();
  engine::Routine CloseAfterMotion();
  std::array<engine::Image*, 3> switches_{};
  bool closing_ = false;
};

void RegisterSettingsPopup();
