#pragma once
// What the store's cells share: each shows its product's price once the store has told it
// (IReceivePrice) and buys its product (IBuyIap); the screen holding them asks for the prices
// (IRequestPrice).
#include <string>

class IReceivePrice {
 public:
  virtual ~IReceivePrice() = default;
  // Before the prices are known: "..." and a disabled buy button.
  virtual void FirstInitialize() = 0;
  // The product list has arrived (or failed to).
  virtual void CallbackIAPInfo() = 0;
};

class IBuyIap {
 public:
  virtual ~IBuyIap() = default;
  virtual void CallBuyPack() = 0;
  // The store's answer: the product id bought, or "" when nothing was.
  virtual void CallbackIAPPurchase(const std::string& id) = 0;
  // Hands over what the product gives.
  virtual void CallbackRw() = 0;
};

class IRequestPrice {
 public:
  virtual ~IRequestPrice() = default;
  virtual void CallRequestPrice() = 0;
  virtual void CallbackIAPInfo() = 0;
};
