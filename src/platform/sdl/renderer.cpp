/*
 * Draws a frame's DrawList through an SDL renderer. Prepare builds the list, measures the output
 * and tells whether a new draw is needed; DrawPrepared then paints that same list, so it needs a
 * Prepare before it. Each item passes SetClip and goes to the drawing method of its kind: textured
 * sprites and images end in CopyRegion, radial fills and images without art in DrawFan, while text
 * and particles make their own SDL calls. Textures come from art_ and text_, and SavePng reads
 * back what was drawn.
 */
#include "platform/sdl/renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/files.h"
#include "engine/particles.h"

namespace platform {
namespace {

using engine::Color;
using engine::Vec2;

constexpr float kRadToDeg = 180.f / 3.14159265358979323846f;
constexpr float kDegToRad = 3.14159265358979323846f / 180.f;
constexpr float kParticleTexturePixels = 48;
constexpr float kSparkWidth = 0.3f;  // a spark's width as a fraction of its length

Uint8 Channel(float v) { return Uint8(std::lround(engine::Clamp01(v) * 255)); }
SDL_Color ToSdl(const Color& c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }
float Length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// Art fractions (-0.5..0.5 over the rectangle) to the node's own units.
Vec2 ArtToLocal(const engine::Node& n, Vec2 f) {
  // Measures from the lower-left corner, then from the pivot: with pivot (0, 0) and size 100 by
  // 40, the middle (0, 0) becomes (50, 20).
  return {(f.x + 0.5f - n.pivot.x) * n.size.x, (f.y + 0.5f - n.pivot.y) * n.size.y};
}

engine::ArtRef MakeParticleArt(engine::ParticleShape shape) {
  auto art = std::make_shared<engine::SpriteArt>();
  engine::ShapePart part;
  switch (shape) {
    case engine::ParticleShape::Circle:
    case engine::ParticleShape::Spark: part.kind = engine::ShapeKind::Ellipse; break;
    case engine::ParticleShape::Square:
      part.kind = engine::ShapeKind::RoundedRect;
      part.corner = 0.12f;
      break;
    case engine::ParticleShape::Star:
      part.kind = engine::ShapeKind::Polygon;
      for (int i = 0; i < 10; ++i) {
        // Ten points 36 degrees apart, starting at the top: even ones at radius 0.5 are the tips,
        // odd ones at 0.21 the notches, which makes five arms.
        float r = i % 2 ? 0.21f : 0.5f, a = (90.f + 36.f * float(i)) * kDegToRad;
        part.points.push_back({std::cos(a) * r, std::sin(a) * r});
      }
      break;
  }
  art->name = "particle";
  art->parts.push_back(part);
  return art;
}

// Built once on first use, so each frame passes art_ the same art objects. The array is indexed by
// the enum's value and has to keep its order.
const engine::ArtRef& ParticleArt(engine::ParticleShape shape) {
  static const engine::ArtRef arts[] = {
      MakeParticleArt(engine::ParticleShape::Circle), MakeParticleArt(engine::ParticleShape::Square),
      MakeParticleArt(engine::ParticleShape::Star), MakeParticleArt(engine::ParticleShape::Spark)};
  return arts[int(shape)];
}

// The point where a ray at `degrees` clockwise from twelve o'clock leaves the rectangle.
Vec2 RadialEdge(float degrees) {
  float s = std::sin(degrees * kDegToRad), c = std::cos(degrees * kDegToRad);
  // Scales the direction until its larger component is 0.5: 45 degrees gives the corner (0.5,
  // 0.5), 90 degrees the middle of the right side, (0.5, 0).
  float k = 0.5f / std::max(std::fabs(s), std::fabs(c));
  return {s * k, c * k};
}

}  // namespace

Renderer::Renderer(SDL_Renderer* renderer) : sdl_(renderer), art_(renderer), text_(renderer) {
  // Geometry without a texture takes the renderer's own blend mode; without this a translucent
  // flat image would cover what lies beneath it.
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
}

void Renderer::Draw(engine::Engine& engine) {
  Prepare(engine);
  DrawPrepared();
}

bool Renderer::Prepare(engine::Engine& engine) {
  if (fitCaches_) budget_.BeforeFrame(engine.Scenes().Activations(), art_, text_);
  list_.Build(engine);
  if (SDL_GetRendererOutputSize(sdl_, &outWidth_, &outHeight_) != 0) outWidth_ = outHeight_ = 0;
  listed_ = SignatureOf(list_, outWidth_, outHeight_);
  // A matching hash is not enough on its own: the first frame, one with playing bursts and one
  // following a draw that borrowed art are drawn anyway.
  return !drewOnce_ || drewStandIn_ || listed_.moving || listed_.hash != drawn_;
}

void Renderer::DrawPrepared() {
  art_.BeginFrame();
  if (fitCaches_) budget_.BeforeDraw(art_, text_);
  SDL_RenderSetClipRect(sdl_, nullptr);
  clip_ = -1;
  SDL_Color bg = ToSdl(list_.Background());
  SDL_SetRenderDrawColor(sdl_, bg.r, bg.g, bg.b, 255);
  SDL_RenderClear(sdl_);
  for (const DrawItem& item : list_.Items()) DrawPart(item);
  SDL_RenderSetClipRect(sdl_, nullptr);
  clip_ = -1;
  if (fitCaches_) budget_.AfterDraw(outWidth_, outHeight_, art_, text_);
  // Remembered only here, so a Prepare whose frame is not drawn leaves the next comparison with
  // the last painted one.
  drawn_ = listed_.hash;
  drewStandIn_ = art_.Borrowed();
  drewOnce_ = true;
}

// Makes the clip current, or returns false when its rectangle is empty: the part is then skipped
// and SDL's clip stays as it was. clip_ mirrors SDL's state, -1 meaning none, so neighbouring
// items with the same clip cost no SDL call; the two must change together.
bool Renderer::SetClip(int clip) {
  if (clip >= 0 && list_.Clips()[size_t(clip)].Empty()) return false;
  if (clip == clip_) return true;
  clip_ = clip;
  if (clip < 0) {
    SDL_RenderSetClipRect(sdl_, nullptr);
  } else {
    const PixelRect& r = list_.Clips()[size_t(clip)];
    SDL_Rect rect{r.x, r.y, r.w, r.h};
    SDL_RenderSetClipRect(sdl_, &rect);
  }
  return true;
}

// Finds which part of the art can be seen, as a box in art fractions, by taking the corners of the
// screen or clip rectangle back through the inverse of item.local. For a node 100 wide, pivot 0.5,
// scaled by 2 and placed at x = 200 on a screen 400 wide, x runs from -1 to 1, so the art's whole
// width (-0.5 to 0.5) is in view. On a rotated node the box can be larger than the visible area.
bool Renderer::ViewOf(const DrawItem& item, bool flipX, bool flipY, ArtView* view) const {
  PixelRect screen{0, 0, outWidth_, outHeight_};
  if (item.clip >= 0) screen = list_.Clips()[size_t(item.clip)];
  const engine::Node& n = *item.node;
  const Affine2& m = item.local;
  float det = m.a * m.d - m.b * m.c;
  // A flattened transform has no inverse, and a zero size cannot be divided by. The negated
  // comparison also turns away a NaN determinant.
  if (screen.Empty() || !(std::fabs(det) > 1e-12f) || n.size.x == 0 || n.size.y == 0) return false;
  Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  for (Vec2 corner : {Vec2{float(screen.x), float(screen.y)}, Vec2{float(screen.x + screen.w), float(screen.y)},
                      Vec2{float(screen.x), float(screen.y + screen.h)},
                      Vec2{float(screen.x + screen.w), float(screen.y + screen.h)}}) {
    // Window pixels back to the node's units, then to fractions of its rectangle.
    Vec2 q{corner.x - m.tx, corner.y - m.ty};
    Vec2 l{(m.d * q.x - m.c * q.y) / det, (-m.b * q.x + m.a * q.y) / det};
    Vec2 f{l.x / n.size.x - 0.5f + n.pivot.x, l.y / n.size.y - 0.5f + n.pivot.y};
    lo = {std::min(lo.x, f.x), std::min(lo.y, f.y)};
    hi = {std::max(hi.x, f.x), std::max(hi.y, f.y)};
  }
  // Negating a range exchanges its ends, hence the swap first: -0.2 to 0.5 becomes -0.5 to 0.2.
  if (flipX) std::swap(lo.x, hi.x), lo.x = -lo.x, hi.x = -hi.x;  // the art is drawn mirrored
  if (flipY) std::swap(lo.y, hi.y), lo.y = -lo.y, hi.y = -hi.y;
  *view = {lo, hi};
  return true;
}

void Renderer::DrawPart(const DrawItem& item) {
  if (!SetClip(item.clip)) return;
  switch (item.kind) {
    case DrawKind::Sprite: DrawSprite(item); break;
    case DrawKind::Image: DrawImage(item); break;
    case DrawKind::Text: DrawText(item); break;
    case DrawKind::Particles: DrawParticles(item); break;
  }
}

void Renderer::DrawSprite(const DrawItem& item) {
  auto& sp = static_cast<const engine::Sprite&>(*item.node);
  Color tint = sp.color;
  tint.a *= item.alpha;
  if (!sp.art || tint.a <= 0) return;
  // The lengths of the transformed edges, so a rotated sprite asks for the same texture size as an
  // upright one.
  float w = Length(item.local.ApplyLinear({sp.size.x, 0})), h = Length(item.local.ApplyLinear({0, sp.size.y}));
  ArtView view;
  const ArtTexture* tex = art_.Get(sp.art, w, h, ViewOf(item, sp.flipX, sp.flipY, &view) ? &view : nullptr);
  if (tex) CopyRegion(*tex, item.local, sp, tex->boundsMin, tex->boundsMax, tint, sp.flipX, sp.flipY);
}

void Renderer::DrawImage(const DrawItem& item) {
  auto& img = static_cast<const engine::Image&>(*item.node);
  Color tint = img.color;
  tint.a *= item.alpha;
  if (tint.a <= 0) return;
  float fill = engine::Clamp01(img.fillAmount);
  // A full fill takes the plain path, so the fill branches below only see values between 0 and 1.
  engine::FillMethod method = fill >= 1 ? engine::FillMethod::None : img.fillMethod;
  if (method != engine::FillMethod::None && fill <= 0) return;

  // An image without art is a flat rectangle of its colour.
  const ArtTexture* tex = nullptr;
  if (img.art) {
    float w = Length(item.local.ApplyLinear({img.size.x, 0})), h = Length(item.local.ApplyLinear({0, img.size.y}));
    // A part-filled image maps its whole rectangle onto the texture: it gets all of it.
    ArtView view;
    bool partial = method == engine::FillMethod::None && ViewOf(item, false, false, &view);
    tex = art_.Get(img.art, w, h, partial ? &view : nullptr);
    if (!tex) return;
  }
  Vec2 lo = tex ? tex->boundsMin : Vec2{-0.5f, -0.5f}, hi = tex ? tex->boundsMax : Vec2{0.5f, 0.5f};
  switch (method) {
    case engine::FillMethod::Horizontal: hi.x = -0.5f + fill; break;
    case engine::FillMethod::Vertical: hi.y = -0.5f + fill; break;
    case engine::FillMethod::Radial360: {
      // From twelve o'clock, clockwise, through each corner the sweep passes.
      Vec2 fan[7];
      // The array has room for the most a sweep needs: the centre, the start, four corners and the
      // end. A fill of 0.4 sweeps 144 degrees, passes 45 and 135, and uses five points.
      int n = 0;
      float sweep = 360 * fill;
      fan[n++] = {0, 0};
      fan[n++] = RadialEdge(0);
      for (float corner : {45.f, 135.f, 225.f, 315.f})
        if (corner < sweep) fan[n++] = RadialEdge(corner);
      fan[n++] = RadialEdge(sweep);
      DrawFan(tex, item.local, img, fan, n, tint);
      return;
    }
    case engine::FillMethod::None: break;
  }
  if (tex) {
    CopyRegion(*tex, item.local, img, lo, hi, tint, false, false);
  } else {
    Vec2 quad[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
    DrawFan(nullptr, item.local, img, quad, 4, tint);
  }
}

void Renderer::CopyRegion(const ArtTexture& tex, const Affine2& local, const engine::Node& n, Vec2 lo, Vec2 hi,
                          Color tint, bool flipX, bool flipY) {
  Vec2 bmin = tex.boundsMin, bmax = tex.boundsMax;
  float bw = bmax.x - bmin.x, bh = bmax.y - bmin.y;
  // Starts round down and ends round up, so a partly covered texel is included: with bounds -0.5
  // to 0.5 and a width of 10, hi.x = -0.25 gives 2.5, so x1 is 3 and the drawn region ends at
  // -0.2. Rows count down from boundsMax.y, so hi.y decides the first row.
  int x0 = std::max(0, int(std::floor((std::max(lo.x, bmin.x) - bmin.x) / bw * float(tex.width))));
  int x1 = std::min(tex.width, int(std::ceil((std::min(hi.x, bmax.x) - bmin.x) / bw * float(tex.width))));
  int y0 = std::max(0, int(std::floor((bmax.y - std::min(hi.y, bmax.y)) / bh * float(tex.height))));
  int y1 = std::min(tex.height, int(std::ceil((bmax.y - std::max(lo.y, bmin.y)) / bh * float(tex.height))));
  if (x1 <= x0 || y1 <= y0) return;
  SDL_Rect src{x0, y0, x1 - x0, y1 - y0};
  // The region the whole texels cover, which is what lands on screen.
  Vec2 rlo{bmin.x + float(x0) / float(tex.width) * bw, bmax.y - float(y1) / float(tex.height) * bh};
  Vec2 rhi{bmin.x + float(x1) / float(tex.width) * bw, bmax.y - float(y0) / float(tex.height) * bh};
  Vec2 centre = (rlo + rhi) * 0.5f;
  if (flipX) centre.x = -centre.x;  // a flip mirrors the art about its middle
  if (flipY) centre.y = -centre.y;

  // SDL turns a copy about the centre of its rectangle, so only the centre goes through the full
  // transform; the size comes from the edges' lengths and the angle from the x edge.
  Vec2 c = local.Apply(ArtToLocal(n, centre));
  Vec2 ex = local.ApplyLinear({n.size.x, 0}), ey = local.ApplyLinear({0, n.size.y});
  float w = Length(ex) * (rhi.x - rlo.x), h = Length(ey) * (rhi.y - rlo.y);
  if (w < 0.01f || h < 0.01f) return;
  // Pixels run y-down, so an unmirrored node has a negative cross product.
  bool mirrored = ex.x * ey.y - ex.y * ey.x > 0;
  // The angle already follows the x edge, so a mirrored node needs only a vertical flip: scaling x
  // by -1 gives 180 degrees plus that flip, which is a horizontal mirror. A flipY on a mirrored
  // node cancels it.
  int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | ((flipY != mirrored) ? SDL_FLIP_VERTICAL : 0);
  SDL_FRect dst{c.x - w * 0.5f, c.y - h * 0.5f, w, h};
  SDL_Color col = ToSdl(tint);
  SDL_SetTextureColorMod(tex.texture.get(), col.r, col.g, col.b);
  SDL_SetTextureAlphaMod(tex.texture.get(), col.a);
  SDL_RenderCopyExF(sdl_, tex.texture.get(), &src, &dst, std::atan2(ex.y, ex.x) * kRadToDeg, nullptr,
                    SDL_RendererFlip(flip));
}

// Draws a polygon given in art fractions as triangles sharing points[0], so the outline has to be
// visible in full from that point: four points give 0, 1, 2 and 0, 2, 3. Without a texture the
// vertices' colour alone fills it.
void Renderer::DrawFan(const ArtTexture* tex, const Affine2& local, const engine::Node& n, const Vec2* points,
                       int count, Color tint) {
  if (count < 3) return;
  vertices_.clear();
  indices_.clear();
  SDL_Color col = ToSdl(tint);
  for (int i = 0; i < count; ++i) {
    Vec2 p = local.Apply(ArtToLocal(n, points[i]));
    SDL_FPoint uv{0, 0};
    if (tex)
      uv = {(points[i].x - tex->boundsMin.x) / (tex->boundsMax.x - tex->boundsMin.x),
            (tex->boundsMax.y - points[i].y) / (tex->boundsMax.y - tex->boundsMin.y)};
    vertices_.push_back({{p.x, p.y}, col, uv});
  }
  for (int i = 1; i + 1 < count; ++i) indices_.insert(indices_.end(), {0, i, i + 1});
  SDL_Texture* t = tex ? tex->texture.get() : nullptr;
  if (t) {
    // Geometry takes its tint from the vertices; a copy may have left the texture tinted.
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
  }
  SDL_RenderGeometry(sdl_, t, vertices_.data(), int(vertices_.size()), indices_.data(), int(indices_.size()));
}

// Draws a label as up to two textures, the outline first and the body over it, both centred on one
// point. The text is asked for at its final pixel size, so in the usual case SDL only turns it.
void Renderer::DrawText(const DrawItem& item) {
  auto& label = static_cast<const engine::TextLabel&>(*item.node);
  Color tint = label.color;
  tint.a *= item.alpha;
  if (label.text.empty() || tint.a <= 0 || !text_.HasFont()) return;
  Vec2 ex = item.local.ApplyLinear({1, 0}), ey = item.local.ApplyLinear({0, 1});
  float unit = Length(ey);
  // Font size in window pixels, through the length of the node's y unit: 20 at 1.52 pixels a unit
  // wants 30.4, asks for 30 and, if it gets 30, is drawn unstretched.
  float wanted = label.fontSize * unit;
  if (wanted < 2) return;
  int px = int(std::lround(wanted));
  const TextTexture* body = text_.Get(label.text, px, label.bold, 0, label.align);
  if (!body) return;
  // Only a size past the font limits is stretched; a rounding difference is not worth a blur.
  float scale = body->pixelSize == px ? 1.f : wanted / float(body->pixelSize);

  float ax = 0.5f;
  if (label.align == engine::TextAlign::Left) ax = 0;
  if (label.align == engine::TextAlign::Right) ax = 1;
  Vec2 anchor = item.local.Apply({(ax - label.pivot.x) * label.size.x, (0.5f - label.pivot.y) * label.size.y});
  float exLen = std::max(Length(ex), 1e-6f);
  Vec2 dir = ex / exLen;
  float angle = std::atan2(dir.y, dir.x) * kRadToDeg;
  float w = float(body->width) * scale;
  // From the aligned edge, along the text's direction to its centre: left text 80 wide moves 40,
  // right text -40, centred text 0.
  Vec2 centre = anchor + dir * ((0.5f - ax) * w);

  auto copy = [&](const TextTexture& t, Color c) {
    float tw = float(t.width) * scale, th = float(t.height) * scale;
    SDL_FRect dst{centre.x - tw * 0.5f, centre.y - th * 0.5f, tw, th};
    SDL_Color col = ToSdl(c);
    SDL_SetTextureColorMod(t.texture.get(), col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(t.texture.get(), col.a);
    SDL_RenderCopyExF(sdl_, t.texture.get(), nullptr, &dst, angle, nullptr, SDL_FLIP_NONE);
  };
  // Divided by the scale because the copy stretches the rim too: width 2 at 1.5 pixels a unit and
  // scale 1.5 asks for 2 and shows as 3.
  int outline = int(std::lround(label.outlineWidth * unit / scale));
  if (outline > 0 && label.outlineColor.a > 0) {
    if (const TextTexture* rim = text_.Get(label.text, px, label.bold, outline, label.align)) {
      Color oc = label.outlineColor;
      oc.a *= tint.a;
      copy(*rim, oc);
    }
    body = text_.Get(label.text, px, label.bold, 0, label.align);  // the rim may have pushed it out
    if (!body) return;
  }
  copy(*body, tint);
}

void Renderer::DrawParticles(const DrawItem& item) {
  auto& burst = static_cast<const engine::ParticleBurst&>(*item.node);
  size_t n = burst.ParticleCount();
  if (n == 0) return;
  const ArtTexture* tex = art_.Get(ParticleArt(burst.shape), kParticleTexturePixels, kParticleTexturePixels);
  if (!tex) return;
  bool local = burst.simulationSpace == engine::ParticleSpace::Local;
  // Only locally simulated particles take on the node's scale and rotation here; otherwise size
  // and direction are used as they are.
  float sizeScale = local ? std::fabs(burst.WorldScale().x) : 1.f;
  float spin = local ? burst.WorldRotation() : 0.f;
  Vec2 extent = tex->boundsMax - tex->boundsMin;  // the texture reaches a little past the shape
  bool spark = burst.shape == engine::ParticleShape::Spark;

  vertices_.clear();
  indices_.clear();
  for (size_t i = 0; i < n; ++i) {
    const engine::Particle& p = burst.ParticleAt(i);
    Color c = burst.ColorOf(p);
    c.a *= item.alpha;
    float size = burst.SizeOf(p) * sizeScale;
    if (c.a <= 0 || size <= 0) continue;
    Vec2 ux, uy;
    // A spark lies along its velocity instead of its rotation; one almost at rest points along x.
    // Size 10 gives a shape 10 long and 3 wide.
    if (spark) {
      float a = spin * kDegToRad;
      Vec2 v{p.velocity.x * std::cos(a) - p.velocity.y * std::sin(a), p.velocity.x * std::sin(a) + p.velocity.y * std::cos(a)};
      float len = Length(v);
      Vec2 d = len > 1e-5f ? v / len : Vec2{1, 0};
      ux = d * (size * 0.5f);
      uy = Vec2{-d.y, d.x} * (size * 0.5f * kSparkWidth);
    } else {
      float r = (p.rotation + spin) * kDegToRad;
      ux = Vec2{std::cos(r), std::sin(r)} * (size * 0.5f);
      uy = Vec2{-std::sin(r), std::cos(r)} * (size * 0.5f);
    }
    // Widened by the texture's reach, then mapped as directions, without the translation that only
    // the centre o needs.
    ux = item.space.ApplyLinear(ux * extent.x);
    uy = item.space.ApplyLinear(uy * extent.y);
    Vec2 o = item.space.Apply(burst.PlacedPosition(p));
    SDL_Color col = ToSdl(c);
    int base = int(vertices_.size());
    Vec2 tl = o - ux + uy, tr = o + ux + uy, br = o + ux - uy, bl = o - ux - uy;
    vertices_.push_back({{tl.x, tl.y}, col, {0, 0}});
    vertices_.push_back({{tr.x, tr.y}, col, {1, 0}});
    vertices_.push_back({{br.x, br.y}, col, {1, 1}});
    vertices_.push_back({{bl.x, bl.y}, col, {0, 1}});
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  if (vertices_.empty()) return;
  SDL_SetTextureColorMod(tex->texture.get(), 255, 255, 255);
  SDL_SetTextureAlphaMod(tex->texture.get(), 255);
  SDL_RenderGeometry(sdl_, tex->texture.get(), vertices_.data(), int(vertices_.size()), indices_.data(),
                     int(indices_.size()));
}

namespace {

size_t AppendToString(SDL_RWops* ops, const void* data, size_t size, size_t count) {
  static_cast<std::string*>(ops->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
  return count;
}

// The encoder only appends; anything else is refused rather than left unset.
Sint64 NoSize(SDL_RWops*) { return -1; }
Sint64 NoSeek(SDL_RWops*, Sint64, int) { return -1; }
size_t NoRead(SDL_RWops*, void*, size_t, size_t) { return 0; }

// Frees the stream only; the string belongs to EncodePng's caller.
int CloseStringWriter(SDL_RWops* ops) {
  SDL_FreeRW(ops);
  return 0;
}

// Encodes into out through a memory stream that keeps a bare pointer to it. An empty result counts
// as failure even if the encoder reports success.
bool EncodePng(SDL_Surface* surface, std::string* out) {
  SDL_RWops* ops = SDL_AllocRW();
  if (!ops) return false;
  ops->type = SDL_RWOPS_UNKNOWN;
  ops->size = NoSize;
  ops->seek = NoSeek;
  ops->read = NoRead;
  ops->write = AppendToString;
  ops->close = CloseStringWriter;
  ops->hidden.unknown.data1 = out;
  // The writer is freed by the encoder (last argument).
  return IMG_SavePNG_RW(surface, ops, 1) == 0 && !out->empty();
}

}  // namespace

// Reads the renderer's current output, so it has to follow a draw and come before a present, after
// which SDL no longer promises the content. error may be null.
bool Renderer::SavePng(const std::string& path, std::string* error) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(sdl_, &w, &h) != 0 || w <= 0 || h <= 0) {
    if (error) *error = std::string("cannot read the frame: ") + SDL_GetError();
    return false;
  }
  SurfacePtr shot(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!shot || SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) != 0) {
    if (error) *error = std::string("cannot read the frame: ") + SDL_GetError();
    return false;
  }
  // Encoded in memory, then written with every failure checked: SDL's file writer buffers,
  // and a full disk would leave an empty picture behind a success.
  std::string png;
  if (!EncodePng(shot.get(), &png)) {
    if (error) *error = std::string("cannot encode the picture: ") + IMG_GetError();
    return false;
  }
  std::string why;
  if (!engine::WriteFilePlain(path, png, &why)) {
    if (error) *error = why;
    return false;
  }
  return true;
}

}  // namespace platform
