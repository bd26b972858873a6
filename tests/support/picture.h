#pragma once
// A PNG the game wrote, read back pixel by pixel, for tests that check what a screenshot shows.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testing_support {

struct Picture {
  int w = 0, h = 0;
  std::vector<SDL_Color> px;
  SDL_Color At(int x, int y) const { return px[size_t(y) * size_t(w) + size_t(x)]; }  // top-left origin
};

// The picture at `path`, as RGBA; an empty one (and a test failure) when it cannot be read.
inline Picture ReadPicture(const std::string& path) {
  Picture pic;
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) {
    ADD_FAILURE() << "cannot read back " << path << ": " << IMG_GetError();
    return pic;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  pic.w = rgba->w;
  pic.h = rgba->h;
  for (int y = 0; y < rgba->h; ++y) {
    auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x) pic.px.push_back({row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]});
  }
  SDL_FreeSurface(rgba);
  return pic;
}

}  // namespace testing_support
