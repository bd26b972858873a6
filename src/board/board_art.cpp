#include "board/board_art.h"

#include <array>
#include <memory>

#include "board/game_defs.h"

namespace board_art {
namespace {

engine::Color Darker(engine::Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
engine::Color Lighter(engine::Color c, float k) {
  return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a};
}

engine::ArtRef MakeBall(engine::Color base) {
  auto art = std::make_shared<engine::SpriteArt>();
  art->name = "ball";
  art->shadow = true;
  art->shadowOffset = {0.02f, -0.05f};
  engine::ShapePart body;
  body.kind = engine::ShapeKind::Ellipse;
  body.gradient = true;
  body.fill = Lighter(base, 0.18f);
  body.fill2 = Darker(base, 0.72f);
  body.outline = Darker(base, 0.5f);
  body.outlineWidth = 0.045f;
  art->parts.push_back(body);
  engine::ShapePart shine;  // the glint that makes a flat disc read as a glossy ball
  shine.kind = engine::ShapeKind::Ellipse;
  shine.center = {-0.14f, 0.2f};
  shine.size = {0.42f, 0.26f};
  shine.rotation = 20;
  shine.fill = engine::Color(1, 1, 1, 0.45f);
  art->parts.push_back(shine);
  return art;
}

}  // namespace

engine::Color BallColor(int id) {
  static const std::array<engine::Color, kColorCount> kPalette = {
      engine::Color::Hex(0xe8383d),  // 0 red
      engine::Color::Hex(0x2f7de1),  // 1 blue
      engine::Color::Hex(0x3cc46a),  // 2 green
      engine::Color::Hex(0xffd23f),  // 3 yellow
      engine::Color::Hex(0xa45de8),  // 4 purple
      engine::Color::Hex(0xff8a2a),  // 5 orange
      engine::Color::Hex(0x47d6e8),  // 6 cyan
      engine::Color::Hex(0xff6fb5),  // 7 pink
      engine::Color::Hex(0x8b5a2b),  // 8 brown
      engine::Color::Hex(0xf2f2f2),  // 9 white
      engine::Color::Hex(0x2e3440),  // 10 black
      engine::Color::Hex(0xa3d63a),  // 11 lime
      engine::Color::Hex(0x1f5f4a),  // 12 dark green
      engine::Color::Hex(0x8e9aaf),  // 13 grey-blue
  };
  if (id < 0 || id >= kColorCount) return engine::Color::Hex(0x9a9a9a);
  return kPalette[id];
}

engine::ArtRef BallArt(int colorId) {
  static std::array<engine::ArtRef, kColorCount + 1> cache;
  int slot = (colorId < 0 || colorId >= kColorCount) ? kColorCount : colorId;
  if (!cache[slot]) cache[slot] = MakeBall(BallColor(colorId));
  return cache[slot];
}

engine::ArtRef TubeArt() {
  static engine::ArtRef art = [] {
    auto a = std::make_shared<engine::SpriteArt>();
    a->name = "tube";
    engine::ShapePart glass;
    glass.kind = engine::ShapeKind::RoundedRect;
    glass.corner = 0.45f;
    glass.gradient = true;
    glass.fill = engine::Color(1, 1, 1, 0.16f);
    glass.fill2 = engine::Color(1, 1, 1, 0.07f);
    glass.outline = engine::Color(1, 1, 1, 0.55f);
    glass.outlineWidth = 0.06f;
    a->parts.push_back(glass);
    engine::ShapePart streak;  // a vertical reflection along the left wall
    streak.kind = engine::ShapeKind::RoundedRect;
    streak.center = {-0.3f, 0.05f};
    streak.size = {0.08f, 0.8f};
    streak.corner = 0.5f;
    streak.fill = engine::Color(1, 1, 1, 0.18f);
    a->parts.push_back(streak);
    return a;
  }();
  return art;
}

engine::ArtRef TubeBaseArt() {
  static engine::ArtRef art = [] {
    auto a = std::make_shared<engine::SpriteArt>();
    a->name = "tube-base";
    a->shadow = true;
    engine::ShapePart base;
    base.kind = engine::ShapeKind::RoundedRect;
    base.corner = 0.5f;
    base.gradient = true;
    base.fill = engine::Color::Hex(0x5a6a9a);
    base.fill2 = engine::Color::Hex(0x36406a);
    a->parts.push_back(base);
    return a;
  }();
  return art;
}

}  // namespace board_art
