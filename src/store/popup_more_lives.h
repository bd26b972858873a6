#pragma once
// PopupMoreLives: refills the lives for gold, or gives one life back for a rewarded advert.
// It opens when a level cannot start for lack of lives and when the player taps the lives
// counter while lives refill.
#include "framework/card_popup.h"
#include "online/i_request_rw_ads.h"

class GM_Button;

class PopupMoreLives : public CardPopup, public IRequestRwAds {
 public:
  static constexpr const char* kPlacement = "PopMoreLive";

  PopupMoreLives();

  GM_Button* btnBuyGold = nullptr;
  GM_Button* btnAds = nullptr;
  engine::TextLabel* txtLiveCount = nullptr;
  engine::TextLabel* txtTime = nullptr;
  engine::TextLabel* txtPrice = nullptr;

  void OnEnable() override;
  void Update() override;

  // The gold refill: every life back and the refill clock stopped.
  void FuncGold();
  // The advert for one life, only while a life is missing.
  void FuncAds();

  // IRequestRwAds
  void OnClickAds() override;
  void CallbackAds(int state, int typeInGame) override;

 private:
  void ShowValues();
};
