// The shape rasteriser: coverage-exact edges, outlines, gradients, shadows and the extent of
// the picture it hands to a texture.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/sdl/shape_raster.h"

using namespace engine;
using platform::RasteriseArt;
using platform::RasterImage;

namespace {

SpriteArt One(ShapePart part) {
  SpriteArt art;
  art.parts.push_back(std::move(part));
  return art;
}

ShapePart Part(ShapeKind kind, Color fill = Color::White()) {
  ShapePart p;
  p.kind = kind;
  p.fill = fill;
  return p;
}

const uint8_t* PixelAt(const RasterImage& img, Vec2 p) {
  int x = int((p.x - img.boundsMin.x) / (img.boundsMax.x - img.boundsMin.x) * float(img.width));
  int y = int((img.boundsMax.y - p.y) / (img.boundsMax.y - img.boundsMin.y) * float(img.height));
  return &img.rgba[(size_t(y) * size_t(img.width) + size_t(x)) * 4];
}

double CoveredPixels(const RasterImage& img) {
  double sum = 0;
  for (size_t i = 3; i < img.rgba.size(); i += 4) sum += img.rgba[i] / 255.0;
  return sum;
}

TEST(RenderRaster, EdgesCoverExactlyTheShapesArea) {
  const double pi = 3.14159265358979;
  struct Case {
    const char* name;
    ShapePart part;
    double area;  // in pixels, for a 40 x 40 node
  };
  ShapePart ring = Part(ShapeKind::Ring);
  ring.thickness = 0.25f;  // 10 pixels: radii 20 and 10
  ShapePart tri = Part(ShapeKind::Polygon);
  tri.points = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}};
  ShapePart rounded = Part(ShapeKind::RoundedRect);
  rounded.corner = 0.25f;  // 10-pixel corners
  ShapePart offCentre = Part(ShapeKind::Rect);
  offCentre.size = {0.3f, 0.55f};
  offCentre.center = {0.123f, -0.07f};
  Case cases[] = {
      {"circle", Part(ShapeKind::Ellipse), pi * 20 * 20},
      {"ring", ring, pi * (20 * 20 - 10 * 10)},
      {"triangle", tri, 40 * 40 / 2.0},
      {"rounded", rounded, 40 * 40 - (4 - pi) * 10 * 10},
      {"sub-pixel rect", offCentre, 12 * 22},
  };
  for (const Case& c : cases) {
    RasterImage img = RasteriseArt(One(c.part), 40, 40);
    EXPECT_NEAR(CoveredPixels(img), c.area, c.area * 0.01) << c.name;
  }
}

TEST(RenderRaster, CircleIsSolidInsideClearOutsideAndSoftOnItsEdge) {
  RasterImage img = RasteriseArt(One(Part(ShapeKind::Ellipse)), 64, 64);
  EXPECT_EQ(img.AlphaAt({0, 0}), 255);
  EXPECT_EQ(img.AlphaAt({0.45f, 0.45f}), 0);  // the rectangle's corner is outside the circle
  int soft = 0;
  for (size_t i = 3; i < img.rgba.size(); i += 4) soft += img.rgba[i] > 0 && img.rgba[i] < 255;
  // Partly covered pixels make a ring about one pixel wide around the circumference.
  EXPECT_GT(soft, 150);
  EXPECT_LT(soft, 320);
}

TEST(RenderRaster, GradientRunsFromTopToBottomAndOutlineHugsTheEdge) {
  ShapePart p = Part(ShapeKind::Rect, Color::Hex(0xff0000));
  p.gradient = true;
  p.fill2 = Color::Hex(0x0000ff);
  RasterImage grad = RasteriseArt(One(p), 50, 50);
  EXPECT_GT(PixelAt(grad, {0, 0.48f})[0], 240);
  EXPECT_GT(PixelAt(grad, {0, -0.48f})[2], 240);
  EXPECT_NEAR(PixelAt(grad, {0, 0})[0], 128, 8);

  ShapePart o = Part(ShapeKind::Ellipse, Color::Hex(0x00ff00));
  o.outline = Color::Hex(0x000000);
  o.outlineWidth = 0.1f;  // 5 pixels on a 50-pixel circle
  RasterImage outlined = RasteriseArt(One(o), 50, 50);
  const uint8_t* rim = PixelAt(outlined, {0.45f, 0});
  const uint8_t* middle = PixelAt(outlined, {0, 0});
  EXPECT_EQ(rim[3], 255);
  EXPECT_LT(rim[1], 20);
  EXPECT_GT(middle[1], 240);

  // A see-through fill shows what lies behind the shape, not its outline.
  o.fill = Color(1, 1, 1, 0.2f);
  RasterImage glass = RasteriseArt(One(o), 50, 50);
  EXPECT_NEAR(PixelAt(glass, {0, 0})[3], 51, 2);
  EXPECT_EQ(PixelAt(glass, {0.45f, 0})[3], 255);
}

TEST(RenderRaster, RotationTurnsAPartAboutItsCentre) {
  ShapePart bar = Part(ShapeKind::Rect);
  bar.size = {1, 0.2f};
  bar.rotation = 90;
  RasterImage img = RasteriseArt(One(bar), 40, 40);
  EXPECT_EQ(img.AlphaAt({0, 0.4f}), 255);
  EXPECT_EQ(img.AlphaAt({0.4f, 0}), 0);
}

