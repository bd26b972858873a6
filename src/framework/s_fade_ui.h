#pragma once
// SFadeUi: fades a whole group in or out.
#include "engine/behaviour.h"
#include "engine/display.h"

class SFadeUi : public engine::Behaviour {
 public:
  explicit SFadeUi(std::string name = "SFadeUi") : Behaviour(std::move(name)) {}

  // Scene values.
  engine::CanvasGroup* mCanvas = nullptr;
  float mTimeFading = 0.5f;
  bool callOnEnable = false;

  // From transparent to opaque.
  void FadeIn();
  // From where it is to transparent.
  void FadeOut();

  void OnEnable() override;
};
