#pragma once
// The gold packs: UI_MN_Base_Element is a store cell that buys one product; Ui_MN_Coin_Element
// is a gold pack, its index mId (0 to 5, its place in the list) choosing the product, the
// picture and the amount of the hub's gold text.
//
// Expected children, in order: the picture, the amount text, the buy button (the third
// child, which FirstInitialize wires).
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/display.h"
#include "store/iap_interfaces.h"

class GM_Button;

class UI_MN_Base_Element : public engine::Behaviour, public IReceivePrice, public IBuyIap {
 public:
  explicit UI_MN_Base_Element(std::string name = "UI_MN_Base_Element") : Behaviour(std::move(name)) {}

  // Scene values.
  int mId = 0;
  struct Visual {
    engine::ArtRef art;
    engine::Vec2 size;  // the picture's natural size
  };
  std::vector<Visual> sprVisual;
  engine::Image* imgVisual = nullptr;
  engine::TextLabel* txtValue = nullptr;
  engine::TextLabel* txtPrice = nullptr;
  GM_Button* btnBuy = nullptr;
  bool initialized = false;

  void FirstInitialize() override;
  void CallbackIAPInfo() override;
  void CallBuyPack() override;
  void CallbackIAPPurchase(const std::string& id) override;
  virtual void InitData(int index);
  virtual std::string GetStrRequest() const { return ""; }
  void CallbackRw() override {}

 protected:
  // "GamePlay" inside a level, "MainMenu" elsewhere.
  static std::string Placement();
};

class Ui_MN_Coin_Element : public UI_MN_Base_Element {
 public:
  // The key counting one pack's purchases (plus one), for the purchase event.
  static constexpr const char* kPayCountKey = "paypackcoin{0}";

  Ui_MN_Coin_Element() : UI_MN_Base_Element("Ui_MN_Coin_Element") {}

  std::string mValueData;  // the gold amount, as the hub's text writes it

  void InitData(int index) override;
  std::string GetStrRequest() const override;
  void CallbackRw() override;
};
