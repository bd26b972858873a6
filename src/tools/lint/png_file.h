#pragma once
// A PNG writer for pictures the tools draw (plots): 8-bit RGB, compressed with deflate's
// fixed codes and runs along a row and down a column, which is what flat drawings need. It
// stands on nothing but the standard library, so the tools link no image library.
#include <cstdint>
#include <string>
#include <vector>

namespace lint {

struct RgbImage {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // rows from the top, three bytes a pixel

  RgbImage(int w, int h, uint32_t rgb);
  void Set(int x, int y, uint32_t rgb);
  void Fill(int x0, int y0, int x1, int y1, uint32_t rgb);  // [x0, x1) x [y0, y1), clipped
};

// The PNG file of `image`.
std::string EncodePng(const RgbImage& image);

}  // namespace lint
