#include "platform/sdl/shape_raster.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

using engine::Color;
using engine::ShapeKind;
using engine::ShapePart;
using engine::Vec2;

constexpr float kDegToRad = 3.14159265358979323846f / 180.f;
constexpr float kEdgeMargin = 1.5f;  // pixels around the art for the anti-aliased edge

struct Premul {
  float r = 0, g = 0, b = 0, a = 0;
};

Vec2 Rotate(Vec2 v, float degrees) {
  if (degrees == 0) return v;
  float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// A part measured in pixels, in its own unrotated frame (y up, origin at its centre).
struct PartGeometry {
  const ShapePart* part;
  Vec2 centrePx;   // centre in art pixels (fraction times pixels per unit)
  Vec2 lo, hi;     // extent in the part's frame
  float minSide;   // the smaller side, which sizes corners, outlines and rings
  std::vector<Vec2> points;
};

PartGeometry Measure(const ShapePart& part, Vec2 ppu) {
  PartGeometry g{&part, {part.center.x * ppu.x, part.center.y * ppu.y}, {}, {}, 0, {}};
  Vec2 scale{part.size.x * ppu.x, part.size.y * ppu.y};
  if (part.kind == ShapeKind::Polygon && part.points.size() >= 3) {
    g.lo = g.hi = {part.points[0].x * scale.x, part.points[0].y * scale.y};
    for (Vec2 p : part.points) {
      Vec2 q{p.x * scale.x, p.y * scale.y};
      g.points.push_back(q);
      g.lo = {std::min(g.lo.x, q.x), std::min(g.lo.y, q.y)};
      g.hi = {std::max(g.hi.x, q.x), std::max(g.hi.y, q.y)};
    }
  } else {
    g.hi = {std::fabs(scale.x) * 0.5f, std::fabs(scale.y) * 0.5f};
    g.lo = {-g.hi.x, -g.hi.y};
  }
  g.minSide = std::min(g.hi.x - g.lo.x, g.hi.y - g.lo.y);
  return g;
}

float BoxDistance(Vec2 p, Vec2 half, float radius) {
  float qx = std::fabs(p.x) - (half.x - radius), qy = std::fabs(p.y) - (half.y - radius);
  float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - radius;
}

// First-order distance to an ellipse: exact on the edge, which is all the anti-aliasing needs.
float EllipseDistance(Vec2 p, Vec2 axes) {
  if (axes.x <= 0 || axes.y <= 0) return 1e9f;
  float k0 = std::hypot(p.x / axes.x, p.y / axes.y);
  float k1 = std::hypot(p.x / (axes.x * axes.x), p.y / (axes.y * axes.y));
  if (k1 < 1e-9f) return -std::min(axes.x, axes.y);
  return k0 * (k0 - 1) / k1;
}

float PolygonDistance(Vec2 p, const std::vector<Vec2>& v) {
  if (v.size() < 3) return 1e9f;
  float best = 1e18f;
  bool inside = false;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    Vec2 e = v[j] - v[i], w = p - v[i];
    float len2 = e.x * e.x + e.y * e.y;
    float t = len2 > 0 ? std::clamp((w.x * e.x + w.y * e.y) / len2, 0.f, 1.f) : 0;
    Vec2 d = w - e * t;
    best = std::min(best, d.x * d.x + d.y * d.y);
    // Even-odd crossing test along +x.
    if ((v[i].y > p.y) != (v[j].y > p.y) && p.x < v[i].x + (p.y - v[i].y) / (v[j].y - v[i].y) * (v[j].x - v[i].x))
      inside = !inside;
  }
  float d = std::sqrt(best);
  return inside ? -d : d;
}

