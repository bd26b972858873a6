#pragma once
// Small builders for procedural pictures, so art code reads as a list of shapes:
//   Outlined(Gradient(Rounded({0, 0}, {1, 1}, 0.3f, top), bottom), edge, 0.05f)
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/display.h"

namespace engine::art {

inline ShapePart Part(ShapeKind kind, Vec2 center, Vec2 size, Color fill) {
  ShapePart p;
  p.kind = kind;
  p.center = center;
  p.size = size;
  p.fill = fill;
  return p;
}

inline ShapePart Rounded(Vec2 center, Vec2 size, float corner, Color fill) {
  ShapePart p = Part(ShapeKind::RoundedRect, center, size, fill);
  p.corner = corner;
  return p;
}

inline ShapePart Polygon(std::vector<Vec2> points, Color fill, Vec2 center = {0, 0}, Vec2 size = {1, 1}) {
  ShapePart p = Part(ShapeKind::Polygon, center, size, fill);
  p.points = std::move(points);
  return p;
}

inline ShapePart Ring(Vec2 center, Vec2 size, float thickness, Color fill) {
  ShapePart p = Part(ShapeKind::Ring, center, size, fill);
  p.thickness = thickness;
  return p;
}

// A vertical gradient from the part's fill (top) to `bottom`.
inline ShapePart Gradient(ShapePart p, Color bottom) {
  p.gradient = true;
  p.fill2 = bottom;
  return p;
}

inline ShapePart Gradient(ShapePart p, Color top, Color bottom) {
  p.fill = top;
  return Gradient(std::move(p), bottom);
}

inline ShapePart Outlined(ShapePart p, Color outline, float width) {
  p.outline = outline;
  p.outlineWidth = width;
  return p;
}

inline ShapePart Rotated(ShapePart p, float degrees) {
  p.rotation = degrees;
  return p;
}

// A picture of `parts` with the soft drop shadow the interface's raised pieces share.
inline ArtRef MakeArt(std::string name, std::vector<ShapePart> parts, bool shadow = true) {
  auto art = std::make_shared<SpriteArt>();
  art->name = std::move(name);
  art->parts = std::move(parts);
  art->shadow = shadow;
  art->shadowOffset = {0, -0.05f};
  art->shadowSoftness = 0.05f;
  art->shadowColor = {0, 0, 0, 0.3f};
  return art;
}

inline Color Darker(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
inline Color Lighter(Color c, float k) { return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a}; }

}  // namespace engine::art
