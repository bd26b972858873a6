#pragma once
// CardPopup: the look every popup of the game shares — a dim over the screen that takes the
// taps meant for what lies below, a card that grows in with an overshoot, a ribbon with the
// title across its top and a round close button at its corner. A popup derives from it,
// calls BuildCard in its constructor and adds its own content to `frame`.
#include <string>

#include "engine/display.h"
#include "framework/gm_panel.h"

class GM_Button;
class SFadeUi;

class CardPopup : public GM_Panel {
 public:
  explicit CardPopup(std::string name);

  // Built by BuildCard.
  engine::Image* frame = nullptr;       // the card; content goes here (canvas units, centre origin)
  engine::TextLabel* txtTitle = nullptr;
  GM_Button* btnCloseCard = nullptr;    // null when the popup has no close button
  SFadeUi* dimFade = nullptr;

  void OnCloseClick() override;

 protected:
  // `closeName`: the close button's node name (scripts press it by name); empty for a popup
  // that must be answered instead of closed.
  void BuildCard(engine::Vec2 cardSize, const std::string& title, const std::string& closeName = "btnClose");
};

// Texts of the localization table, or `fallback` when the table lacks the key or is not up.
std::string LocalText(const char* key, const std::string& fallback);
