/*
 * Marks what a hint points at, either the two stacks of a move or a single button. ShowMove and
 * ShowButton both clear the earlier marks first, so one hint is up at a time. The marks are
 * children of the nodes they decorate; marks_ keeps handles for removing them and marked_ the
 * names of what was marked.
 */
#include "screens/game/hint_marks.h"

#include "board/tube.h"
#include "engine/display.h"
#include "engine/physics.h"
#include "engine/tween_shortcuts.h"
#include "framework/motion_settings.h"
#include "framework/ui_kit.h"
#include "screens/game/assist_art.h"

namespace {

using engine::Color;
const Color kTakeGlow = Color::Hex(0xffd54a), kDropGlow = Color::Hex(0x5ef08a);
constexpr float kPulse = 0.55f;
constexpr float kArrowAbove = 0.75f, kArrowSize = 0.7f, kArrowBob = 0.18f;

// The marks breathe at the game's speed; under reduce motion they stand still.
template <class Start>
void Pulse(Start start) {
  // Without lively motion the start function is not called at all, so no tween exists and the mark
  // keeps the pose it was given. Otherwise the tween loops without end until Clear kills it.
  if (MotionSettings::Lively())
    start(MotionSettings::Board(kPulse)).SetLoops(-1, engine::LoopType::Yoyo).SetEase(engine::Ease::InOutSine);
}

}  // namespace

void HintMarks::MarkStack(Tube* tube, Color glow, bool take) {
  if (!tube) return;
  marked_.push_back(tube->Name());
  engine::Vec2 size{1.4f, 3}, offset{0, 1.3f};
  if (tube->box2d) {
    size = tube->box2d->size;
    offset = tube->box2d->offset;
  }
  auto* frame = tube->AddChild<engine::Sprite>("hintFrame");
  frame->art = assist_art::HintFrameArt(glow);
  frame->size = {size.x + 0.3f, size.y + 0.3f};
  frame->SetLocalPosition({offset.x, offset.y, 0});
  frame->sortingLayer = "Effect";
  Pulse([frame](float s) -> engine::Tween& { return engine::DOScale(frame, {1.04f, 1.02f, 1}, s); });
  marks_.emplace_back(frame);

  // The arrow floats over the stack's top: down into the stack to drop, up out of it to take.
  auto* arrow = tube->AddChild<engine::Sprite>("hintArrow");
  arrow->art = assist_art::HintArrowArt(glow);
  arrow->size = {kArrowSize, kArrowSize};
  arrow->flipY = take;
  const engine::Vec3 peak = tube->GetPeakPosition();
  arrow->SetWorldPosition({peak.x, peak.y + kArrowAbove, peak.z});
  arrow->sortingLayer = "Effect";
  arrow->sortingOrder = 1;
  // The arrow is placed in world space but bobs in local space, so the start point is read back
  // only after placing it.
  const engine::Vec3 at = arrow->LocalPosition();
  Pulse([arrow, at](float s) -> engine::Tween& { return engine::DOLocalMove(arrow, {at.x, at.y + kArrowBob, at.z}, s); });
  marks_.emplace_back(arrow);
}

void HintMarks::ShowMove(Tube* from, Tube* to) {
  Clear();
  MarkStack(from, kTakeGlow, true);
  MarkStack(to, kDropGlow, false);
}

void HintMarks::ShowButton(engine::Node* button) {
  Clear();
  if (!button) return;
  marked_.push_back(button->Name());
  engine::Image* ring = ui_kit::AddImage(button, "hintRing", assist_art::HintFrameArt(kTakeGlow), {250, 250});
  // The ring lies over the button and must let clicks through to it.
  ring->raycastTarget = false;
  Pulse([ring](float s) -> engine::Tween& { return engine::DOScale(ring, {1.08f, 1.08f, 1}, s); });
  marks_.emplace_back(ring);
}

void HintMarks::Clear() {
  // A mark may already have gone along with its parent, hence the null test. The endless tween is
  // killed before its node is destroyed, and deactivating hides the mark at once.
  for (auto& m : marks_)
    if (engine::Node* n = m.get()) {
      engine::DOKill(n);
      n->SetActive(false);
      engine::Destroy(n);
    }
  marks_.clear();
  marked_.clear();
}
