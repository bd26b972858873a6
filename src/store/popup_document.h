#pragma once
// PopupDocument: the game's own terms of service or privacy policy, shipped with it
// ("documents/terms.txt", "documents/privacy.txt"), shown when the game has no address to
// send the player to. The same text works on the desktop and in the page, with no browser.
#include <string>

#include "framework/card_popup.h"

class PopupDocument : public CardPopup {
 public:
  enum class Kind { Terms, Privacy };

  PopupDocument();

  // Shows `kind`'s text; the popup is built once and reused for either document.
  void ShowDocument(Kind kind);
  Kind Shown() const { return kind_; }

  // The shipped text, or a line saying it is missing (logged) so the button never does nothing.
  static std::string Text(Kind kind);
  // Opens `link` when one is set, or else the shipped document in the popup.
  static void OpenLinkOrDocument(const std::string& link, Kind kind);

  engine::TextLabel* txtBody = nullptr;

 private:
  Kind kind_ = Kind::Terms;
};

void RegisterDocumentPopup();
