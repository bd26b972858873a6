#pragma once
// DialogToast: short self-hiding messages for the player ("Coming Soon", advert and purchase
// results). A fixed pool of toasts is used in rotation; a message whose turn finds its toast
// still showing is dropped, even if another toast is free, so the order never shuffles.
// Toasts on screen at once stack upwards, the newest at the bottom.
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/node.h"
#include "framework/toast.h"

class DialogToast : public engine::Behaviour {
 public:
  explicit DialogToast(std::string name = "DialogToast") : Behaviour(std::move(name)) {}

  // The first DialogToast created (while it lives).
  static DialogToast* Ins();

  // Scene values.
  Toast* objToast = nullptr;  // the template, hidden on the first run
  int poolToast = 3;
  float stackGap = 18;

  std::vector<Toast*> Toasts;  // the pool, created on the first run
  int lastIndex = 0;           // the item used last

  void ShowToast(const std::string& txt, float seconds = Toast::kShowSeconds);
  // True when the next ShowToast will be seen (its turn's toast is free).
  bool NextIsFree() const;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void StackAbove(Toast* newest);
  static engine::Weak<DialogToast>& Cached();  // the run's (RunServices)
};

// A toast layer of the whole run, above every scene's interface and the loading cover:
// a canvas with a DialogToast and its template, placed low on the screen, and the notices
// about the player's data shown through it.
DialogToast* InstallToastLayer(engine::Node& parent);
