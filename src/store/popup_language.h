#pragma once
// PopupLanguage: one button per language the text table holds, each in its own name, so a
// player who cannot read the current language still finds theirs. A choice goes through
// LocalizationManager::SetLanguage (which keeps it) and the texts on screen follow at once.
#include <string>
#include <string_view>
#include <vector>

#include "framework/card_popup.h"

class GM_Button;

class PopupLanguage : public CardPopup {
 public:
  PopupLanguage();

  void Start() override;

  // A language's name as its speakers write it; the code itself for one we have no name for.
  static std::string OwnName(std::string_view code);
  // The codes offered, in the manager's language order, then any other the table holds.
  static std::vector<std::string> Offered();

 private:
  void Choose(const std::string& code);
  std::vector<std::pair<std::string, GM_Button*>> buttons_;
};

void RegisterLanguagePopup();
