#pragma once
// PopupGiveUp: asks whether to give up the level, to restart it or to leave it. Giving up
// costs a life (not on a designer's, the day's or a replayed board); a restart needs a life left (or
// unlimited lives), else the way leads home.
#include "framework/card_popup.h"

class GM_Button;

class PopupGiveUp : public CardPopup {
 public:
  PopupGiveUp();

  GM_Button* btnAction = nullptr;
  // A designer's board, the day's board or a replay: giving up spends no life.
  static bool CostsNothing();
  bool isRetry = false;
  engine::TextLabel* txtGiveUp = nullptr;
  engine::Node* objCost = nullptr;     // the heart and "You will lose a life."
  engine::Node* objNoCost = nullptr;   // "It costs no life." for a board that costs nothing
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
