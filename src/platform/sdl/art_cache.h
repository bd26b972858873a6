#pragma once
// Textures of procedural art, drawn once per (art, size) by the software rasteriser and kept
// in a bounded LRU cache. Sizes are rounded up to a few steps per octave.
//
// In a running window, a size that only passes by (a popup growing from nothing, a block
// popping in) may borrow the art's nearest cached texture, stretched for that frame; a size
// asked for two frames running is drawn properly. A scale tween thus costs a few
// rasterisations, not one a frame, and a picture at rest is always drawn at its own size.
// Single pictures (headless screenshots) never borrow.
//
// In a window, art far larger than the window (the backgrounds that cover any shape of
// screen) is drawn only as far as it shows, plus a margin: a texture of the part on screen,
// drawn again larger should more of it come into view. Its pixels are those of the whole.
#include <SDL.h>

#include <unordered_map>
#include <vector>

#include "engine/display.h"
#include "platform/sdl/lru_cache.h"
#include "platform/sdl/shape_raster.h"
#include "platform/sdl/sdl_handles.h"

namespace platform {

struct ArtTexture {
  engine::ArtRef art;  // held, so the address in the key cannot be reused by new art
  int keyWidth = 0, keyHeight = 0;
  TexturePtr texture;
  int width = 0, height = 0;
  engine::Vec2 boundsMin, boundsMax;  // the art space the texture covers
  // The whole image the texture is part of, and which pixels of it the texture holds.
  RasterLayout whole;
  PixelWindow part;
  bool partial = false;
};

// The part of a node's art space (fractions of its rectangle, -0.5..0.5 from its centre)
// that falls on the screen.
struct ArtView {
  engine::Vec2 lo, hi;
};

class ArtCache {
 public:
  explicit ArtCache(SDL_Renderer* renderer, size_t maxEntries = 768, size_t maxBytes = size_t(160) << 20);
  // Called once per drawn frame: it is how a passing size is told from a settled one.
  void BeginFrame() {
    ++frame_;
    borrowed_ = false;
  }
  // The frame drawn since BeginFrame showed a stand-in: the next one draws it properly.
  bool Borrowed() const { return borrowed_; }
  void AllowStandIns(bool allow) { standIns_ = allow; }
  // Art wider or taller than this many pixels (0: no limit) is drawn at this size and
  // stretched. Only the backgrounds that overflow the screen are that large, and they are
  // smooth; in the page (no native code) such a picture took a second to draw.
  void LimitSide(int pixels) { maxSide_ = pixels; }
  // A texture of `art` for a node rectangle of about that many pixels; null when there is
  // nothing to draw or the texture cannot be made.
  // With `view` (in a window only), art much larger than the screen may be drawn in part.
  const ArtTexture* Get(const engine::ArtRef& art, float pixelWidth, float pixelHeight, const ArtView* view = nullptr);
  void Clear();
  size_t Size() const { return cache_.Size(); }
  size_t Bytes() const { return cache_.Bytes(); }
  // The cache's budget and its uses, for the renderer to size it to the window and empty it of
  // what a scene change left unused (see LruCache).
  void SetMaxBytes(size_t bytes) { cache_.SetMaxBytes(bytes); }
  size_t MaxBytes() const { return cache_.MaxBytes(); }
  uint64_t Tick() const { return cache_.Tick(); }
  size_t BytesUsedSince(uint64_t tick) const { return cache_.BytesUsedSince(tick); }
  size_t DropUnusedSince(uint64_t tick) { return cache_.EraseUsedBefore(tick); }
  size_t Rasterised() const { return rasterised_; }

  // The pixel size a texture is drawn at for a wanted size.
  static int Quantise(float pixels);

 private:
  struct Sizes {
    std::vector<std::pair<int, int>> cached;  // key sizes that may still be in the cache
    uint64_t missKey = 0;
    uint64_t missFrame = 0;
  };
  static uint64_t KeyOf(const engine::SpriteArt* art, int w, int h);
  ArtTexture* Lookup(const engine::SpriteArt* art, int w, int h);
  ArtTexture* Borrow(const engine::SpriteArt* art, Sizes& sizes, int w, int h);
  const ArtTexture* Rasterise(const engine::ArtRef& art, Sizes& sizes, int w, int h, const ArtView* view);
  // The pixels of `whole` a view needs, with a margin; false when drawing it all is as good.
  static bool WindowFor(const RasterLayout& whole, const ArtView& view, PixelWindow* window);
  void ForgetStaleArts();

  SDL_Renderer* renderer_;
  LruCache<ArtTexture> cache_;
  std::unordered_map<const engine::SpriteArt*, Sizes> sizes_;
  uint64_t frame_ = 1;
  int maxSide_ = 0;
  bool standIns_ = false;
  bool borrowed_ = false;
  size_t rasterised_ = 0;
};

// An RGBA texture from straight-alpha bytes, filtered linearly and alpha-blended.
TexturePtr MakeTexture(SDL_Renderer* renderer, const uint8_t* rgba, int width, int height);

}  // namespace platform
