#pragma once
// PopupControls: the game's keys and what they do, opened from the settings; while a gamepad
// is the device in use, its buttons instead.
#include <string>
#include <utility>
#include <vector>

#include "framework/card_popup.h"

class PopupControls : public CardPopup {
 public:
  PopupControls();

  // The rows as shown: the keys, then what they do.
  static std::vector<std::pair<std::string, std::string>> Rows();
  // The same for a gamepad's buttons.
  static std::vector<std::pair<std::string, std::string>> PadRows();

  void OnEnable() override;
  bool ShowsPadRows() const { return padRows_; }

 private:
  void BuildRows(bool pad);

  engine::Node* rows_ = nullptr;
  bool padRows_ = false;
};

void RegisterControlsPopup();
