/*
 * Composes each picture from shape parts laid out in a unit square centred on zero, with y
 * pointing up, and passes the list to MakeArt under a name. Parts are listed from back to front,
 * so a later part covers an earlier one.
 */
#include "screens/game/assist_art.h"

#include "engine/art_builders.h"

namespace assist_art {

using engine::Color;
using engine::ShapeKind;
using namespace engine::art;

// The lip has the same size as the disc but sits 0.08 lower, so only a darker rim shows along the
// bottom edge.
engine::ArtRef HintButtonArt() {
  const Color lip = Color::Hex(0xc98a12), top = Color::Hex(0xffe37a), bottom = Color::Hex(0xf5b52e);
  return MakeArt("hint_button", {
      Part(ShapeKind::Ellipse, {0, -0.05f}, {1, 0.95f}, lip),
      Outlined(Gradient(Part(ShapeKind::Ellipse, {0, 0.03f}, {1, 0.95f}, top), bottom), Color::White(), 0.06f),
      // The bulb: glass, its glow, and the screw base.
      Part(ShapeKind::Ellipse, {0, 0.1f}, {0.46f, 0.46f}, Color::White().WithAlpha(0.35f)),
      Outlined(Part(ShapeKind::Ellipse, {0, 0.1f}, {0.36f, 0.36f}, Color::White()), Color::Hex(0xb07400), 0.03f),
      Rounded({0, -0.13f}, {0.2f, 0.1f}, 0.03f, Color::Hex(0x8a6a3a)),
      Rounded({0, -0.22f}, {0.16f, 0.06f}, 0.03f, Color::Hex(0x6b4f25)),
      Part(ShapeKind::Ellipse, {-0.07f, 0.17f}, {0.1f, 0.12f}, Color::Hex(0xfff3c0)),
  });
}

// Only the fill is thinned to 0.16 alpha, so the stack stays visible through it while the outline
// keeps the full glow colour. The final false leaves out the shadow.
engine::ArtRef HintFrameArt(Color glow) {
  return MakeArt("hint_frame", {
      Outlined(Rounded({0, 0}, {1, 1}, 0.18f, glow.WithAlpha(0.16f)), glow, 0.05f),
  }, false);
}

engine::ArtRef HintArrowArt(Color fill) {
  // The last point, at y = -0.5, is the tip; the shaft runs up from there to 0.5.
  return MakeArt("hint_arrow", {
      Outlined(Polygon({{-0.5f, 0.1f}, {-0.2f, 0.1f}, {-0.2f, 0.5f}, {0.2f, 0.5f}, {0.2f, 0.1f}, {0.5f, 0.1f}, {0, -0.5f}}, fill),
               Color::White(), 0.05f),
  });
}

engine::ArtRef NoticePanelArt() {
  return MakeArt("notice_panel", {
      Outlined(Gradient(Rounded({0, 0}, {1, 1}, 0.12f, Color::Hex(0x3d4a8c)), Color::Hex(0x27306a)),
               Color::Hex(0x8fa2ff).WithAlpha(0.7f), 0.012f),
  });
}

}  // namespace assist_art
