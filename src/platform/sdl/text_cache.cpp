/*
 * Renders text to white textures with SDL_ttf and keeps them under a hash of the string and its
 * style. The constructor opens the fonts once; each cache miss then sets size, outline and
 * alignment on the shared font, renders a surface, uploads it and stores the texture. If SDL_ttf
 * or the regular font fails to start, lookups return null.
 */
#include "platform/sdl/text_cache.h"

#include <algorithm>

#include "engine/log.h"
#include "platform/sdl/font_locator.h"

namespace platform {
namespace {

TTF_Font* OpenFont(const std::string& path) {
  if (path.empty()) return nullptr;
  TTF_Font* f = TTF_OpenFont(path.c_str(), 32);
  if (!f) engine::Log::Warning("could not open font " + path + ": " + TTF_GetError());
  return f;
}

int WrappedAlign(engine::TextAlign a) {
  switch (a) {
    case engine::TextAlign::Left: return TTF_WRAPPED_ALIGN_LEFT;
    case engine::TextAlign::Right: return TTF_WRAPPED_ALIGN_RIGHT;
    case engine::TextAlign::Center: break;
  }
  return TTF_WRAPPED_ALIGN_CENTER;
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, size_t maxEntries, size_t maxBytes)
    : renderer_(renderer), cache_(maxEntries, maxBytes) {
  if (TTF_Init() != 0) {
    engine::Log::Warning(std::string("text is off: SDL_ttf did not start: ") + TTF_GetError());
    return;
  }
  ttfStarted_ = true;
  std::string regular = FindFontFile(false), bold = FindFontFile(true);
  regular_ = OpenFont(regular);
  if (!regular_) {
    engine::Log::Warning("text is off: DejaVu Sans was not found (install fonts-dejavu-core)");
    return;
  }
  bold_ = bold != regular ? OpenFont(bold) : nullptr;
  if (!bold_) {
    // No bold face installed: let FreeType embolden the regular one.
    bold_ = OpenFont(regular);
    // The style belongs to the font handle, so bold needs a second handle on the same file;
    // setting it on regular_ would embolden plain text too.
    if (bold_) TTF_SetFontStyle(bold_, TTF_STYLE_BOLD);
  }
}

TextCache::~TextCache() {
  cache_.Clear();
  if (bold_) TTF_CloseFont(bold_);
  if (regular_) TTF_CloseFont(regular_);
  if (ttfStarted_) TTF_Quit();
}

TTF_Font* TextCache::FontFor(bool bold) { return bold && bold_ ? bold_ : regular_; }

const TextTexture* TextCache::Get(std::string_view text, int pixelSize, bool bold, int outline, engine::TextAlign align) {
  if (!HasFont() || text.empty()) return nullptr;
  pixelSize = std::clamp(pixelSize, kMinPixels, kMaxPixels);
  // Clamping comes before hashing, so sizes 300 and 400 both become 256 and share an entry. The
  // outline is bounded by the clamped size: size 2 with outline 10 gives 4 and 4.
  outline = std::clamp(outline, 0, pixelSize);
  uint64_t key = HashBytes(text.data(), text.size());
  key = HashValue(pixelSize, HashValue(outline, HashValue(bold, HashValue(align, key))));
  // Different texts can hash alike, so the stored fields must match too; otherwise the text is
  // rendered anew under the same key.
  if (TextTexture* hit = cache_.Find(key); hit && hit->text == text && hit->pixelSize == pixelSize &&
                                           hit->outline == outline && hit->bold == bold && hit->align == align)
    return hit;

  TTF_Font* font = FontFor(bold);
  TTF_SetFontSize(font, pixelSize);
  TTF_SetFontOutline(font, outline);
  TTF_SetFontWrappedAlign(font, WrappedAlign(align));
  std::string owned(text);
  // Wrap length 0: lines break only where the text has a newline.
  SurfacePtr surface(TTF_RenderUTF8_Blended_Wrapped(font, owned.c_str(), SDL_Color{255, 255, 255, 255}, 0));
  TTF_SetFontOutline(font, 0);
  if (!surface) return nullptr;  // e.g. text of nothing but a newline
  TexturePtr tex(SDL_CreateTextureFromSurface(renderer_, surface.get()));
  if (!tex) return nullptr;
  SDL_SetTextureBlendMode(tex.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex.get(), SDL_ScaleModeLinear);
  TextTexture entry{std::move(owned), pixelSize, outline, bold, align, std::move(tex), surface->w, surface->h};
  size_t bytes = size_t(surface->w) * size_t(surface->h) * 4;
  // The pointer leads into the cache, where a later insertion can evict the entry: use it before
  // the next Get.
  return &cache_.Insert(key, std::move(entry), bytes);
}

}  // namespace platform
