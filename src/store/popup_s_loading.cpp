/*
 * Shows a loading panel with a turning ring of dots. The constructor builds the backdrop, frame,
 * spinner and label once; after that Update only turns the spinner. The ring is a single sprite
 * whose dots differ in brightness and size, so rotating the whole image is enough to make the
 * bright dot appear to run round.
 */
#include "store/popup_s_loading.h"

#include "engine/art_builders.h"
#include "engine/engine.h"
#include "framework/card_popup.h"
#include "framework/text_keys.h"
#include "framework/ui_kit.h"

namespace {

// The static local is built on the first call and shared by later ones, so opening the panel again
// does not rebuild the sprite.
engine::ArtRef SpinnerArt() {
  using namespace engine::art;
  static const engine::ArtRef art = [] {
    auto a = std::make_shared<engine::SpriteArt>();
    a->name = "ui/Spinner";
    // Eight dots fading round the circle: the bright one leads the turn.
    for (int i = 0; i < 8; ++i) {
      // A full turn in radians split into eight: dot 2 sits at a quarter turn, which is (0, 0.38).
      float t = float(i) / 8 * 6.2831853f;
      // Dividing by 7, not 8, lets the last dot reach the full value: alpha runs from 0.25 to 1,
      // and d below from 0.11 to 0.16.
      float alpha = 0.25f + 0.75f * float(i) / 7;
      float d = 0.11f + 0.05f * float(i) / 7;
      a->parts.push_back(Part(engine::ShapeKind::Ellipse, {0.38f * std::cos(t), 0.38f * std::sin(t)}, {d * 1.6f, d * 1.6f},
                              engine::Color::White().WithAlpha(alpha)));
    }
    return engine::ArtRef(a);
  }();
  return art;
}

}  // namespace

PopupSLoading::PopupSLoading() : GM_Panel("PopupSLoading") {
  onEnableFx = OnEnableFx::None;
  size = {engine::Engine::kReferenceWidth, engine::Engine::kReferenceHeight};
  auto* group = AddChild<engine::CanvasGroup>("Group");
  ui_kit::AddImage(group, "Backdrop", ui_kit::BackdropArt(), {4000, 3200}, {}, true);
  engine::Image* frame =
      ui_kit::AddImage(group, "MainFrame", ui_kit::PillArt(engine::Color{0.1f, 0.08f, 0.18f, 0.85f},
                                                           engine::Color::White().WithAlpha(0.2f)),
                       {420, 300}, {}, true);
  imgSpinner = ui_kit::AddImage(frame, "Spinner", SpinnerArt(), {130, 130}, {0, 40, 0});
  ui_kit::LabelStyle style{.fontSize = 50, .color = engine::Color::White()};
  ui_kit::AddLabel(frame, "Label", LocalText(text_keys::kLoading, "Loading..."), style, {0, -85, 0});
  AutoSetup();
}

void PopupSLoading::Update() {
  // Unscaled: a paused game still shows that the store is being asked.
  float dt = float(engine::Engine::Get().TimeNow().unscaledDeltaTime);
  // Scaling by the elapsed time keeps the turning speed the same at any frame rate.
  imgSpinner->SetLocalRotation(imgSpinner->LocalRotation() + spinSpeed * dt);
}