float Distance(const PartGeometry& g, Vec2 p) {
  const ShapePart& part = *g.part;
  Vec2 half = g.hi;
  switch (part.kind) {
    case ShapeKind::Rect: return BoxDistance(p, half, 0);
    case ShapeKind::RoundedRect: {
      float r = std::clamp(part.corner * g.minSide, 0.f, std::min(half.x, half.y));
      return BoxDistance(p, half, r);
    }
    case ShapeKind::Ellipse: return EllipseDistance(p, half);
    case ShapeKind::Ring: {
      float t = std::clamp(part.thickness * g.minSide, 0.f, std::min(half.x, half.y) * 2);
      Vec2 mid{half.x - t * 0.5f, half.y - t * 0.5f};
      if (mid.x <= 0 || mid.y <= 0) return EllipseDistance(p, half);
      return std::fabs(EllipseDistance(p, mid)) - t * 0.5f;
    }
    case ShapeKind::Polygon: return PolygonDistance(p, g.points);
  }
  return 1e9f;
}

float Coverage(float distance) { return std::clamp(0.5f - distance, 0.f, 1.f); }

void Over(Premul& dst, const Premul& src) {
  if (src.a <= 0) return;
  float k = 1 - src.a;
  dst.r = src.r + dst.r * k;
  dst.g = src.g + dst.g * k;
  dst.b = src.b + dst.b * k;
  dst.a = src.a + dst.a * k;
}

void Over(Premul& dst, const Color& c, float coverage) {
  float a = c.a * coverage;
  Over(dst, {c.r * a, c.g * a, c.b * a, a});
}

struct Grid {
  int w, h;
  Vec2 ppu;        // pixels per art unit (the node's rectangle is one unit wide and tall)
  Vec2 boundsMin;  // art-space point at the image's bottom-left corner
  Vec2 boundsMax;
  // Art-space pixel centre of image column x, row y, in art pixels.
  Vec2 PixelCentre(int x, int y) const {
    return {boundsMin.x * ppu.x + float(x) + 0.5f, boundsMax.y * ppu.y - float(y) - 0.5f};
  }
};

// The part's footprint in art pixels (rotation included).
void PartBounds(const PartGeometry& g, Vec2& lo, Vec2& hi) {
  Vec2 corners[4] = {{g.lo.x, g.lo.y}, {g.hi.x, g.lo.y}, {g.hi.x, g.hi.y}, {g.lo.x, g.hi.y}};
  lo = {1e18f, 1e18f};
  hi = {-1e18f, -1e18f};
  for (Vec2 c : corners) {
    Vec2 p = g.centrePx + Rotate(c, g.part->rotation);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
}

void DrawPart(const PartGeometry& g, const Grid& cv, std::vector<Premul>& px) {
  const ShapePart& part = *g.part;
  if (g.minSide <= 0 && part.kind != ShapeKind::Polygon) return;
  Vec2 lo, hi;
  PartBounds(g, lo, hi);
  int x0 = std::max(0, int(std::floor(lo.x - cv.boundsMin.x * cv.ppu.x - 2)));
  int x1 = std::min(cv.w, int(std::ceil(hi.x - cv.boundsMin.x * cv.ppu.x + 2)));
  int y0 = std::max(0, int(std::floor(cv.boundsMax.y * cv.ppu.y - hi.y - 2)));
  int y1 = std::min(cv.h, int(std::ceil(cv.boundsMax.y * cv.ppu.y - lo.y + 2)));
  float outline = part.outline.a > 0 ? std::max(0.f, part.outlineWidth * g.minSide) : 0;
  float spanY = std::max(g.hi.y - g.lo.y, 1e-6f);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      Vec2 p = Rotate(cv.PixelCentre(x, y) - g.centrePx, -part.rotation);
      float d = Distance(g, p);
      if (d >= 0.5f) continue;
      Premul& dst = px[size_t(y) * size_t(cv.w) + size_t(x)];
      Color fill = part.fill;
      if (part.gradient) fill = engine::Lerp(part.fill2, part.fill, engine::Clamp01((p.y - g.lo.y) / spanY));
      if (outline > 0) {
        // The outline is the band just inside the edge and the fill what is left. Both are
        // weighted by their share of the pixel and laid down as one, so a see-through fill
        // shows no outline under it and the seam between them has no gap.
        float inner = Coverage(d + outline), band = Coverage(d) - inner;
        float oa = part.outline.a * band, fa = fill.a * inner;
        Over(dst, {part.outline.r * oa + fill.r * fa, part.outline.g * oa + fill.g * fa,
                   part.outline.b * oa + fill.b * fa, oa + fa});
      } else {
        Over(dst, fill, Coverage(d));
      }
    }
  }
}

