/*
 * Splits a text at its commas and collects the pieces that are whole int32 numbers, in their
 * written order, repeats included.
 */
#include "board/level/config_list.h"

#include <charconv>
#include <optional>

namespace {

std::string_view Trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// A decimal int32 with an optional sign and surrounding blanks, or nothing.
std::optional<int32_t> ParseInt(std::string_view piece) {
  piece = Trim(piece);
  // std::from_chars does not accept a leading plus, so it is dropped by hand.
  if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
  if (piece.empty()) return std::nullopt;
  int32_t value = 0;
  auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
  if (ec != std::errc() || end != piece.data() + piece.size()) return std::nullopt;
  return value;
}

}  // namespace

std::vector<int32_t> ParseConfigList(std::string_view text) {
  std::vector<int32_t> out;
  while (true) {
    const size_t comma = text.find(',');
    // Without a comma, substr takes all that is left. "3, x,7," gives 3 and 7: "x" and the final
    // empty piece yield no value.
    if (auto v = ParseInt(text.substr(0, comma))) out.push_back(*v);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return out;
}
