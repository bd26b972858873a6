#pragma once
// PopupPolicy: the first start asks the player to accept the terms of service and the
// privacy policy; the acceptance releases the start-up hold of the save store.
#include "framework/card_popup.h"

class GM_Button;

class PopupPolicy : public CardPopup {
 public:
  PopupPolicy();

  GM_Button* btnAccept = nullptr;
  GM_Button* btnTerms = nullptr;
  GM_Button* btnPolicy = nullptr;

  // 0: the terms of service, 1: the privacy policy.
  void OpenLinkClick(int index);
  void OnAcceptClick();
  // The policy must be answered: the back key does nothing.
  void OnBackKey(bool) override {}
};

// Registers the panel resource "Popup/PopupPolicy".
void RegisterPolicyPopup();
