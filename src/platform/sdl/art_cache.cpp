#include "platform/sdl/art_cache.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "platform/sdl/shape_raster.h"

namespace platform {
namespace {
// How far a borrowed texture may be stretched for a passing frame.
constexpr float kBorrowShrink = 2.5f, kBorrowGrow = 2.f;
}  // namespace

TexturePtr MakeTexture(SDL_Renderer* renderer, const uint8_t* rgba, int width, int height) {
  TexturePtr tex(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height));
  if (!tex) return nullptr;
  SDL_UpdateTexture(tex.get(), nullptr, rgba, width * 4);
  SDL_SetTextureBlendMode(tex.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex.get(), SDL_ScaleModeLinear);
  return tex;
}

ArtCache::ArtCache(SDL_Renderer* renderer, size_t maxEntries, size_t maxBytes)
    : renderer_(renderer), cache_(maxEntries, maxBytes) {}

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

ArtTexture* ArtCache::Lookup(const engine::SpriteArt* art, int w, int h) {
  ArtTexture* hit = cache_.Find(KeyOf(art, w, h));
  return hit && hit->art.get() == art && hit->keyWidth == w && hit->keyHeight == h ? hit : nullptr;
}

ArtTexture* ArtCache::Borrow(const engine::SpriteArt* art, Sizes& sizes, int w, int h) {
  ArtTexture* best = nullptr;
  float bestRatio = 0;
  for (size_t i = 0; i < sizes.cached.size();) {
    auto [cw, ch] = sizes.cached[i];
    ArtTexture* t = Lookup(art, cw, ch);
    if (!t) {  // evicted since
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

const ArtTexture* ArtCache::Rasterise(const engine::ArtRef& art, Sizes& sizes, int w, int h) {
  RasterImage img = RasteriseArt(*art, float(w), float(h));
  TexturePtr tex = MakeTexture(renderer_, img.rgba.data(), img.width, img.height);
  if (!tex) {
    engine::Log::Warning(std::string("could not make a texture for art \"") + art->name + "\": " + SDL_GetError());
    return nullptr;
  }
  ++rasterised_;
  sizes.cached.emplace_back(w, h);
  ArtTexture entry{art, w, h, std::move(tex), img.width, img.height, img.boundsMin, img.boundsMax};
  return &cache_.Insert(KeyOf(art.get(), w, h), std::move(entry), size_t(img.width) * size_t(img.height) * 4);
}

void ArtCache::ForgetStaleArts() {
  // Arts whose textures have all been evicted need no record; drop them now and then.
  if (sizes_.size() <= cache_.Size() * 2 + 64) return;
  for (auto it = sizes_.begin(); it != sizes_.end();) {
    bool any = false;
    for (auto [w, h] : it->second.cached) any = any || Lookup(it->first, w, h);
    it = any ? std::next(it) : sizes_.erase(it);
  }
}

const ArtTexture* ArtCache::Get(const engine::ArtRef& art, float pixelWidth, float pixelHeight) {
  if (!art || art->parts.empty()) return nullptr;
  if (maxSide_ > 0 && std::max(pixelWidth, pixelHeight) > float(maxSide_)) {
    const float k = float(maxSide_) / std::max(pixelWidth, pixelHeight);
    pixelWidth *= k;
    pixelHeight *= k;
  }
  int w = Quantise(pixelWidth), h = Quantise(pixelHeight);
  if (w <= 0 || h <= 0) return nullptr;
  const engine::SpriteArt* raw = art.get();
  if (ArtTexture* hit = Lookup(raw, w, h)) return hit;

  ForgetStaleArts();
  Sizes& sizes = sizes_[raw];
  uint64_t key = KeyOf(raw, w, h);
  bool settled = sizes.missKey == key && sizes.missFrame + 1 >= frame_;
  sizes.missKey = key;
  sizes.missFrame = frame_;
  if (standIns_ && !settled)
    if (ArtTexture* near = Borrow(raw, sizes, w, h)) return near;
  return Rasterise(art, sizes, w, h);
}

}  // namespace platform
