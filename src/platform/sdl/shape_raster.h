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

// Draws `art` for a node rectangle of `pixelWidth` x `pixelHeight` pixels. Images are
// limited to `maxSide` pixels a side (the art is drawn smaller and stretched beyond that).
RasterImage RasteriseArt(const engine::SpriteArt& art, float pixelWidth, float pixelHeight, int maxSide = 4096);

}  // namespace platform
