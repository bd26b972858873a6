/*
 * Turns a pixel buffer into the bytes of a PNG. EncodePng puts a filter byte before each row,
 * compresses the result into a single zlib stream and wraps it in chunks with their checksums. The
 * compressor tries just two distances, one pixel back and one row up, which suits drawings with
 * large flat areas. DeflateBits collects the bits, and PutSymbol and PutMatch translate literals
 * and copies into deflate's fixed codes.
 */
#include "tools/lint/png_file.h"

#include <algorithm>

#include "board/level/level_code_bits.h"

namespace lint {

namespace {

// Deflate's bits go least significant first; its Huffman codes most significant first.
class DeflateBits {
 public:
  void Put(uint32_t value, int bits) {
    for (int i = 0; i < bits; ++i) PutBit((value >> i) & 1u);
  }
  void PutCode(uint32_t code, int bits) {
    for (int i = bits - 1; i >= 0; --i) PutBit((code >> i) & 1u);
  }
  // Hands the buffer over, so the writer is finished after this call.
  std::string Finish() { return std::move(out_); }

 private:
  void PutBit(uint32_t bit) {
    // A fresh byte starts as zero and fills from its lowest bit, so unused bits at the end of the
    // stream are already zero padding.
    if (used_ == 0) out_.push_back('\0');
    if (bit) out_.back() = char(uint8_t(out_.back()) | (1u << used_));
    used_ = (used_ + 1) % 8;
  }
  std::string out_;
  int used_ = 0;
};

// The fixed code's four ranges have different lengths: literal 65 is 0x71 in 8 bits, and symbol
// 256 is seven zero bits.
void PutSymbol(DeflateBits& b, int symbol) {
  if (symbol < 144) b.PutCode(0x30 + symbol, 8);
  else if (symbol < 256) b.PutCode(0x190 + symbol - 144, 9);
  else if (symbol < 280) b.PutCode(symbol - 256, 7);
  else b.PutCode(0xC0 + symbol - 280, 8);
}

constexpr int kLengthBase[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr int kLengthExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr int kDistanceBase[] = {1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193, 257, 385, 513, 769,
                                 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr int kDistanceExtra[] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Picks the last base not above the value and sends the remainder as extra bits. Length 20 is
// symbol 269 (base 19) with 1 in two bits; distance 2101 is code 22 (base 2049) with 52 in ten
// bits. Length must be from 3 to 258 and distance from 1 to 32768.
void PutMatch(DeflateBits& b, int length, int distance) {
  int l = 28;
  while (kLengthBase[l] > length) --l;
  PutSymbol(b, 257 + l);
  b.Put(uint32_t(length - kLengthBase[l]), kLengthExtra[l]);
  int d = 29;
  while (kDistanceBase[d] > distance) --d;
  b.PutCode(uint32_t(d), 5);
  b.Put(uint32_t(distance - kDistanceBase[d]), kDistanceExtra[d]);
}

// The copy may overlap its own output: at distance 3, one pixel can repeat for up to 258 bytes. A
// distance reaching before the start matches nothing, as in the first row.
size_t MatchLength(const std::vector<uint8_t>& data, size_t at, size_t distance) {
  if (distance == 0 || distance > at) return 0;
  size_t n = 0;
  while (n < 258 && at + n < data.size() && data[at + n] == data[at + n - distance]) ++n;
  return n;
}

// One fixed-code block: the longest of a run of the byte before and a copy of the row
// above, wherever one of three bytes or more is found; literals elsewhere.
std::string Deflate(const std::vector<uint8_t>& data, size_t rowBytes) {
  DeflateBits b;
  b.Put(1, 1);  // the last block
  b.Put(1, 2);  // fixed codes
  // Three bytes is one pixel, and a full row with its filter byte lands on the same column above.
  const size_t distances[] = {3, rowBytes};
  for (size_t i = 0; i < data.size();) {
    size_t best = 0, bestDistance = 0;
    for (size_t d : distances) {
      // Deflate cannot reach further back than this, so very wide images go without the copy from
      // above.
      if (d > 32768) continue;
      const size_t n = MatchLength(data, i, d);
      // On equal lengths the earlier candidate, one pixel back, is kept.
      if (n > best) {
        best = n;
        bestDistance = d;
      }
    }
    if (best >= 3) {
      PutMatch(b, int(best), int(bestDistance));
      i += best;
    } else {
      PutSymbol(b, data[i]);
      ++i;
    }
  }
  // Symbol 256 ends the block.
  PutSymbol(b, 256);
  return b.Finish();
}

uint32_t Adler32(const std::vector<uint8_t>& data) {
  uint32_t a = 1, s = 0;
  for (uint8_t byte : data) {
    a = (a + byte) % 65521;
    s = (s + a) % 65521;
  }
  return (s << 16) | a;
}

void PutBigEndian(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(char(uint8_t(v >> shift)));
}

// The length counts the data alone, while the checksum covers the type and the data.
void PutChunk(std::string& out, const char* type, const std::string& data) {
  PutBigEndian(out, uint32_t(data.size()));
  const std::string typed = std::string(type, 4) + data;
  out += typed;
  PutBigEndian(out, level_code::Crc32(reinterpret_cast<const uint8_t*>(typed.data()), typed.size()));
}

}  // namespace

RgbImage::RgbImage(int w, int h, uint32_t rgb) : width(w), height(h), pixels(size_t(w) * size_t(h) * 3) {
  Fill(0, 0, w, h, rgb);
}

void RgbImage::Set(int x, int y, uint32_t rgb) {
  // Pixels outside are ignored.
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 3];
  p[0] = uint8_t(rgb >> 16);
  p[1] = uint8_t(rgb >> 8);
  p[2] = uint8_t(rgb);
}

void RgbImage::Fill(int x0, int y0, int x1, int y1, uint32_t rgb) {
  for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(width, x1); ++x) Set(x, y, rgb);
}

std::string EncodePng(const RgbImage& image) {
  // Each row after its filter byte (0: none).
  const size_t rowBytes = size_t(image.width) * 3 + 1;
  std::vector<uint8_t> raw;
  raw.reserve(rowBytes * size_t(image.height));
  for (int y = 0; y < image.height; ++y) {
    raw.push_back(0);
    const auto row = image.pixels.begin() + std::ptrdiff_t(size_t(y) * (rowBytes - 1));
    raw.insert(raw.end(), row, row + std::ptrdiff_t(rowBytes - 1));
  }
  std::string header;
  PutBigEndian(header, uint32_t(image.width));
  PutBigEndian(header, uint32_t(image.height));
  // The explicit length is needed because the text contains zero bytes, which would otherwise end
  // it early.
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter choice, no interlace
  std::string zlib = "\x78\x01";
  zlib += Deflate(raw, rowBytes);
  // The checksum is over the bytes before compression, filter bytes included.
  PutBigEndian(zlib, Adler32(raw));
  std::string png = "\x89PNG\r\n\x1a\n";
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", zlib);
  PutChunk(png, "IEND", "");
  return png;
}

}  // namespace lint
