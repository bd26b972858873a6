// tindle-icons OUT_DIR: writes the game's icon as OUT_DIR/hicolor/NxN/apps/tindle-sort.png at
// the sizes desktops look for, drawn by the game's own art code. Run by the build; the
// install step copies the result under share/icons.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <string>

#include "board/app_icon_art.h"
#include "engine/files.h"
#include "platform/sdl/shape_raster.h"

namespace {

constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 192, 256, 512};

// Follows the write callback's contract: the return value counts items, not bytes, while the
// append takes size * count bytes. data1 must hold the std::string being filled.
int AppendToString(SDL_RWops* ops, const void* data, size_t size, size_t count) {
  static_cast<std::string*>(ops->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
  return int(count);
}

bool WritePng(const platform::RasterImage& image, const std::filesystem::path& file, std::string* error) {
  // The surface borrows the image's pixels instead of copying them, so the image must outlive it.
  // Rows are packed, 4 bytes a pixel, hence the pitch of width * 4.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width,
                                                            image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    *error = SDL_GetError();
    return false;
  }
  std::string png;
  SDL_RWops* ops = SDL_AllocRW();
  bool ok = ops != nullptr;
  if (ops) {
    ops->type = SDL_RWOPS_UNKNOWN;
    // A write-only stream: its size is unknown, it cannot seek, and reads yield nothing.
    ops->size = [](SDL_RWops*) -> Sint64 { return -1; };
    ops->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
    ops->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    ops->write = [](SDL_RWops* o, const void* d, size_t s, size_t n) -> size_t { return size_t(AppendToString(o, d, s, n)); };
    ops->close = [](SDL_RWops* o) {
      SDL_FreeRW(o);
      return 0;
    };
    ops->hidden.unknown.data1 = &png;
    // The last argument has SDL_image close the stream, which runs the close callback above and
    // frees ops; freeing it here as well would be a double free. The bytes stay in png.
    ok = IMG_SavePNG_RW(surface, ops, 1) == 0 && !png.empty();
  }
  SDL_FreeSurface(surface);
  if (!ok) {
    *error = std::string("cannot encode: ") + IMG_GetError();
    return false;
  }
  // Taking an error code keeps a failure here from throwing; the result returned is that of the
  // write below.
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  return engine::WriteFileAtomic(file, png, error);
}

// The icon's square out of the drawn image, which has a margin round the art for its soft
// edges.
bool CropToSquare(const platform::RasterImage& drawn, int size, platform::RasterImage* out) {
  // The icon's square runs from -0.5 to 0.5 on both axes of the art. With bounds of -0.625 to
  // 0.625 drawn 80 pixels wide, x0 is 0.125 / 1.25 * 80 = 8, so size 64 takes columns 8 to 71.
  const float spanX = drawn.boundsMax.x - drawn.boundsMin.x, spanY = drawn.boundsMax.y - drawn.boundsMin.y;
  const int x0 = int(std::lround((-0.5f - drawn.boundsMin.x) / spanX * float(drawn.width)));
  // Rows count down from the top while y grows upwards, so the offset is measured from
  // boundsMax.y.
  const int y0 = int(std::lround((drawn.boundsMax.y - 0.5f) / spanY * float(drawn.height)));
  // Keeps the row copies below inside the drawn pixels; out is untouched on failure.
  if (x0 < 0 || y0 < 0 || x0 + size > drawn.width || y0 + size > drawn.height) return false;
  out->width = out->height = size;
  out->rgba.resize(size_t(size) * size_t(size) * 4);
  for (int y = 0; y < size; ++y)
    std::copy_n(drawn.rgba.begin() + (std::ptrdiff_t(y0 + y) * drawn.width + x0) * 4, size * 4,
                out->rgba.begin() + std::ptrdiff_t(y) * size * 4);
  return true;
}

}  // namespace

// Exits with 2 on wrong usage and 1 at the first size that fails, leaving the sizes already
// written in place.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: tindle-icons OUT_DIR\n";
    return 2;
  }
  const std::filesystem::path out = argv[1];
  for (int size : kSizes) {
    const platform::RasterImage drawn = platform::RasteriseArt(*board_art::AppIconArt(), float(size), float(size));
    platform::RasterImage image;
    if (!CropToSquare(drawn, size, &image)) {
      std::cerr << "tindle-icons: the icon drew as " << drawn.width << "x" << drawn.height << ", short of " << size << "\n";
      return 1;
    }
    const std::string n = std::to_string(size);
    const std::filesystem::path file = out / "hicolor" / (n + "x" + n) / "apps" / "tindle-sort.png";
    std::string why;
    if (!WritePng(image, file, &why)) {
      std::cerr << "tindle-icons: " << file.string() << ": " << why << "\n";
      return 1;
    }
  }
  return 0;
}
