/*
 * Parses a reward text with two nested splits, first on '-' into elements, then on ',' into id and
 * amount. The pieces are views into the caller's text, so nothing is copied until the numbers are
 * read.
 */
#include "data/reward_data.h"

#include <charconv>

#include "engine/log.h"

namespace {

// Reward texts carry no sign: "-" separates elements.
std::optional<int32_t> ParseAmount(std::string_view piece) {
  int32_t value = 0;
  if (piece.empty() || piece.front() == '-') return std::nullopt;
  auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
  if (ec != std::errc() || end != piece.data() + piece.size()) return std::nullopt;
  return value;
}

// Empty pieces are kept: "3,50-" gives "3,50" and "", and the empty one then makes the whole list
// malformed.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  for (;;) {
    size_t cut = text.find(separator);
    pieces.push_back(text.substr(0, cut));
    if (cut == std::string_view::npos) return pieces;
    text.remove_prefix(cut + 1);
  }
}

}  // namespace

std::optional<RewardElement> RewardElement::FromText(std::string_view text) {
  auto pieces = Split(text, ',');
  if (pieces.size() < 2) return std::nullopt;
  auto id = ParseAmount(pieces[0]);
  auto amount = ParseAmount(pieces[1]);
  if (!id || !amount) return std::nullopt;
  return RewardElement(*id, *amount);
}

RewardData::RewardData(std::string_view text) {
  // Elements gather in a local list, so the early return leaves mElements empty even when earlier
  // pieces were good.
  std::vector<RewardElement> parsed;
  for (std::string_view piece : Split(text, '-')) {
    auto element = RewardElement::FromText(piece);
    if (!element) {
      engine::Log::Warning("RewardData: \"" + std::string(text) + "\" has a malformed element \"" +
                           std::string(piece) + "\"; the list grants nothing");
      return;
    }
    parsed.push_back(*element);
  }
  mElements = std::move(parsed);
}
