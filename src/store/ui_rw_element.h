#pragma once
// UiRwElement: one item cell of the reward popup: a tile with the item's picture, its amount
// and a burst of sparkles played when the cell has popped in.
#include "engine/display.h"
#include "engine/node.h"

class SFeedbacks;

class UiRwElement : public engine::Node {
 public:
  UiRwElement();

  engine::Image* mIcon = nullptr;
  engine::TextLabel* txtNum = nullptr;
  SFeedbacks* feedbacks = nullptr;

  static constexpr engine::Vec2 kSize{230, 250};
};