TEST(RenderRaster, ShadowFallsBelowAndGrowsThePicture) {
  SpriteArt art = One(Part(ShapeKind::Ellipse));
  art.parts[0].size = {0.8f, 0.8f};
  art.shadowOffset = {0.1f, -0.1f};
  RasterImage plain = RasteriseArt(art, 100, 100);
  art.shadow = true;
  RasterImage shaded = RasteriseArt(art, 100, 100);
  Vec2 belowRight{0.36f, -0.36f};  // outside the circle, inside its shifted shadow
  EXPECT_EQ(plain.AlphaAt(belowRight), 0);
  EXPECT_GT(shaded.AlphaAt(belowRight), 20);
  EXPECT_LT(PixelAt(shaded, belowRight)[0], 10) << "the shadow is dark";
  EXPECT_EQ(shaded.AlphaAt({-0.36f, 0.36f}), 0) << "and only on its own side";
  EXPECT_LE(shaded.boundsMin.y, plain.boundsMin.y);
}

TEST(RenderRaster, PartsReachingOutsideTheRectangleAreKept) {
  ShapePart wide = Part(ShapeKind::Rect);
  wide.size = {2, 1};
  RasterImage img = RasteriseArt(One(wide), 20, 20);
  EXPECT_LE(img.boundsMin.x, -1);
  EXPECT_GE(img.boundsMax.x, 1);
  EXPECT_EQ(img.AlphaAt({0.9f, 0}), 255);
  EXPECT_NEAR(img.width, 40, 4);
}

TEST(RenderRaster, TransparentEdgesCarryTheShapesColour) {
  RasterImage img = RasteriseArt(One(Part(ShapeKind::Rect, Color::Hex(0xffcc00))), 10, 10);
  // The margin just outside the rectangle is transparent but not black, so filtering does
  // not darken the edge.
  const uint8_t* margin = PixelAt(img, {0, img.boundsMax.y - 0.01f});
  EXPECT_EQ(margin[3], 0);
  EXPECT_GT(margin[0], 240);
  EXPECT_GT(margin[1], 190);
}

TEST(RenderRaster, OversizedArtIsDrawnWithinTheSideLimit) {
  RasterImage img = RasteriseArt(One(Part(ShapeKind::Rect)), 3000, 1500, 1024);
  EXPECT_LE(img.width, 1024);
  EXPECT_NEAR(float(img.width) / float(img.height), 2.f, 0.05f);
}

}  // namespace

namespace {

// A part of a picture, drawn alone, is the same pixels as that part of the whole picture:
// boxes, corners, ellipses (with the quick spans inside and outside them), rotated parts,
// outlines and gradients.
TEST(RenderRaster, AWindowHoldsTheSamePixelsAsTheWhole) {
  SpriteArt art;
  ShapePart sky = Part(ShapeKind::Rect, Color::Hex(0x6a4fc8));
  sky.gradient = true;
  sky.fill2 = Color::Hex(0x2a1f6a);
  ShapePart glow = Part(ShapeKind::Ellipse, Color::White().WithAlpha(0.05f));
  glow.center = {-0.35f, 0.32f};
  glow.size = {0.9f, 0.5f};
  ShapePart pill = Part(ShapeKind::RoundedRect, Color(0.9f, 0.4f, 0.2f, 0.8f));
  pill.corner = 0.5f;
  pill.size = {0.6f, 0.12f};
  pill.outline = Color(1, 1, 1, 0.9f);
  pill.outlineWidth = 0.1f;
  ShapePart tilted = Part(ShapeKind::RoundedRect, Color(0.2f, 0.8f, 0.4f, 1));
  tilted.corner = 0.2f;
  tilted.size = {0.3f, 0.2f};
  tilted.center = {0.2f, -0.25f};
  tilted.rotation = 30;
  ShapePart ring = Part(ShapeKind::Ring, Color(1, 1, 0, 0.7f));
  ring.thickness = 0.1f;
  ring.size = {0.4f, 0.4f};
  ring.center = {0.25f, 0.25f};
  art.parts = {sky, glow, pill, tilted, ring};
  RasterImage whole = RasteriseArt(art, 700, 520);
  struct Case {
    platform::PixelWindow window;
  } cases[] = {{{0, 0, whole.width, whole.height}}, {{100, 37, 413, 300}}, {{0, 200, 64, 521}}, {{690, 500, 9999, 9999}}};
  for (const Case& c : cases) {
    RasterImage part = RasteriseArt(art, 700, 520, 4096, &c.window);
    int x1 = std::min(c.window.x1, whole.width), y1 = std::min(c.window.y1, whole.height);
    ASSERT_EQ(part.width, x1 - c.window.x0);
    ASSERT_EQ(part.height, y1 - c.window.y0);
    int wrong = 0;
    for (int y = 0; y < part.height; ++y)
      for (int x = 0; x < part.width * 4; ++x)
        wrong += part.rgba[size_t(y) * size_t(part.width) * 4 + size_t(x)] !=
                 whole.rgba[(size_t(y + c.window.y0) * size_t(whole.width) + size_t(c.window.x0)) * 4 + size_t(x)];
    EXPECT_EQ(wrong, 0) << c.window.x0 << "," << c.window.y0;
    // The window sits where it is in the whole picture's art space.
    EXPECT_NEAR(part.boundsMin.x, whole.boundsMin.x + float(c.window.x0) / 700, 1e-5);
    EXPECT_NEAR(part.boundsMax.y, whole.boundsMax.y - float(c.window.y0) / 520, 1e-5);
  }
}

}  // namespace
