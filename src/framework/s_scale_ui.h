#pragma once
// SScaleUi: the staggered grow-in of a layout's elements from nothing, and the shrink-out.
// Resting scales are captured once per component.
#include <vector>

#include "engine/behaviour.h"
#include "engine/ease.h"
#include "engine/routine.h"

class SScaleUi : public engine::Behaviour {
 public:
  struct MoveElement {
    engine::Node* mTarget = nullptr;
    engine::Ease mEase = engine::Ease::OutBack;
    float mDuration = 0.5f;
    float mTimeNext = 0;
    engine::Vec3 oriScale{1, 1, 1};
    bool mLoaded = false;
  };

  explicit SScaleUi(std::string name = "SScaleUi") : Behaviour(std::move(name)) {}

  // Scene values.
  std::vector<MoveElement> mElements;
  bool isCallOnEnable = false;

  void Visualize();
  void Reverse();

  void OnEnable() override;

 private:
  engine::Routine Stagger(bool entrance);
  engine::RoutineHandle stagger_;
};
