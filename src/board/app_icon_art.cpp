#include "board/app_icon_art.h"

#include "board/board_art.h"
#include "engine/art_builders.h"

namespace board_art {

namespace {

using engine::Color;
using engine::ShapeKind;
using engine::ShapePart;
using engine::Vec2;
using namespace engine::art;

// The parts of a picture drawn into a square of side `scale` at `at`.
void Place(std::vector<ShapePart>& into, const engine::SpriteArt& art, Vec2 at, float scale) {
  for (ShapePart p : art.parts) {
    p.center = {at.x + p.center.x * scale, at.y + p.center.y * scale};
    p.size = {p.size.x * scale, p.size.y * scale};
    p.outlineWidth *= scale;
    into.push_back(std::move(p));
  }
}

}  // namespace

engine::ArtRef AppIconArt() {
  static engine::ArtRef art = [] {
    std::vector<ShapePart> parts;
    // The tile: the play scene's night purple, lighter at the top.
    parts.push_back(Outlined(Gradient(Rounded({0, 0}, {0.94f, 0.94f}, 0.2f, Color()), Color::Hex(0x8a55e6),
                                      Color::Hex(0x34245e)),
                             Color::Hex(0x221640), 0.02f));
    // Two stacks: one sorted (the promise of the game), one still to sort.
    const float ball = 0.2f, step = 0.205f, bottom = -0.27f;
    const float xs[2] = {-0.17f, 0.17f};
    const int colours[2][3] = {{0, 0, 0}, {3, 5, 3}};
    for (int s = 0; s < 2; ++s) {
      parts.push_back(Outlined(Rounded({xs[s], -0.03f}, {0.27f, 0.72f}, 0.42f, Color::Hex(0x0d1430, 0.45f)),
                               Color(1, 1, 1, 0.8f), 0.018f));
      for (int i = 0; i < 3; ++i) Place(parts, *BallArt(colours[s][i]), {xs[s], bottom + step * float(i)}, ball);
    }
    auto a = MakeArt("app-icon", std::move(parts), false);
    return a;
  }();
  return art;
}

}  // namespace board_art
