#include "platform/sdl/shape_raster.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

namespace platform {
namespace {

using engine::Color;
using engine::ShapeKind;
using engine::ShapePart;
using engine::Vec2;

constexpr float kDegToRad = 3.14159265358979323846f / 180.f;
constexpr float kEdgeMargin = 1.5f;  // pixels around the art for the anti-aliased edge
constexpr int kBandRows = 32;
// Pictures of this many pixels and more are composed on several threads.
constexpr int64_t kThreadedPixels = 256 * 1024;
constexpr int kRasterThreads = 4;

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

// Where along one row a part can be skipped or laid down whole, in part-frame x: beyond
// `outer` every pixel is outside (d >= 0.5), within `inner` every pixel is fully covered,
// outline included. Both are conservative by a pixel, so the pixels the exact test is left
// to are the same pixels it would have decided alike; only unrotated boxes and ellipses
// have spans, the other shapes test every pixel of their footprint.
struct RowSpan {
  bool any = true;           // false: the whole row is outside
  double outer = 1e30;       // |x| >= outer: outside
  double inner = -1;         // |x| <= inner: fully covered
};

constexpr double kSpanMargin = 1.0;  // pixels; far beyond the float error of the exact test

bool HasSpans(const PartGeometry& g) {
  const ShapePart& part = *g.part;
  if (part.rotation != 0) return false;
  return part.kind == ShapeKind::Rect || part.kind == ShapeKind::RoundedRect || part.kind == ShapeKind::Ellipse;
}

// The box of half size `h` with corner `r`, grown by `k` (shrunk when negative): the part of
// a row at height |y| it holds, or -1 for none. Grown or shrunk boxes of an exact distance
// field are again rounded boxes, with the corner grown or shrunk alike (never below 0).
double BoxHalfWidth(double hx, double hy, double r, double k, double ay) {
  double rx = std::max(r + k, 0.0);
  double ex = hx + k, ey = hy + k;
  if (ex <= 0 || ey <= 0 || ay >= ey) return -1;
  double qy = ay - (ey - rx);
  if (qy <= 0) return ex;
  return ex - rx + std::sqrt(std::max(rx * rx - qy * qy, 0.0));
}

RowSpan SpanOf(const PartGeometry& g, float py, float outline) {
  const ShapePart& part = *g.part;
  RowSpan span;
  const double kIn = 0.5 + double(outline) + kSpanMargin, kOut = 0.5 + kSpanMargin;
  const double ay = std::fabs(double(py));
  const double hx = g.hi.x, hy = g.hi.y;
  if (part.kind == ShapeKind::Ellipse) {
    // The first-order distance (k0 - 1) / |u / axes| is at least (k0 - 1) * min(axes) away
    // from the edge on either side, k0 being the point's ellipse radius.
    double m = std::min(hx, hy);
    if (m <= 0) return {false, 0, -1};
    double v = ay / hy;
    double sOut = 1 + kOut / m, sIn = 1 - kIn / m;
    if (v >= sOut) return {false, 0, -1};
    span.outer = hx * std::sqrt(sOut * sOut - v * v);
    if (sIn > 0 && v < sIn) span.inner = hx * std::sqrt(sIn * sIn - v * v);
    return span;
  }
  double r = 0;
  if (part.kind == ShapeKind::RoundedRect) r = std::clamp(part.corner * g.minSide, 0.f, std::min(g.hi.x, g.hi.y));
  double out = BoxHalfWidth(hx, hy, r, kOut, ay);
  if (out < 0) return {false, 0, -1};
  span.outer = out;
  span.inner = BoxHalfWidth(hx, hy, r, -kIn, ay);
  return span;
}

void DrawPart(const PartGeometry& g, const Grid& cv, const PixelWindow& win, std::vector<Premul>& px) {
  const ShapePart& part = *g.part;
  if (g.minSide <= 0 && part.kind != ShapeKind::Polygon) return;
  Vec2 lo, hi;
  PartBounds(g, lo, hi);
  int x0 = std::max(win.x0, int(std::floor(lo.x - cv.boundsMin.x * cv.ppu.x - 2)));
  int x1 = std::min(win.x1, int(std::ceil(hi.x - cv.boundsMin.x * cv.ppu.x + 2)));
  int y0 = std::max(win.y0, int(std::floor(cv.boundsMax.y * cv.ppu.y - hi.y - 2)));
  int y1 = std::min(win.y1, int(std::ceil(cv.boundsMax.y * cv.ppu.y - lo.y + 2)));
  const size_t stride = size_t(win.x1 - win.x0);
  float outline = part.outline.a > 0 ? std::max(0.f, part.outlineWidth * g.minSide) : 0;
  float spanY = std::max(g.hi.y - g.lo.y, 1e-6f);
  // Rotate(v, -rotation) for every pixel, with its sine and cosine taken once.
  const bool rotated = part.rotation != 0;
  const float rc = std::cos(-part.rotation * kDegToRad), rs = std::sin(-part.rotation * kDegToRad);
  const bool spans = HasSpans(g);
  auto fillAt = [&](float y) {
    return part.gradient ? engine::Lerp(part.fill2, part.fill, engine::Clamp01((y - g.lo.y) / spanY)) : part.fill;
  };
  for (int y = y0; y < y1; ++y) {
    Premul* row = px.data() + size_t(y - win.y0) * stride;  // column x is row[x - win.x0]
    int xa = x0, xb = x1;  // the pixels the exact test decides
    int ia = 0, ib = 0;    // within them, the fully covered ones
    Premul whole;
    if (spans) {
      float py = cv.PixelCentre(0, y).y - g.centrePx.y;
      RowSpan span = SpanOf(g, py, outline);
      if (!span.any) continue;
      // Part-frame x of column x: base + x, give or take the float rounding of the exact test.
      double base = double(cv.boundsMin.x) * double(cv.ppu.x) + 0.5 - double(g.centrePx.x);
      xa = std::max(x0, int(std::floor(-span.outer - base)));
      xb = std::min(x1, int(std::ceil(span.outer - base)) + 1);
      if (span.inner > 0) {
        ia = std::max(xa, int(std::ceil(-span.inner - base)));
        ib = std::min(xb, int(std::floor(span.inner - base)) + 1);
      }
      // A covered pixel gets the fill at full strength, as the exact test would give it.
      Color fill = fillAt(py);
      float a = fill.a;
      whole = {fill.r * a, fill.g * a, fill.b * a, a};
    }
    for (int x = xa; x < xb; ++x) {
      if (x == ia && ia < ib) {
        for (; x < ib; ++x) Over(row[x - win.x0], whole);
        if (x >= xb) break;
      }
      Vec2 v = cv.PixelCentre(x, y) - g.centrePx;
      Vec2 p = rotated ? Vec2{v.x * rc - v.y * rs, v.x * rs + v.y * rc} : v;
      float d = Distance(g, p);
      if (d >= 0.5f) continue;
      Premul& dst = row[x - win.x0];
      Color fill = fillAt(p.y);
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
// an edge blends towards the shape's own colour instead of a dark fringe. Done in place: only
// transparent pixels change, and only their colour, from neighbours that are not transparent.
void BleedEdges(std::vector<uint8_t>& rgba, int w, int h) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      size_t i = (size_t(y) * size_t(w) + size_t(x)) * 4;
      if (rgba[i + 3] != 0) continue;
      int best = 0;
      size_t from = i;
      for (int oy = -1; oy <= 1; ++oy)
        for (int ox = -1; ox <= 1; ++ox) {
          int nx = x + ox, ny = y + oy;
          if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
          size_t j = (size_t(ny) * size_t(w) + size_t(nx)) * 4;
          if (rgba[j + 3] > best) best = rgba[j + 3], from = j;
        }
      if (best > 0) std::copy_n(&rgba[from], 3, &rgba[i]);
    }
}

// lround of a value in 0..255: exact in double, without the library call.
inline uint8_t RoundByte(float v) { return uint8_t(int(double(v) + 0.5)); }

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

namespace {

struct Prepared {
  std::vector<PartGeometry> parts;
  Grid cv{};
  int blur = 0;
  bool anyPart = false;
};

Prepared Prepare(const engine::SpriteArt& art, float pixelWidth, float pixelHeight, int maxSide) {
  Prepared out;
  Vec2 ppu{std::max(pixelWidth, 1.f), std::max(pixelHeight, 1.f)};

  // Extent: the node's rectangle, every part, and the shadow cast by all of them.
  std::vector<PartGeometry>& parts = out.parts;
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
  out.anyPart = !parts.empty();
  if (out.anyPart) {
    lo = {std::min(lo.x, partsLo.x), std::min(lo.y, partsLo.y)};
    hi = {std::max(hi.x, partsHi.x), std::max(hi.y, partsHi.y)};
  }
  int blur = 0;
  if (art.shadow && out.anyPart) {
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
  out.cv = Grid{std::max(1, int(std::ceil((hi.x - lo.x) * ppu.x))), std::max(1, int(std::ceil((hi.y - lo.y) * ppu.y))),
                ppu, lo, {}};
  // Whole pixels: the bounds end exactly on the last column and row.
  out.cv.boundsMax = {lo.x + float(out.cv.w) / ppu.x, lo.y + float(out.cv.h) / ppu.y};
  out.blur = blur;
  return out;
}

}  // namespace

RasterLayout LayoutArt(const engine::SpriteArt& art, float pixelWidth, float pixelHeight, int maxSide) {
  Prepared p = Prepare(art, pixelWidth, pixelHeight, maxSide);
  return {p.cv.w, p.cv.h, p.cv.boundsMin, p.cv.boundsMax};
}

RasterImage RasteriseArt(const engine::SpriteArt& art, float pixelWidth, float pixelHeight, int maxSide,
                         const PixelWindow* window) {
  Prepared prep = Prepare(art, pixelWidth, pixelHeight, maxSide);
  const Grid& cv = prep.cv;
  const bool shadow = art.shadow && prep.anyPart;
  PixelWindow want{0, 0, cv.w, cv.h};
  if (window && !shadow)
    want = {std::clamp(window->x0, 0, cv.w), std::clamp(window->y0, 0, cv.h), std::clamp(window->x1, 0, cv.w),
            std::clamp(window->y1, 0, cv.h)};
  if (want.x1 <= want.x0 || want.y1 <= want.y0) want = {0, 0, std::min(cv.w, 1), std::min(cv.h, 1)};
  // One more pixel around the window, so that the edge bleeding sees the same neighbours.
  PixelWindow drawn{std::max(0, want.x0 - 1), std::max(0, want.y0 - 1), std::min(cv.w, want.x1 + 1),
                    std::min(cv.h, want.y1 + 1)};
  const int dw = drawn.x1 - drawn.x0, dh = drawn.y1 - drawn.y0;

  // Without a shadow every pixel is its own: the image is composed a band of rows at a time,
  // so the float pixels stay few and in the cache. A shadow needs the whole image at once.
  const int band = shadow ? dh : std::min(dh, kBandRows);
  std::vector<uint8_t> rgba(size_t(dw) * size_t(dh) * 4);
  auto compose = [&](int top, std::vector<Premul>& px) {
    PixelWindow rows{drawn.x0, top, drawn.x1, std::min(drawn.y1, top + band)};
    const size_t n = size_t(dw) * size_t(rows.y1 - rows.y0);
    px.assign(n, Premul{});
    for (const PartGeometry& g : prep.parts) DrawPart(g, cv, rows, px);
    if (shadow) AddShadow(art, cv, px, prep.blur);
    uint8_t* out = rgba.data() + size_t(top - drawn.y0) * size_t(dw) * 4;
    for (size_t i = 0; i < n; ++i) {
      float a = std::clamp(px[i].a, 0.f, 1.f);
      float inv = a > 1e-6f ? 1.f / a : 0;
      out[i * 4 + 0] = RoundByte(std::clamp(px[i].r * inv, 0.f, 1.f) * 255);
      out[i * 4 + 1] = RoundByte(std::clamp(px[i].g * inv, 0.f, 1.f) * 255);
      out[i * 4 + 2] = RoundByte(std::clamp(px[i].b * inv, 0.f, 1.f) * 255);
      out[i * 4 + 3] = RoundByte(a * 255);
    }
  };
  // Bands are independent: a large picture shares them out among a few threads, each band
  // composed exactly as one thread would.
  const int bands = (dh + band - 1) / band;
#ifdef __EMSCRIPTEN__
  // A page's thread starts only once the main thread has gone back to the browser, so
  // joining one here would wait for ever: the page composes every band itself.
  const int helpers = 0;
#else
  const int helpers = int64_t(dw) * dh >= kThreadedPixels ? std::min(bands, kRasterThreads) - 1 : 0;
#endif
  std::atomic<int> next{0};
  auto work = [&] {
    std::vector<Premul> px;
    for (int b; (b = next.fetch_add(1)) < bands;) compose(drawn.y0 + b * band, px);
  };
  std::vector<std::thread> threads;
  for (int i = 0; i < helpers; ++i) threads.emplace_back(work);
  work();
  for (std::thread& t : threads) t.join();
  BleedEdges(rgba, dw, dh);

  RasterImage img;
  img.width = want.x1 - want.x0;
  img.height = want.y1 - want.y0;
  img.boundsMin = {cv.boundsMin.x + float(want.x0) / cv.ppu.x, cv.boundsMax.y - float(want.y1) / cv.ppu.y};
  img.boundsMax = {cv.boundsMin.x + float(want.x1) / cv.ppu.x, cv.boundsMax.y - float(want.y0) / cv.ppu.y};
  if (want.x0 == 0 && want.y0 == 0 && want.x1 == cv.w && want.y1 == cv.h) {
    img.boundsMin = cv.boundsMin;
    img.boundsMax = cv.boundsMax;
  }
  if (drawn.x0 == want.x0 && drawn.y0 == want.y0 && dw == img.width && dh == img.height) {
    img.rgba = std::move(rgba);
  } else {
    img.rgba.resize(size_t(img.width) * size_t(img.height) * 4);
    for (int y = 0; y < img.height; ++y)
      std::copy_n(&rgba[(size_t(y + want.y0 - drawn.y0) * size_t(dw) + size_t(want.x0 - drawn.x0)) * 4],
                  size_t(img.width) * 4, &img.rgba[size_t(y) * size_t(img.width) * 4]);
  }
  return img;
}

}  // namespace platform
