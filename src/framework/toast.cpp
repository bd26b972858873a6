#include "framework/toast.h"

#include <algorithm>

#include "engine/tween_shortcuts.h"
#include "framework/text_metrics.h"
#include "framework/ui_kit.h"

namespace {
constexpr float kFadeIn = 0.18f, kFadeOut = 0.35f, kRise = 24;
}

Toast::Toast(Look look, std::string name) : Behaviour(std::move(name)), look_(std::move(look)) {
  group_ = AddChild<engine::CanvasGroup>("Group");
  body_ = group_->AddChild<engine::Node>("Body");
  BG = ui_kit::AddImage(body_, "BG", look_.background ? look_.background : ui_kit::ToastArt(), {430, 100});
  ui_kit::LabelStyle style{.fontSize = look_.fontSize, .color = look_.textColor, .bold = false};
  txt = ui_kit::AddLabel(body_, "txt", "", style);
}

std::unique_ptr<Toast> Toast::Clone() const { return std::make_unique<Toast>(look_, Name()); }

engine::Vec2 Toast::BackgroundSize(engine::Vec2 text) {
  return {std::min(std::max(text.x, kMinTextWidth) + kPadding, kMaxWidth), text.y + kPadding};
}

void Toast::Show(const std::string& text, float seconds) {
  // The width the text asks for decides the background (capped); a message wider than the
  // widest background then wraps inside it instead of spilling out.
  float wanted = text_metrics::PreferredSize(text, txt->fontSize, txt->bold).x;
  txt->text = text_metrics::WrapToWidth(text, txt->fontSize, txt->bold, kMaxWidth - kPadding);
  BG->size = BackgroundSize({wanted, text_metrics::PreferredSize(txt->text, txt->fontSize, txt->bold).y});
  size = BG->size;
  SetActive(true);
  StopAllCoroutines();
  StartCoroutine(Life(seconds));
}

engine::Routine Toast::Life(float seconds) {
  engine::DOKill(group_);
  engine::DOKill(body_);
  group_->alpha = 0;
  body_->SetLocalPosition({0, -kRise, 0});
  // Unscaled, so a toast leaves on time even while the game's time is paused.
  engine::DOFade(group_, 1.f, kFadeIn).SetUpdate(true);
  engine::DOLocalMoveY(body_, 0.f, kFadeIn * 1.6f).SetEase(engine::Ease::OutBack).SetUpdate(true);
  co_await engine::WaitRealtime(std::max(seconds, kFadeIn + kFadeOut) - kFadeOut);
  engine::DOFade(group_, 0.f, kFadeOut).SetUpdate(true);
  co_await engine::WaitRealtime(kFadeOut);
  SetActive(false);
}

void Toast::OnDisable() {
  engine::DOKill(group_);
  engine::DOKill(body_);
}
