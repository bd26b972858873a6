#pragma once
// PopupSettings: music, sound effects and vibration switches that act at once and persist,
// the board's look (colour symbols, high contrast) and the stack keys' labels, the list of
// controls, the language choice, the policy link, and inside a level the way home (which asks first, as giving
// up does).
#include <array>
#include <utility>
#include <vector>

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
  GM_Button* btnSymbols = nullptr;
  GM_Button* btnContrast = nullptr;
  GM_Button* btnKeyLabels = nullptr;
  GM_Button* btnControls = nullptr;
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
  // The board's options as stored: colour symbols, high contrast, key labels always shown.
  static std::array<bool, 3> OptionStates();

 private:
  static bool InLevel();
  engine::Routine CloseAfterMotion();
  void FitCard(bool withHome);
  std::vector<std::pair<engine::Node*, engine::Vec3>> cardLayout_;  // the card's parts where a level puts them
  std::array<engine::Image*, 3> switches_{};
  std::array<engine::Image*, 3> options_{};
  bool closing_ = false;
};

void RegisterSettingsPopup();
