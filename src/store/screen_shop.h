#pragma once
// ScreenShop: the shop tab of the main scene. The one-time packs (the two no-ads packs side by
// side, then the beginner, mini and mega bundles) above the six gold packs. Prices come from
// the platform store each time the shop is shown; a bought one-time pack leaves the shop for
// good and the cells below move up into its place.
#include <vector>

#include "framework/gm_panel.h"
#include "store/iap_interfaces.h"

class BaseBundlePack;
class UI_MN_Base_Element;

class ScreenShop : public GM_Panel, public IRequestPrice {
 public:
  ScreenShop();

  // Scene values.
  std::vector<UI_MN_Base_Element*> elementList2;  // the gold cells, in child order
  std::vector<BaseBundlePack*> bundlePackList;
  engine::Node* noAdsGroup = nullptr;   // holds both no-ads packs
  float topInset = 200;     // the counters of the main scene sit above the shop
  float bottomInset = 250;  // and the tab bar below it
  float sectionGap = 14;

  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

  void CallRequestPrice() override;
  void CallbackIAPInfo() override;
  void UpdateViewLimited();

 private:
  // Stacks the shown sections from the top of the shop.
  // The shop fits its space: one column, shrunk if need be, or on a wide window the packs
  // and the gold side by side.
  void Layout();
  engine::Node* content_ = nullptr;
  std::vector<engine::Node*> sections_;  // top to bottom: the packs, then the gold
  size_t firstGoldSection_ = 0;
  engine::Vec2 laidOutFor_{};
  float laidOutBanner_ = 0;
  // The prices are not on the cells yet: they are put there as soon as the application has
  // them, even when the answer's call-back went to another asker (the application keeps one).
  bool pricesShown_ = false;
  void KeepPricesComing();
};
