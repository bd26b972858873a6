/*
 * Turns a colour written as text into an engine::Color, or nothing when the text is not one. A
 * leading '#' sends the rest to the hex reader, and anything else is looked up by name without
 * regard to case. The two paths do not fall back on each other.
 */
#include "screens/video/html_color.h"

#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<engine::Color> FromHex(std::string_view hex) {
  const size_t n = hex.size();
  if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
  std::array<int, 8> d{};
  for (size_t i = 0; i < n; ++i)
    if ((d[i] = HexDigit(hex[i])) < 0) return std::nullopt;
  // The long form joins two digits: in "1d2748" the first channel is 1 * 16 + 13 = 29, giving 29 /
  // 255. The short form multiplies by 17, which is 16 + 1, so f gives 15 * 17 = 255.
  auto channel = [&](int i) {
    // Short forms repeat each digit: "#f80" is "#ff8800".
    return n <= 4 ? float(d[size_t(i)] * 17) / 255.f : float(d[size_t(2 * i)] * 16 + d[size_t(2 * i + 1)]) / 255.f;
  };
  const bool alpha = n == 4 || n == 8;
  return engine::Color{channel(0), channel(1), channel(2), alpha ? channel(3) : 1.f};
}

constexpr std::pair<std::string_view, uint32_t> kNames[] = {
    {"red", 0xff0000},    {"cyan", 0x00ffff},   {"blue", 0x0000ff},   {"darkblue", 0x0000a0}, {"lightblue", 0xadd8e6},
    {"purple", 0x800080}, {"yellow", 0xffff00}, {"lime", 0x00ff00},   {"fuchsia", 0xff00ff},  {"white", 0xffffff},
    {"silver", 0xc0c0c0}, {"grey", 0x808080},   {"black", 0x000000},  {"orange", 0xffa500},   {"brown", 0xa52a2a},
    {"maroon", 0x800000}, {"green", 0x008000},  {"olive", 0x808000},  {"navy", 0x000080},     {"teal", 0x008080},
    {"aqua", 0x00ffff},   {"magenta", 0xff00ff},
};

}  // namespace

std::optional<engine::Color> ParseHtmlColor(std::string_view text) {
  if (!text.empty() && text.front() == '#') return FromHex(text.substr(1));
  std::string lower;
  // The cast matters because std::tolower is undefined for negative values other than EOF.
  for (char c : text) lower.push_back(char(std::tolower(static_cast<unsigned char>(c))));
  for (auto& [name, rgb] : kNames)
    if (lower == name) return engine::Color::Hex(rgb);
  return std::nullopt;
}
