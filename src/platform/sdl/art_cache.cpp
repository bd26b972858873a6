/*
 * Get caps and rounds the wanted size, looks it up, and on a miss either borrows a near size for
 * this frame or rasterises and inserts a new entry. Lookup needs an exact size, so sizes_
 * remembers per art which sizes were cached; eviction does not update that record, so its sizes
 * are checked through Lookup before use. BeginFrame has to run before each frame's Get calls,
 * because the frame count decides when a missed size has settled.
 */
#include "platform/sdl/art_cache.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "platform/sdl/shape_raster.h"

namespace platform {
namespace {
// How far a borrowed texture may be stretched for a passing frame.
constexpr float kBorrowShrink = 2.5f, kBorrowGrow = 2.f;
// Art is drawn in part only past this many pixels (a 1024 x 1024 texture) and when the part
// on screen is well under the whole.
constexpr int64_t kPartialPixels = int64_t(1) << 20;
constexpr double kPartialShare = 0.6;
// Pixels of margin around the part on screen (also what linear filtering reads past it), and
// the step the window's edges are rounded out to, so that a small move needs no new drawing.
constexpr int kPartialMargin = 48, kPartialStep = 64;
}  // namespace

TexturePtr MakeTexture(SDL_Renderer* renderer, const uint8_t* rgba, int width, int height) {
  // RGBA32 means the bytes R, G, B, A in memory order on any endianness.
  TexturePtr tex(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height));
  if (!tex) return nullptr;
  SDL_UpdateTexture(tex.get(), nullptr, rgba, width * 4);
  SDL_SetTextureBlendMode(tex.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex.get(), SDL_ScaleModeLinear);
  return tex;
}

ArtCache::ArtCache(SDL_Renderer* renderer, size_t maxEntries, size_t maxBytes)
    : renderer_(renderer), cache_(maxEntries, maxBytes) {}

// Above 32 pixels the step is an eighth of the power of two at or below the size: 100 takes step 8
// and becomes 104, 33 takes step 4 and becomes 36. The negated test also sends NaN to 0, and the
// cap keeps the conversion to int in range.
int ArtCache::Quantise(float pixels) {
  if (!(pixels > 0)) return 0;
  int n = int(std::ceil(std::min(pixels, 65536.f)));
  if (n <= 32) return n;
  int step = 1 << (int(std::floor(std::log2(float(n)))) - 3);
  return (n + step - 1) / step * step;
}

void ArtCache::Clear() {
  cache_.Clear();
  sizes_.clear();
}

uint64_t ArtCache::KeyOf(const engine::SpriteArt* art, int w, int h) {
  return HashValue(h, HashValue(w, HashValue(art)));
}

// The key is only a hash, so the stored art and size are compared too; a collision then counts as
// a miss instead of showing the wrong picture.
ArtTexture* ArtCache::Lookup(const engine::SpriteArt* art, int w, int h) {
  ArtTexture* hit = cache_.Find(KeyOf(art, w, h));
  return hit && hit->art.get() == art && hit->keyWidth == w && hit->keyHeight == h ? hit : nullptr;
}

// The score is the stretch on both axes multiplied, lowest wins. For a wanted 100 x 100, a cached
// 200 x 200 scores 4 and an 80 x 80 scores 1.56, so the latter is lent; a 40 x 40 is refused, as
// 0.4 * 2 is below 1.
ArtTexture* ArtCache::Borrow(const engine::SpriteArt* art, Sizes& sizes, int w, int h) {
  ArtTexture* best = nullptr;
  float bestRatio = 0;
  for (size_t i = 0; i < sizes.cached.size();) {
    auto [cw, ch] = sizes.cached[i];
    ArtTexture* t = Lookup(art, cw, ch);
    if (t && t->partial) {  // it may not hold the part this size needs
      ++i;
      continue;
    }
    if (!t) {  // evicted since
      // The last size fills the hole, so i stays put to test it next.
      sizes.cached[i] = sizes.cached.back();
      sizes.cached.pop_back();
      continue;
    }
    ++i;
    float rx = float(cw) / float(w), ry = float(ch) / float(h);
    if (rx > kBorrowShrink || ry > kBorrowShrink || rx * kBorrowGrow < 1 || ry * kBorrowGrow < 1) continue;
    float ratio = std::max(rx, 1 / rx) * std::max(ry, 1 / ry);
    if (!best || ratio < bestRatio) best = t, bestRatio = ratio;
  }
  return best;
}

