/*
 * Draws the shop's pictures out of simple shapes. Each builder lists its parts from back to front,
 * in fractions of the picture, and Make wraps them in a SpriteArt with its shadow. The coin piles
 * take a longer path: PileLayout places the coins, AddCoin turns each into three ellipses, and
 * GoldPileSize supplies the proportions that keep them from looking stretched. Pictures without
 * parameters are built once and shared by their callers, piles are cached by index, and pack cards
 * are built on each call because their colours vary.
 */
#include "store/shop_art.h"

#include <array>
#include <memory>

#include "engine/art_builders.h"
#include "framework/ui_kit.h"

namespace shop_art {
namespace {

using namespace engine::art;
using engine::Color;
using engine::ShapeKind;
using engine::Vec2;

// `alpha` is the opacity of the shadow alone; the parts carry their own colours.
engine::ArtRef Make(std::string name, std::vector<engine::ShapePart> parts, bool shadow, float alpha = 0.35f) {
  auto art = std::make_shared<engine::SpriteArt>();
  art->name = std::move(name);
  art->parts = std::move(parts);
  art->shadow = shadow;
  art->shadowOffset = {0, -0.03f};
  art->shadowSoftness = 0.04f;
  art->shadowColor = {0, 0, 0, alpha};
  return art;
}

// One coin seen from the side a little, centred at c with width w (fractions of the picture).
void AddCoin(std::vector<engine::ShapePart>& parts, Vec2 c, float w, float aspect) {
  // Widths and heights are fractions of different lengths, so the aspect factor is needed to keep
  // a coin 0.55 as tall as wide on screen. Pile 0 is 70 by 84: w 0.62 gives h of about 0.284,
  // which is 43.4 by 23.9 units.
  const float h = w * 0.55f * aspect;
  // The darker ellipse goes first and a little lower, so that it shows below the face as the
  // coin's edge.
  parts.push_back(Part(ShapeKind::Ellipse, {c.x, c.y - h * 0.18f}, {w, h}, Color::Hex(0xc97a12)));
  parts.push_back(Gradient(Part(ShapeKind::Ellipse, c, {w, h}, Color::Hex(0xffe27a)), Color::Hex(0xffb42e)));
  parts.push_back(Outlined(Part(ShapeKind::Ellipse, c, {w * 0.66f, h * 0.62f}, Color::Clear()), Color::Hex(0xe8961c), 0.012f));
}

// Where the coins of each pile lie: (x, y, width) in fractions of the picture, back to front.
std::vector<std::array<float, 3>> PileLayout(int index) {
  switch (index) {
    case 0: return {{0.f, -0.18f, 0.62f}, {0.f, 0.f, 0.62f}, {0.f, 0.18f, 0.62f}};
    case 1: return {{-0.2f, -0.2f, 0.5f}, {-0.2f, -0.05f, 0.5f}, {0.22f, -0.2f, 0.5f}, {0.22f, -0.05f, 0.5f},
                    {0.22f, 0.1f, 0.5f}, {0.f, 0.22f, 0.5f}};
    default: break;
  }
  std::vector<std::array<float, 3>> out;
  // From index 2 on the pile is computed. Index 2 gives 3 stacks at x of about -0.29, 0 and 0.29,
  // with 4, 3 and 4 coins. Each stack is listed from the bottom up, so a higher coin covers the
  // one beneath it.
  const int columns = index + 1;  // 3 .. 6 stacks across
  const float w = 0.9f / float(columns) + 0.12f;
  for (int c = 0; c < columns; ++c) {
    const float x = (float(c) - float(columns - 1) / 2) * (0.86f / float(columns));
    const int height = 2 + (c % 2 == 0 ? index / 2 + 1 : index / 2);
    for (int k = 0; k < height; ++k) out.push_back({x, -0.3f + float(k) * 0.1f, w});
  }
  // A few loose coins in front of the pile.
  out.push_back({-0.25f, -0.34f, w});
  out.push_back({0.28f, -0.36f, w});
  return out;
}

}  // namespace

engine::ArtRef PackCardArt(Color top, Color bottom) {
  return Make("shop/PackCard",
              {Rounded({0, 0}, {1, 1}, 0.14f, Color::White().WithAlpha(0.9f)),
               Gradient(Rounded({0, 0}, {0.988f, 0.965f}, 0.13f, top), bottom),
               Rounded({0, 0.3f}, {0.95f, 0.3f}, 0.5f, Color::White().WithAlpha(0.12f))},
              true);
}

engine::ArtRef GoldCellArt() {
  static auto art = Make("shop/GoldCell",
                         {Rounded({0, 0}, {1, 1}, 0.12f, ui_kit::palette::kCardEdge),
                          Gradient(Rounded({0, 0.01f}, {0.97f, 0.97f}, 0.11f, ui_kit::palette::kCard), Color::Hex(0xf8e2c2))},
                         true);
  return art;
}

Vec2 GoldPileSize(int index) {
  static constexpr Vec2 kSizes[] = {{70, 84}, {104, 84}, {122, 86}, {142, 88}, {164, 90}, {186, 92}};
  return kSizes[index < 0 ? 0 : index > 5 ? 5 : index];
}

engine::ArtRef GoldPileArt(int index) {
  static std::array<engine::ArtRef, 6> cache;
  // Clamped exactly as in GoldPileSize, so picture and size stay matched: index 9 gives pile 5 in
  // both, -1 gives pile 0. It must happen before the cache is indexed.
  index = index < 0 ? 0 : index > 5 ? 5 : index;
  if (cache[size_t(index)]) return cache[size_t(index)];
  std::vector<engine::ShapePart> parts;
  const Vec2 size = GoldPileSize(index);
  const float aspect = size.x / size.y;
  for (const auto& c : PileLayout(index)) AddCoin(parts, {c[0], c[1]}, c[2], aspect);
  cache[size_t(index)] = Make("shop/GoldPile" + std::to_string(index), std::move(parts), true, 0.3f);
  return cache[size_t(index)];
}

engine::ArtRef BadgeArt() {
  static auto art = Make("shop/Badge",
                         {Outlined(Gradient(Rounded({0, 0}, {1, 1}, 0.5f, Color::Hex(0xff6f61)), Color::Hex(0xe2335a)),
                                   Color::White(), 0.08f)},
                         true, 0.3f);
  return art;
}

engine::ArtRef GlassPanelArt() {
  static auto art = Make("shop/Glass",
                         {Outlined(Rounded({0, 0}, {1, 1}, 0.12f, Color{0.11f, 0.09f, 0.2f, 0.92f}),
                                   Color::White().WithAlpha(0.22f), 0.012f)},
                         true, 0.45f);
  return art;
}

engine::ArtRef StrikeArt() {
  static auto art = Make("shop/Strike", {Rounded({0, 0}, {1, 1}, 0.5f, ui_kit::palette::kOutline)}, false);
  return art;
}

}  // namespace shop_art
