#pragma once
// BannerLift: keeps the pieces at the bottom of a screen clear of the advert banner. Each
// lifted node stays at the position it had when it was handed over, raised by the banner's
// height in canvas units; nodes move only when that height changes.
#include <vector>

#include "engine/behaviour.h"
#include "engine/math.h"

class BannerLift : public engine::Behaviour {
 public:
  explicit BannerLift(std::string name = "BannerLift") : Behaviour(std::move(name)) {}

  // Lifts `node` from where it stands now.
  void Lift(engine::Node* node);
  void Update() override;

 private:
  struct Lifted {
    engine::Node* node;
    engine::Vec3 base;
  };
  std::vector<Lifted> lifted_;
  float applied_ = 0;
};
