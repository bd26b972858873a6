/*
 * Turns a target position between 0 and 1 into a page and eases the bar and the page scales toward
 * it. The target comes from the bar while the pointer is held, or from WhichBtnClicked; Update
 * then passes the page to Highlight.
 */
#include "framework/s_swipe_snap.h"

#include "engine/engine.h"
#include "engine/log.h"

namespace {
// From 0 toward 0.5 the bar goes to 0.05, then 0.095, slowing as it nears.
constexpr float kPull = 0.1f;  // of the remaining way, each frame

engine::Vec3 Toward(engine::Vec3 from, float to) { return engine::Lerp(from, engine::Vec3{to, to, from.z}, kPull); }
}  // namespace

// A single page sits at 0, which also avoids dividing by zero.
float SSwipeSnap::PagePosition(int i, int n) { return n > 1 ? float(i) / float(n - 1) : 0.f; }

int SSwipeSnap::PageAt(float target, int n) {
  if (n <= 0) return -1;
  if (n == 1) return 0;
  // With 5 pages the spacing is 0.25 and half is 0.125, so a target of 0.4 falls in 0.375 to
  // 0.625, page 2. A target outside all windows, such as 1.2, gives -1.
  float half = 0.5f / float(n - 1);
  for (int i = 0; i < n; ++i) {
    float p = PagePosition(i, n);
    if (target >= p - half && target < p + half) return i;
  }
  return -1;
}

void SSwipeSnap::WhichBtnClicked(engine::Node* btn) {
  if (!btn) return;
  scroll_pos_ = PagePosition(btn->SiblingIndex(), int(ChildCount()));
}

void SSwipeSnap::Update() {
  int n = int(ChildCount());
  if (n == 0 || !scrollbar) return;
  if (engine::Engine::Get().Input().GetMouseButton()) {
    scroll_pos_ = scrollbar->value;
  } else if (int page = PageAt(scroll_pos_, n); page >= 0) {
    scrollbar->value = engine::Lerp(scrollbar->value, PagePosition(page, n), kPull);
  }
  Highlight(PageAt(scroll_pos_, n));
}

void SSwipeSnap::Highlight(int page) {
  // Said when the selection changes rather than every frame, which would drown the log.
  if (page >= 0 && page != selected_) engine::Log::Warning("Current Selected Level" + std::to_string(page));
  // Page -1 is stored too; every page then shrinks and dims, and the next valid page is logged
  // again.
  selected_ = page;
  for (int i = 0; i < int(ChildCount()); ++i) {
    bool on = i == page;
    engine::Node* p = GetChild(size_t(i));
    p->SetLocalScale(Toward(p->LocalScale(), on ? 1.f : 0.8f));
    auto* dot = imageContent ? dynamic_cast<engine::Image*>(imageContent->GetChild(size_t(i))) : nullptr;
    if (!dot) continue;
    dot->SetLocalScale(Toward(dot->LocalScale(), on ? 1.2f : 0.8f));
    if (colors.size() >= 2) dot->color = colors[on ? 1 : 0];
  }
}
