#pragma once
// Software rasteriser for procedural art. Every shape is drawn from its signed distance to
// the pixel centre, so edges get exact coverage-based anti-aliasing at any size; outlines,
// gradients and the soft drop shadow are composed in premultiplied float and handed out as
// straight-alpha RGBA bytes ready for a texture.
//
// Shape space: a part's centre and size are fractions of the node's rectangle, centred on
// it. Polygon points are offsets from the part's centre in units of the part's size, so a
// part with the default centre (0, 0) and size (1, 1) takes its points as plain fractions
// of the node.
#include <cstdint>
#include <vector>

#include "engine/display.h"

namespace platform {

struct RasterImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // row 0 is the top; straight alpha
  // The region of art space the image covers: always the node's rectangle (-0.5..0.5),
  // grown to hold parts that reach outside it and the shadow.
  engine::Vec2 boundsMin{-0.5f, -0.5f}, boundsMax{0.5f, 0.5f};
  // Alpha (0..255) at art-space point `p`, or 0 outside the image.
  uint8_t AlphaAt(engine::Vec2 p) const;
};

// The size and art-space bounds of the whole image RasteriseArt would draw, found without
// drawing it.
struct RasterLayout {
  int width = 0, height = 0;
  engine::Vec2 boundsMin, boundsMax;
};

// A rectangle of an image's pixels: columns x0..x1 and rows y0..y1 (ends excluded), row 0 the top.
struct PixelWindow {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Contains(const PixelWindow& o) const { return o.x0 >= x0 && o.y0 >= y0 && o.x1 <= x1 && o.y1 <= y1; }
};

// Draws `art` for a node rectangle of `pixelWidth` x `pixelHeight` pixels. Images are
// limited to `maxSide` pixels a side (the art is drawn smaller and stretched beyond that).
// With `window`, only that part of the whole image is drawn (same pixels, same art space);
// art with a shadow is always drawn whole, since the shadow spreads across it.
RasterImage RasteriseArt(const engine::SpriteArt& art, float pixelWidth, float pixelHeight, int maxSide = 4096,
                         const PixelWindow* window = nullptr);
RasterLayout LayoutArt(const engine::SpriteArt& art, float pixelWidth, float pixelHeight, int maxSide = 4096);

}  // namespace platform
