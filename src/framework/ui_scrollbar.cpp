/*
 * Turns pointer drags into a scroll position: a press records the pointer's canvas x, and Update
 * applies the movement since then. Update also places the content every time it runs, so setting
 * `value` from code moves it too.
 */
#include "framework/ui_scrollbar.h"

#include <algorithm>

#include "engine/engine.h"

namespace {
float PointerCanvasX() {
  return engine::EventSystem::ScreenToCanvas(engine::Engine::Get().Input().MousePosition()).x;
}
}  // namespace

void UiScrollbar::OnPointerDown() {
  dragging_ = true;
  lastPointerX_ = PointerCanvasX();
}

void UiScrollbar::OnPointerUp() { dragging_ = false; }

void UiScrollbar::OnPointerExit() { dragging_ = false; }

void UiScrollbar::Update() {
  engine::InputState& in = engine::Engine::Get().Input();
  if (dragging_ && in.GetMouseButton() && scrollWidth > 0) {
    // With a width of 2000, moving 100 units left takes 0.5 to 0.55.
    float x = PointerCanvasX();
    // Dragging left brings the pages on the right into view.
    value = std::clamp(value - (x - lastPointerX_) / scrollWidth, 0.f, 1.f);
    lastPointerX_ = x;
  } else if (!in.GetMouseButton()) {
    dragging_ = false;
  }
  if (content) {
    engine::Vec3 p = content->LocalPosition();
    p.x = contentOriginX - value * scrollWidth;
    content->SetLocalPosition(p);
  }
}
