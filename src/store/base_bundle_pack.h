#pragma once
// BaseBundlePack: a one-time pack of the shop. It shows "..." and a disabled buy button until
// the store's prices are known and buys its product through MyApp, which records the pack as
// bought and grants its reward list when the store reports it paid; the cell then sends the
// shop's event and the purchase event. The subclasses fix the product and
// the list; the cell's scene settings fix its mLimitType.
#include <string>

#include "data/data_user.h"
#include "engine/behaviour.h"
#include "store/iap_interfaces.h"

class GM_Button;
namespace engine {
class TextLabel;
}

class BaseBundlePack : public engine::Behaviour, public IReceivePrice, public IBuyIap {
 public:
  explicit BaseBundlePack(std::string name) : Behaviour(std::move(name)) {}

  // Scene values.
  LimitedPackType mLimitType = LimitedPackType::Mini;
  GM_Button* btnBuy = nullptr;
  engine::TextLabel* txtPrice = nullptr;
  engine::TextLabel* txtPriceOriginal = nullptr;  // optional: the price before the discount
  engine::Node* strikeOriginal = nullptr;         // the line across it, shown with it

  void FirstInitialize() override;
  void CallbackIAPInfo() override;
  void CallbackIAPPurchase(const std::string& id) override;
  void Start() override;
  void CallBuyPack() override;
  void CallbackRw() override;
  virtual std::string GetStrRequest() const = 0;
  // The reward list the pack gives (credited by MyApp once the store reports it paid).
  std::string DataPack() const;

 protected:
  // After the credit: the shop's event and the purchase event, in this order.
  void GrantPack();
};

class BeginnerBundlePack : public BaseBundlePack {
 public:
  BeginnerBundlePack() : BaseBundlePack("BeginnerBundlePack") {}
  std::string GetStrRequest() const override;
};

class MiniBundlePack : public BaseBundlePack {
 public:
  MiniBundlePack() : BaseBundlePack("MiniBundlePack") {}
  std::string GetStrRequest() const override;
};

class MegaBundlePack : public BaseBundlePack {
 public:
  MegaBundlePack() : BaseBundlePack("MegaBundlePack") {}
  std::string GetStrRequest() const override;
};

// The two no-ads packs also tell the player that adverts are gone.
class AdsPack : public BaseBundlePack {
 public:
  AdsPack() : BaseBundlePack("AdsPack") {}
  std::string GetStrRequest() const override;
  void CallbackRw() override;
};

class AdsBundlePack : public BaseBundlePack {
 public:
  AdsBundlePack() : BaseBundlePack("AdsBundlePack") {}
  std::string GetStrRequest() const override;
  void CallbackRw() override;
};
