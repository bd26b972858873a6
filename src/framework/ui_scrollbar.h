#pragma once
// UiScrollbar: a horizontal scroll position (value 0..1) that places a content node and that
// the player drags. Value 0 shows the content's left end, 1 its right end; `scrollWidth` is
// how far the content travels between them, in canvas units.
//
// The bar's node is the drag area: give it a size and a HitBox (or Image) below it.
#include "engine/behaviour.h"
#include "engine/event_system.h"

class UiScrollbar : public engine::Behaviour, public engine::PointerHandler {
 public:
  explicit UiScrollbar(std::string name = "Scrollbar") : Behaviour(std::move(name)) {}

  float value = 0;
  engine::Node* content = nullptr;
  float scrollWidth = 0;
  float contentOriginX = 0;  // the content's x at value 0

  bool IsDragging() const { return dragging_; }

  void OnPointerDown() override;
  void OnPointerUp() override;
  void OnPointerExit() override;
  void Update() override;

 private:
  bool dragging_ = false;
  float lastPointerX_ = 0;
};
