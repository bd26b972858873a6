#pragma once
// PopupControls: the game's keys and what they do, opened from the settings.
#include <string>
#include <utility>
#include <vector>

#include "framework/card_popup.h"

class PopupControls : public CardPopup {
 public:
  PopupControls();

  // The rows as shown: the keys, then what they do.
  static std::vector<std::pair<std::string, std::string>> Rows();
};

void RegisterControlsPopup();
