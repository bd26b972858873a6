#pragma once
// Text as textures: SDL_ttf renders each (text, size, style) once, white and anti-aliased
// ("blended"), and the renderer tints it per label. Outlines are a second texture rendered
// with the font's outline, drawn under the text. Kept in a bounded LRU cache.
#include <SDL.h>
#include <SDL_ttf.h>

#include <string>
#include <string_view>

#include "engine/display.h"
#include "platform/sdl/lru_cache.h"
#include "platform/sdl/sdl_handles.h"

namespace platform {

struct TextTexture {
  std::string text;
  int pixelSize = 0, outline = 0;
  bool bold = false;
  engine::TextAlign align = engine::TextAlign::Center;
  TexturePtr texture;
  int width = 0, height = 0;
};

class TextCache {
 public:
  static constexpr int kMinPixels = 4, kMaxPixels = 256;

  explicit TextCache(SDL_Renderer* renderer, size_t maxEntries = 512, size_t maxBytes = size_t(64) << 20);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // False when no font could be loaded; text is then skipped (the reason was logged once).
  bool HasFont() const { return regular_ != nullptr; }

  // `pixelSize` is clamped to kMinPixels..kMaxPixels; the texture says the size it has, and
  // the renderer stretches it to the size it wants. With `outline` > 0 the texture is the
  // outline pass (glyphs grown by that many pixels). Every font slot uses the default font:
  // DejaVu covers the Latin and Vietnamese scripts the game ships.
  const TextTexture* Get(std::string_view text, int pixelSize, bool bold, int outline, engine::TextAlign align);

  // As ArtCache: a budget the renderer sets, and the entries a scene change left unused.
  size_t Bytes() const { return cache_.Bytes(); }
  void SetMaxBytes(size_t bytes) { cache_.SetMaxBytes(bytes); }
  size_t MaxBytes() const { return cache_.MaxBytes(); }
  uint64_t Tick() const { return cache_.Tick(); }
  size_t BytesUsedSince(uint64_t tick) const { return cache_.BytesUsedSince(tick); }
  size_t DropUnusedSince(uint64_t tick) { return cache_.EraseUsedBefore(tick); }

 private:
  TTF_Font* FontFor(bool bold);
  SDL_Renderer* renderer_;
  bool ttfStarted_ = false;
  TTF_Font* regular_ = nullptr;
  TTF_Font* bold_ = nullptr;
  LruCache<TextTexture> cache_;
};

}  // namespace platform
