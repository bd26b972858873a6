/*
 * Builds the whole reward cell in its constructor: tile, picture, amount, then the sparkle burst.
 * The picture starts without art and the amount as empty text, so the cell's user fills them in
 * through mIcon and txtNum.
 */
#include "store/ui_rw_element.h"

#include "engine/particles.h"
#include "framework/sfeedbacks.h"
#include "framework/ui_kit.h"

namespace pal = ui_kit::palette;

UiRwElement::UiRwElement() : Node("UiRwElement") {
  size = kSize;
  ui_kit::AddImage(this, "Tile", ui_kit::InsetArt(), kSize);
  mIcon = ui_kit::AddImage(this, "Icon", nullptr, {140, 140}, {0, 30, 0});
  ui_kit::LabelStyle num{.fontSize = 54, .color = engine::Color::White(), .outlineWidth = 6, .outlineColor = pal::kOutline};
  txtNum = ui_kit::AddLabel(this, "Num", "", num, {0, -82, 0});

  // Sits at the same offset as the picture, so the stars spread from the item and not from the
  // cell's middle.
  auto* sparkle = AddChild<engine::ParticleBurst>("Sparkle");
  sparkle->SetLocalPosition({0, 30, 0});
  sparkle->count = 14;
  sparkle->lifetimeMin = 0.35f;
  sparkle->lifetimeMax = 0.65f;
  sparkle->speedMin = 180;
  sparkle->speedMax = 420;
  sparkle->drag = 1.5f;
  sparkle->startSize = 34;
  sparkle->endSize = 8;
  sparkle->startColor = engine::Color::Hex(0xfff6b0);
  sparkle->endColor = pal::kGold.WithAlpha(0);
  sparkle->shape = engine::ParticleShape::Star;
  sparkle->rotationSpeedMin = -300;
  sparkle->rotationSpeedMax = 300;
  sparkle->seed = 11;
  // The burst has no member of its own; later code reaches it through this list.
  feedbacks = AddChild<SFeedbacks>("Feedbacks");
  feedbacks->particleSystems = {sparkle};
}
