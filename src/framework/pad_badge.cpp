/*
 * Builds a pad button's badge from its caption in pad_actions. The caption's length decides the
 * shape, the width and the font size, while the action picks the colour. Add puts the picture
 * under the parent and the caption on top of the picture.
 */
#include "framework/pad_badge.h"

#include <cstring>
#include <string>

#include "engine/art_builders.h"
#include "framework/ui_kit.h"

namespace pad_badge {
namespace {

using engine::Color;
using namespace engine::art;

// The face buttons in the colours pads commonly print them in, so the badge reads at a glance.
Color FillOf(PadAction action) {
  switch (action) {
    case PadAction::Press: return Color::Hex(0x3fb950);
    case PadAction::Back: return Color::Hex(0xe5534b);
    case PadAction::Undo: return Color::Hex(0x3d8bfd);
    case PadAction::Hint: return Color::Hex(0xf2c12e);
    default: return Color::Hex(0x2b2440);
  }
}

bool Round(PadAction action) { return std::strlen(pad_actions::Caption(action)) == 1; }

}  // namespace

engine::ArtRef Art(PadAction action) {
  const Color fill = FillOf(action);
  // Captions differ between actions, so each action's art gets its own name.
  const std::string name = std::string("pad-badge-") + pad_actions::Caption(action);
  const engine::ShapePart body = Round(action) ? Part(engine::ShapeKind::Ellipse, {0, 0}, {1, 1}, Color())
                                               : Rounded({0, 0}, {1, 1}, 0.5f, Color());
  return MakeArt(name, {Outlined(Gradient(body, Lighter(fill, 0.25f), Darker(fill, 0.8f)), Color::Hex(0xffffff), 0.08f)});
}

float Width(PadAction action, float height) {
  if (Round(action)) return height;
  // At height 62, "LB" is 62 * (0.55 + 0.84), about 86 wide, and "START" 62 * (0.55 + 2.1), about
  // 164.
  return height * (0.55f + 0.42f * float(std::strlen(pad_actions::Caption(action))));
}

engine::Node* Add(engine::Node& parent, PadAction action, engine::Vec2 at, float height) {
  auto* badge = ui_kit::AddImage(&parent, "PadBadge", Art(action), {Width(action, height), height}, {at.x, at.y, 0});
  const bool dark = action == PadAction::Hint;  // white on yellow does not read
  // The font scales with the badge: at height 62 a disc's letter is about 38 and a pill's caption
  // about 29, small enough to fit several letters.
  ui_kit::LabelStyle style{.fontSize = height * (Round(action) ? 0.62f : 0.46f),
                           .color = dark ? Color::Hex(0x2b2440) : Color::White(),
                           .bold = true};
  ui_kit::AddLabel(badge, "Caption", pad_actions::Caption(action), style, {0, height * 0.02f, 0});
  return badge;
}

}  // namespace pad_badge
