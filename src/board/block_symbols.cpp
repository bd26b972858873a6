// The colour symbols: one bold shape per block colour, each with an outline of its own (a
// circle, a triangle, a square, ...), so a player who cannot tell two colours apart tells
// their blocks apart by shape. Light blocks carry a dark symbol, the others a white one,
// each edged in the opposite tone so it reads on any block.
#include <array>
#include <cmath>
#include <mutex>
#include <vector>

#include "board/board_art.h"
#include "board/level/game_defs.h"
#include "data/play_options.h"
#include "engine/art_builders.h"

namespace board_art {
namespace {

using engine::ArtRef;
using engine::Color;
using engine::ShapeKind;
using engine::ShapePart;
using engine::Vec2;
using namespace engine::art;

constexpr float kPi = 3.14159265358979323846f;
constexpr float kSize = 0.56f;     // of the block picture
constexpr float kEdge = 0.13f;     // outline, of the symbol's smaller side
const Vec2 kAt{0, -0.02f};

float Luminance(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

std::vector<Vec2> Regular(int corners, float radius, float turn = 0) {
  std::vector<Vec2> v;
  for (int i = 0; i < corners; ++i) {
    float a = kPi / 2 + turn + 2 * kPi * float(i) / float(corners);
    v.push_back({std::cos(a) * radius, std::sin(a) * radius});
  }
  return v;
}

std::vector<Vec2> Star(int points, float outer, float inner) {
  std::vector<Vec2> v;
  for (int i = 0; i < points * 2; ++i) {
    float r = i % 2 == 0 ? outer : inner;
    float a = kPi / 2 + kPi * float(i) / float(points);
    v.push_back({std::cos(a) * r, std::sin(a) * r});
  }
  return v;
}

// A crescent opening to the right: the outer arc, then the inner one back.
std::vector<Vec2> Crescent() {
  std::vector<Vec2> v;
  const int n = 20;
  for (int i = 0; i <= n; ++i) {
    float a = kPi * 0.3f + kPi * 1.4f * float(i) / float(n);
    v.push_back({std::cos(a) * 0.5f, std::sin(a) * 0.5f});
  }
  for (int i = n; i >= 0; --i) {
    float a = kPi * 0.3f + kPi * 1.4f * float(i) / float(n);
    v.push_back({0.2f + std::cos(a) * 0.36f, std::sin(a) * 0.36f});
  }
  return v;
}

std::vector<Vec2> Heart() {
  std::vector<Vec2> v;
  const int n = 48;
  for (int i = 0; i < n; ++i) {
    float t = 2 * kPi * float(i) / float(n);
    float x = 16 * std::pow(std::sin(t), 3.f);
    float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
    v.push_back({x / 34, y / 34 + 0.06f});
  }
  return v;
}

const std::vector<Vec2> kCross = {{-0.5f, 0.18f}, {-0.18f, 0.18f}, {-0.18f, 0.5f},   {0.18f, 0.5f},
                                  {0.18f, 0.18f}, {0.5f, 0.18f},   {0.5f, -0.18f},   {0.18f, -0.18f},
                                  {0.18f, -0.5f}, {-0.18f, -0.5f}, {-0.18f, -0.18f}, {-0.5f, -0.18f}};
const std::vector<Vec2> kChevron = {{-0.5f, 0.3f}, {0, -0.12f}, {0.5f, 0.3f}, {0.5f, -0.06f}, {0, -0.48f}, {-0.5f, -0.06f}};
const std::vector<Vec2> kHourglass = {{-0.42f, 0.48f}, {0.42f, 0.48f}, {0.08f, 0}, {0.42f, -0.48f}, {-0.42f, -0.48f}, {-0.08f, 0}};
const std::vector<Vec2> kDrop = {{0, 0.52f}, {0.3f, 0.08f}, {0.36f, -0.16f}, {0.24f, -0.4f}, {0, -0.48f}, {-0.24f, -0.4f}, {-0.36f, -0.16f}, {-0.3f, 0.08f}};
const std::vector<Vec2> kArrowUp = {{0, 0.5f}, {0.48f, 0.02f}, {0.18f, 0.02f}, {0.18f, -0.5f}, {-0.18f, -0.5f}, {-0.18f, 0.02f}, {-0.48f, 0.02f}};

ShapePart Shape(int colorId, Color fill) {
  const Vec2 s{kSize, kSize};
  switch (colorId) {
    case 0: return Part(ShapeKind::Ellipse, kAt, s * 0.86f, fill);             // circle
    case 1: return Polygon(Regular(3, 0.56f), fill, {0, -0.06f}, s);          // triangle
    case 2: return Part(ShapeKind::Rect, kAt, s * 0.76f, fill);               // square
    case 3: return Polygon(Regular(4, 0.56f), fill, kAt, {kSize * 0.9f, kSize * 1.1f});  // diamond
    case 4: return Polygon(Star(5, 0.58f, 0.25f), fill, kAt, s * 1.08f);      // star
    case 5: return Polygon(kCross, fill, kAt, s * 0.95f);                     // plus
    case 6: return Polygon(Regular(6, 0.52f, kPi / 6), fill, kAt, s);         // hexagon
    case 7: return Ring(kAt, s * 0.86f, 0.3f, fill);                          // ring
    case 8: return Rotated(Polygon(kCross, fill, kAt, s * 0.95f), 45);        // cross
    case 9: return Polygon(Heart(), fill, kAt, s);                            // heart
    case 10: return Polygon(Crescent(), fill, kAt, s);                        // crescent
    case 11: return Polygon(kChevron, fill, kAt, s);                          // chevron
    case 12: return Polygon(kHourglass, fill, kAt, s * 0.95f);                // hourglass
    case 13: return Polygon(kArrowUp, fill, kAt, s);                          // arrow
    default: return Polygon(kDrop, fill, kAt, s);                             // an unknown colour
  }
}

ArtRef MakeSymbol(int colorId, bool highContrast) {
  const Color block = highContrast ? HighContrastColor(colorId) : BallColor(colorId);
  const bool light = Luminance(block) > 0.55f;
  const Color ink = light ? Color::Hex(0x111111) : Color::White();
  const Color edge = light ? Color::White() : Color::Hex(0x111111);
  ShapePart shape = Outlined(Shape(colorId, ink), edge, kEdge);
  if (shape.kind == ShapeKind::Ring) shape.outlineWidth = kEdge * 0.6f;  // the band is thin already
  return MakeArt("ball-symbol", {shape}, false);
}

}  // namespace

Color HighContrastColor(int id) {
  static const std::array<Color, kColorCount> kPalette = {
      Color::Hex(0xe00000),  // 0 red
      Color::Hex(0x0050ff),  // 1 blue
      Color::Hex(0x00b000),  // 2 green
      Color::Hex(0xffee00),  // 3 yellow
      Color::Hex(0x8a00ff),  // 4 purple
      Color::Hex(0xff7a00),  // 5 orange
      Color::Hex(0x00e5ff),  // 6 cyan
      Color::Hex(0xff33cc),  // 7 pink
      Color::Hex(0x6e3200),  // 8 brown
      Color::Hex(0xffffff),  // 9 white
      Color::Hex(0x000000),  // 10 black
      Color::Hex(0xa6ff00),  // 11 lime
      Color::Hex(0x005f55),  // 12 dark green
      Color::Hex(0x8c8c8c),  // 13 grey
  };
  if (id < 0 || id >= kColorCount) return Color::Hex(0x9a9a9a);
  return kPalette[size_t(id)];
}

ArtRef SymbolArt(int colorId) {
  // Made on first use and kept, one set per palette; the last slot is an unknown colour's.
  static std::array<std::array<ArtRef, kColorCount + 1>, 2> cache;
  static std::mutex mutex;
  const bool highContrast = PlayOptions::HighContrast();
  const int slot = (colorId < 0 || colorId >= kColorCount) ? kColorCount : colorId;
  std::lock_guard<std::mutex> lock(mutex);
  ArtRef& art = cache[highContrast ? 1 : 0][size_t(slot)];
  if (!art) art = MakeSymbol(slot, highContrast);
  return art;
}

}  // namespace board_art