bool ArtCache::WindowFor(const RasterLayout& whole, const ArtView& view, PixelWindow* window) {
  if (int64_t(whole.width) * whole.height <= kPartialPixels) return false;
  float bw = whole.boundsMax.x - whole.boundsMin.x, bh = whole.boundsMax.y - whole.boundsMin.y;
  if (!(bw > 0) || !(bh > 0)) return false;
  auto down = [](double v) { return int(std::floor(v / kPartialStep)) * kPartialStep; };
  auto up = [](double v) { return int(std::ceil(v / kPartialStep)) * kPartialStep; };
  // With a width of 2000, bounds -0.5..0.5 and a view of -0.25..0.25, x runs from 452 to 1548 with
  // the margin and is rounded out to 448..1600. Rows count down from the top while art y points
  // up, hence the swapped hi and lo for y.
  double x0 = (view.lo.x - whole.boundsMin.x) / bw * whole.width - kPartialMargin;
  double x1 = (view.hi.x - whole.boundsMin.x) / bw * whole.width + kPartialMargin;
  double y0 = (whole.boundsMax.y - view.hi.y) / bh * whole.height - kPartialMargin;
  double y1 = (whole.boundsMax.y - view.lo.y) / bh * whole.height + kPartialMargin;
  // Converting NaN or infinity to int is undefined, so this has to precede down and up.
  if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1)) return false;
  PixelWindow w{std::clamp(down(x0), 0, whole.width), std::clamp(down(y0), 0, whole.height),
                std::clamp(up(x1), 0, whole.width), std::clamp(up(y1), 0, whole.height)};
  // A view wholly beside the art clamps to an empty window; a corner tile stands in so the texture
  // still has pixels.
  if (w.x1 <= w.x0 || w.y1 <= w.y0) w = {0, 0, std::min(whole.width, kPartialStep), std::min(whole.height, kPartialStep)};
  double share = double(w.x1 - w.x0) * double(w.y1 - w.y0) / (double(whole.width) * double(whole.height));
  if (share > kPartialShare) return false;
  *window = w;
  return true;
}

const ArtTexture* ArtCache::Rasterise(const engine::ArtRef& art, Sizes& sizes, int w, int h, const ArtView* view) {
  RasterLayout whole;
  PixelWindow window;
  bool partial = false;
  if (view && standIns_ && !art->shadow) {
    whole = LayoutArt(*art, float(w), float(h));
    partial = WindowFor(whole, *view, &window);
  }
  RasterImage img = RasteriseArt(*art, float(w), float(h), 4096, partial ? &window : nullptr);
  TexturePtr tex = MakeTexture(renderer_, img.rgba.data(), img.width, img.height);
  if (!tex) {
    engine::Log::Warning(std::string("could not make a texture for art \"") + art->name + "\": " + SDL_GetError());
    return nullptr;
  }
  ++rasterised_;
  // Redrawing a partial texture at the same size comes here again, so the size may already be
  // listed.
  if (std::find(sizes.cached.begin(), sizes.cached.end(), std::pair{w, h}) == sizes.cached.end())
    sizes.cached.emplace_back(w, h);
  ArtTexture entry{art, w, h, std::move(tex), img.width, img.height, img.boundsMin, img.boundsMax, whole, window, partial};
  return &cache_.Insert(KeyOf(art.get(), w, h), std::move(entry), size_t(img.width) * size_t(img.height) * 4);
}

void ArtCache::ForgetStaleArts() {
  // Arts whose textures have all been evicted need no record; drop them now and then.
  if (sizes_.size() <= cache_.Size() * 2 + 64) return;
  for (auto it = sizes_.begin(); it != sizes_.end();) {
    bool any = false;
    // An erased record loses its missKey too, which changes nothing: with no texture left to
    // borrow, the next miss is rasterised at once.
    for (auto [w, h] : it->second.cached) any = any || Lookup(it->first, w, h);
    it = any ? std::next(it) : sizes_.erase(it);
  }
}

const ArtTexture* ArtCache::Get(const engine::ArtRef& art, float pixelWidth, float pixelHeight, const ArtView* view) {
  if (!art || art->parts.empty()) return nullptr;
  if (maxSide_ > 0 && std::max(pixelWidth, pixelHeight) > float(maxSide_)) {
    const float k = float(maxSide_) / std::max(pixelWidth, pixelHeight);
    pixelWidth *= k;
    pixelHeight *= k;
  }
  int w = Quantise(pixelWidth), h = Quantise(pixelHeight);
  if (w <= 0 || h <= 0) return nullptr;
  const engine::SpriteArt* raw = art.get();
  ArtTexture* hit = Lookup(raw, w, h);
  if (hit && !hit->partial) return hit;
  if (hit) {
    // Drawn in part: enough while what shows stays inside it.
    PixelWindow need;
    // If the view now needs most of the art, WindowFor returns false and the texture is redrawn
    // whole.
    if (view && WindowFor(hit->whole, *view, &need) && hit->part.Contains(need)) return hit;
    return Rasterise(art, sizes_[raw], w, h, view);
  }

  // Runs before the reference below is taken, since erasing that record would leave it dangling.
  ForgetStaleArts();
  Sizes& sizes = sizes_[raw];
  uint64_t key = KeyOf(raw, w, h);
  // A size missed in frame 10 and again in frame 11 is settled, as is a second miss within one
  // frame.
  bool settled = sizes.missKey == key && sizes.missFrame + 1 >= frame_;
  sizes.missKey = key;
  sizes.missFrame = frame_;
  if (standIns_ && !settled)
    if (ArtTexture* near = Borrow(raw, sizes, w, h)) {
      borrowed_ = true;
      return near;
    }
  return Rasterise(art, sizes, w, h, view);
}

}  // namespace platform
