#pragma once
// SMoveUi: the staggered slide-in of a layout's elements from outside the 1080 x 1920
// reference screen, and the slide-out back. Resting positions are captured once, so every
// later entrance starts from where the layout put them, whatever the last exit left.
#include <vector>

#include "engine/behaviour.h"
#include "engine/ease.h"
#include "engine/routine.h"

class SafeAreaUI;

class SMoveUi : public engine::Behaviour {
 public:
  static constexpr float x = 1280;  // horizontal slide offset
  static constexpr float y = 1920;  // vertical slide offset

  enum class MoveType : int { FromLeft = 0, FromRight = 1, FromTop = 2, FromBottom = 3 };

  struct MoveElement {
    engine::Node* mTarget = nullptr;
    MoveType moveType = MoveType::FromLeft;
    engine::Ease mEase = engine::Ease::OutBack;
    float mDuration = 0.5f;
    float mTimeNext = 0;  // delay before the next element starts
    engine::Vec3 oriPos{};
    bool mLoaded = false;
  };

  explicit SMoveUi(std::string name = "SMoveUi") : Behaviour(std::move(name)) {}

  // Scene values.
  std::vector<MoveElement> mElements;
  bool isCallOnEnable = false;
  SafeAreaUI* safeAreaUI = nullptr;  // settled first, so resting positions include it
  // Park every element at its off-screen start as the entrance begins, for layouts whose
  // later elements must not be seen at rest before their turn.
  bool parkBeforeTurn = false;

  void Visualize();
  void Reverse();

  void OnEnable() override;

  // The off-screen value an element slides from (and back to) on its axis.
  static float OffscreenValue(MoveType type);
  static bool Horizontal(MoveType type) { return type == MoveType::FromLeft || type == MoveType::FromRight; }

 private:
  engine::Routine Stagger();
  void Slide(MoveElement& e);
  static void Park(MoveElement& e);
  void Capture(MoveElement& e);
  engine::RoutineHandle stagger_;
};
