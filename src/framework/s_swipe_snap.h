#pragma once
// SSwipeSnap: a page scroller that snaps. The pages are the children of this node; a scroll
// bar positions them. While the pointer is held the bar's value is the target; once it is
// released the page whose window holds the target pulls the bar 10 % of the remaining way
// each frame, grows to full size and lights its indicator, while the other pages shrink to
// 0.8 and their indicators dim.
#include <vector>

#include "engine/behaviour.h"
#include "engine/display.h"
#include "framework/ui_scrollbar.h"

class SSwipeSnap : public engine::Behaviour {
 public:
  explicit SSwipeSnap(std::string name = "SSwipeSnap") : Behaviour(std::move(name)) {}

  // Scene values.
  UiScrollbar* scrollbar = nullptr;
  engine::Node* imageContent = nullptr;  // one indicator Image per page
  std::vector<engine::Color> colors{engine::Color::White().WithAlpha(0.5f), engine::Color::White()};

  // The page buttons: the button's index among its siblings selects that page.
  void WhichBtnClicked(engine::Node* btn);

  // With n pages, page i sits at i / (n - 1).
  static float PagePosition(int i, int n);
  // The page whose window (its position +- half the page distance, lower bound included)
  // holds `target`, or -1.
  static int PageAt(float target, int n);
  int SelectedPage() const { return selected_; }
  float Target() const { return scroll_pos_; }

  void Update() override;

 private:
  void Highlight(int page);
  float scroll_pos_ = 0;
  int selected_ = -1;
};
