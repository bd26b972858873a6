#pragma once
// PopupBuyItem: sells three of one booster for gold, or gives 250 gold for a rewarded advert
// (a few times a day). The game screen opens it from a booster button whose count is 0 and
// then calls InitData with that booster; while it is up the board ignores taps.
#include <array>
#include <cstdint>
#include <vector>

#include "board/level/game_defs.h"
#include "data/economy/economy_table.h"
#include "engine/routine.h"
#include "framework/card_popup.h"
#include "online/i_request_rw_ads.h"

class GM_Button;
class SFadeUi;
class SMoveUi;

class PopupBuyItem : public CardPopup, public IRequestRwAds {
 public:
  static constexpr int32_t kQuantity = economy::kBoostersPerPurchase;  // boosters bought at once
  static constexpr int32_t kAdvertGold = economy::kBuyItemAdvertGold;  // gold for a watched advert
  static constexpr float kCloseSeconds = 0.3f;  // the exit motion before the panel goes

  // One booster's part of the popup's content (the scene holds one per booster).
  struct CheckItem {
    BoosterItem boosterItem = BoosterItem::Back;
    engine::Node* obj = nullptr;  // the tile that shows it
  };

  PopupBuyItem();

  GM_Button* btnAds = nullptr;
  GM_Button* btnBuy = nullptr;
  GM_Button* btnX = nullptr;
  GM_Button* btnCoin = nullptr;
  engine::Node* groupAds = nullptr;  // the advert button's group, hidden past the daily limit
  SMoveUi* moveUi = nullptr;
  SFadeUi* fadeUi = nullptr;
  std::vector<engine::Node*> objVisuals;   // by BoosterItem
  std::vector<engine::Node*> objVisuals2;  // by BoosterItem
  std::vector<engine::TextLabel*> txtGuide;  // by BoosterItem
  std::vector<CheckItem> checkItems;
  CheckItem* checkItem = nullptr;
  BoosterItem boosterItem = BoosterItem::Back;
  static constexpr std::array<int32_t, 3> prices = economy::kBoosterPrices;  // what GetByTicket charges
  engine::TextLabel* txtGold = nullptr;
  engine::TextLabel* txtGoldPrice = nullptr;

  // Shows the booster on sale; called by the opener right after showing the popup.
  void InitData(BoosterItem ropeItem);
  // The booster by its number (0 Back, 1 Key, 2 Hidden); any other number is logged and
  // leaves the popup as it was.
  void InitData(int ropeItem);

  void OnEnable() override;
  void Update() override;
  void OnCloseClick() override;

  // The advert group shows only while today's advert count is below the remote limit.
  void UpdateLayoutAds();
  // Buys the booster with gold (economy::BuyBooster); the mini shop when the gold is short.
  void GetByTicket();
  // After the purchase: closes, and flies the bought boosters to the game screen's button.
  void CallbackRw();

  // IRequestRwAds
  void OnClickAds() override;
  void CallbackAds(int state, int typeInGame) override;

  // "AddItemBack", "AddItemKey" or "AddItemHidden".
  static const char* PositionTracking(BoosterItem item);
  // Adverts watched today for gold.
  static int32_t ViewedAdsToday();

 private:
  engine::Routine Closing();
  void SetBoardState(bool waiting);
  bool closing_ = false;
};
