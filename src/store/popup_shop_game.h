#pragma once
// PopupShopGame: the mini shop, opened when gold runs short (buying boosters or lives): the
// six gold packs of the shop in a popup over the current screen. Prices come from the store
// each time it is shown, as in the shop.
#include <vector>

#include "framework/card_popup.h"
#include "store/iap_interfaces.h"

class UI_MN_Base_Element;

class PopupShopGame : public CardPopup, public IRequestPrice {
 public:
  PopupShopGame();

  std::vector<UI_MN_Base_Element*> elementList;

  void Start() override;
  void OnEnable() override;
  void CallRequestPrice() override;
  void CallbackIAPInfo() override;
};
