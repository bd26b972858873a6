#pragma once
// Toast: one short message on a dark pill, shown for three seconds and then free again. It
// eases in and fades out within those seconds, so the player never sees it blink.
#include <memory>
#include <string>

#include "engine/behaviour.h"
#include "engine/display.h"

struct ToastLook {
  engine::ArtRef background;  // null: the kit's toast pill
  engine::Color textColor = engine::Color::White();
  float fontSize = 46;
};

class Toast : public engine::Behaviour {
 public:
  using Look = ToastLook;
  static constexpr float kShowSeconds = 3;
  static constexpr float kMinTextWidth = 390, kPadding = 40, kMaxWidth = 975;

  explicit Toast(Look look = {}, std::string name = "Toast");

  engine::Image* BG = nullptr;
  engine::TextLabel* txt = nullptr;

  // Sets the text, sizes the background to it and shows the toast for `seconds`.
  void Show(const std::string& text, float seconds = kShowSeconds);
  bool IsShowing() const { return ActiveSelf(); }
  // The background size a text gets: (min(max(text width, 390) + 40, 975), text height + 40).
  static engine::Vec2 BackgroundSize(engine::Vec2 preferredText);

  // A new toast with the same look (the pool's copies of its template).
  std::unique_ptr<Toast> Clone() const;

  void OnDisable() override;

 private:
  engine::Routine Life(float seconds);
  engine::CanvasGroup* group_ = nullptr;
  engine::Node* body_ = nullptr;
  Look look_;
};
