#pragma once
// Owning handles for SDL objects, so a cache eviction or an early return frees them.
#include <SDL.h>

#include <memory>

namespace platform {

struct SdlTextureDeleter {
  void operator()(SDL_Texture* t) const { if (t) SDL_DestroyTexture(t); }
};
struct SdlSurfaceDeleter {
  void operator()(SDL_Surface* s) const { if (s) SDL_FreeSurface(s); }
};
struct SdlRendererDeleter {
  void operator()(SDL_Renderer* r) const { if (r) SDL_DestroyRenderer(r); }
};
struct SdlWindowDeleter {
  void operator()(SDL_Window* w) const { if (w) SDL_DestroyWindow(w); }
};

using TexturePtr = std::unique_ptr<SDL_Texture, SdlTextureDeleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SdlSurfaceDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, SdlRendererDeleter>;
using WindowPtr = std::unique_ptr<SDL_Window, SdlWindowDeleter>;

}  // namespace platform
