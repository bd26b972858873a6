#pragma once
// PopupVictory: shown 1.5 s after the last board of a level is won (the 20 gold are already
// in the wallet). It shows the wallet before the victory gold, offers an advert for 20 more,
// may show an interstitial, and goes on: straight to the next level on the first ten, to
// the main scene after them, where the coins land on the counter.
#include <array>

#include "board/level_result.h"
#include "data/economy/economy_table.h"
#include "framework/card_popup.h"
#include "online/i_request_rw_ads.h"
#include "screens/game/play_assist.h"

class GM_Button;
class SFeedbacks;

class PopupVictory : public CardPopup, public IRequestRwAds {
 public:
  static constexpr int32_t kVictoryGold = economy::kWinGold;

  PopupVictory();

  GM_Button* btnNext = nullptr;
  GM_Button* btnContinueAds = nullptr;
  engine::Node* objPrevent = nullptr;
  engine::Node* mStartCoinNormal = nullptr;
  engine::Node* mStartCoinAds = nullptr;
  bool continueByAds = false;
  engine::Node* mTargetPoint = nullptr;
  engine::TextLabel* txtCoinMe = nullptr;
  SFeedbacks* fbCoin = nullptr;
  engine::TextLabel* txtResult = nullptr;  // "Moves N · Best M"

  void OnEnable() override;
  void OnDisable() override;
  // The victory is answered by its buttons.
  void OnBackKey(bool) override {}

  void OnClickAds() override;
  void CallbackAds(int state, int typeInGame) override;

  // The counter's shown number (for scripts and tests).
  int32_t ShownGold() const { return shownGold_; }

 private:
  void OnNext();
  void GoOn();
  engine::Routine DirectContinuation();
  void ShowGold(int32_t gold);
  void ShowResult(const WonLevel* won);
  void LayOut();
  static constexpr float kCardWidth = 900;
  static constexpr float kCardTop = 130, kCardBottom = 50;  // the ribbon's band; the margin under the last part
  engine::Node* starsRow_ = nullptr;
  engine::TextLabel* subtitle_ = nullptr;
  engine::Image* wallet_ = nullptr;
  engine::Image* reward_ = nullptr;
  VictoryAssistLines assist_;
  std::array<engine::Image*, 3> stars_{};
  int32_t shownGold_ = 0;
  bool goingOn_ = false;
};

void RegisterVictoryPopup();