// Three box blurs approximate a Gaussian closely enough for a shadow.
void BoxBlur(std::vector<float>& v, int w, int h, int radius) {
  if (radius <= 0) return;
  std::vector<float> tmp(v.size());
  float norm = 1.f / float(2 * radius + 1);
  auto pass = [&](std::vector<float>& src, std::vector<float>& dst, int len, int lines, size_t step, size_t lineStep) {
    for (int line = 0; line < lines; ++line) {
      size_t base = size_t(line) * lineStep;
      float sum = 0;
      for (int i = -radius; i <= radius; ++i)
        if (i >= 0 && i < len) sum += src[base + size_t(i) * step];
      for (int i = 0; i < len; ++i) {
        dst[base + size_t(i) * step] = sum * norm;
        int out = i - radius, in = i + radius + 1;
        if (out >= 0) sum -= src[base + size_t(out) * step];
        if (in < len) sum += src[base + size_t(in) * step];
      }
    }
  };
  for (int k = 0; k < 3; ++k) {
    pass(v, tmp, w, h, 1, size_t(w));
    pass(tmp, v, h, w, size_t(w), 1);
  }
}

void AddShadow(const engine::SpriteArt& art, const Grid& cv, std::vector<Premul>& px, int blur) {
  int dx = int(std::lround(art.shadowOffset.x * cv.ppu.x));
  int dy = int(std::lround(-art.shadowOffset.y * cv.ppu.y));  // rows grow downwards
  std::vector<float> mask(px.size(), 0.f);
  for (int y = 0; y < cv.h; ++y) {
    int sy = y - dy;
    if (sy < 0 || sy >= cv.h) continue;
    for (int x = 0; x < cv.w; ++x) {
      int sx = x - dx;
      if (sx >= 0 && sx < cv.w) mask[size_t(y) * size_t(cv.w) + size_t(x)] = px[size_t(sy) * size_t(cv.w) + size_t(sx)].a;
    }
  }
  BoxBlur(mask, cv.w, cv.h, blur);
  const Color& c = art.shadowColor;
  for (size_t i = 0; i < px.size(); ++i) {
    float a = mask[i] * c.a * (1 - px[i].a);
    px[i].r += c.r * a;
    px[i].g += c.g * a;
    px[i].b += c.b * a;
    px[i].a += a;
  }
}

// Transparent pixels take the colour of their most opaque neighbour, so linear filtering at
// an edge blends towards the shape's own colour instead of a dark fringe.
void BleedEdges(std::vector<uint8_t>& rgba, int w, int h) {
  std::vector<uint8_t> src = rgba;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      size_t i = (size_t(y) * size_t(w) + size_t(x)) * 4;
      if (src[i + 3] != 0) continue;
      int best = 0;
      size_t from = i;
      for (int oy = -1; oy <= 1; ++oy)
        for (int ox = -1; ox <= 1; ++ox) {
          int nx = x + ox, ny = y + oy;
          if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
          size_t j = (size_t(ny) * size_t(w) + size_t(nx)) * 4;
          if (src[j + 3] > best) best = src[j + 3], from = j;
        }
      if (best > 0) std::copy_n(&src[from], 3, &rgba[i]);
    }
}

}  // namespace

uint8_t RasterImage::AlphaAt(Vec2 p) const {
  if (width <= 0 || height <= 0) return 0;
  float u = (p.x - boundsMin.x) / (boundsMax.x - boundsMin.x);
  float v = (boundsMax.y - p.y) / (boundsMax.y - boundsMin.y);
  if (u < 0 || v < 0 || u >= 1 || v >= 1) return 0;
  int x = std::min(width - 1, int(u * float(width)));
  int y = std::min(height - 1, int(v * float(height)));
  return rgba[(size_t(y) * size_t(width) + size_t(x)) * 4 + 3];
}

