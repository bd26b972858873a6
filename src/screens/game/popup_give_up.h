#pragma once
// PopupGiveUp: asks whether to give up the level, to restart it or to leave it. Giving up
// costs a life; a restart needs a life left (or unlimited lives), else the way leads home.
#include "framework/card_popup.h"

class GM_Button;

class PopupGiveUp : public CardPopup {
 public:
  PopupGiveUp();

  GM_Button* btnAction = nullptr;
  bool isRetry = false;
  engine::TextLabel* txtGiveUp = nullptr;
  engine::TextLabel* txtRetry = nullptr;

  // true: restart the level; false: leave to the main screen.
  void InitData(bool retry);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnAction();
  void Continue();
};

void RegisterGiveUpPopup();