RasterImage RasteriseArt(const engine::SpriteArt& art, float pixelWidth, float pixelHeight, int maxSide) {
  RasterImage img;
  Vec2 ppu{std::max(pixelWidth, 1.f), std::max(pixelHeight, 1.f)};

  // Extent: the node's rectangle, every part, and the shadow cast by all of them.
  std::vector<PartGeometry> parts;
  parts.reserve(art.parts.size());
  for (const ShapePart& p : art.parts) parts.push_back(Measure(p, ppu));
  Vec2 lo{-0.5f, -0.5f}, hi{0.5f, 0.5f};
  Vec2 partsLo{1e18f, 1e18f}, partsHi{-1e18f, -1e18f};
  for (const PartGeometry& g : parts) {
    Vec2 plo, phi;
    PartBounds(g, plo, phi);
    partsLo = {std::min(partsLo.x, plo.x / ppu.x), std::min(partsLo.y, plo.y / ppu.y)};
    partsHi = {std::max(partsHi.x, phi.x / ppu.x), std::max(partsHi.y, phi.y / ppu.y)};
  }
  bool anyPart = !parts.empty();
  if (anyPart) {
    lo = {std::min(lo.x, partsLo.x), std::min(lo.y, partsLo.y)};
    hi = {std::max(hi.x, partsHi.x), std::max(hi.y, partsHi.y)};
  }
  int blur = 0;
  if (art.shadow && anyPart) {
    blur = int(std::lround(art.shadowSoftness * std::min(ppu.x, ppu.y) * 0.5f));
    Vec2 grow{(3.f * float(blur) + 1) / ppu.x, (3.f * float(blur) + 1) / ppu.y};
    lo = {std::min(lo.x, partsLo.x + art.shadowOffset.x - grow.x), std::min(lo.y, partsLo.y + art.shadowOffset.y - grow.y)};
    hi = {std::max(hi.x, partsHi.x + art.shadowOffset.x + grow.x), std::max(hi.y, partsHi.y + art.shadowOffset.y + grow.y)};
  }
  lo = {lo.x - kEdgeMargin / ppu.x, lo.y - kEdgeMargin / ppu.y};
  hi = {hi.x + kEdgeMargin / ppu.x, hi.y + kEdgeMargin / ppu.y};

  // Over the size limit the whole picture is drawn smaller, keeping its proportions.
  float wantW = (hi.x - lo.x) * ppu.x, wantH = (hi.y - lo.y) * ppu.y;
  float shrink = std::min({1.f, float(maxSide) / wantW, float(maxSide) / wantH});
  if (shrink < 1) {
    ppu = ppu * shrink;
    parts.clear();
    for (const ShapePart& p : art.parts) parts.push_back(Measure(p, ppu));
    blur = int(std::lround(float(blur) * shrink));
  }
  Grid cv{std::max(1, int(std::ceil((hi.x - lo.x) * ppu.x))), std::max(1, int(std::ceil((hi.y - lo.y) * ppu.y))), ppu,
            lo, {}};
  // Whole pixels: the bounds end exactly on the last column and row.
  cv.boundsMax = {lo.x + float(cv.w) / ppu.x, lo.y + float(cv.h) / ppu.y};

  std::vector<Premul> px(size_t(cv.w) * size_t(cv.h));
  for (const PartGeometry& g : parts) DrawPart(g, cv, px);
  if (art.shadow && anyPart) AddShadow(art, cv, px, blur);

  img.width = cv.w;
  img.height = cv.h;
  img.boundsMin = cv.boundsMin;
  img.boundsMax = cv.boundsMax;
  img.rgba.resize(px.size() * 4);
  for (size_t i = 0; i < px.size(); ++i) {
    float a = std::clamp(px[i].a, 0.f, 1.f);
    float inv = a > 1e-6f ? 1.f / a : 0;
    img.rgba[i * 4 + 0] = uint8_t(std::lround(std::clamp(px[i].r * inv, 0.f, 1.f) * 255));
    img.rgba[i * 4 + 1] = uint8_t(std::lround(std::clamp(px[i].g * inv, 0.f, 1.f) * 255));
    img.rgba[i * 4 + 2] = uint8_t(std::lround(std::clamp(px[i].b * inv, 0.f, 1.f) * 255));
    img.rgba[i * 4 + 3] = uint8_t(std::lround(a * 255));
  }
  BleedEdges(img.rgba, img.width, img.height);
  return img;
}

}  // namespace platform
