#pragma once
// Reward lists: "3,5000-4,180-0,6" is 5000 gold, 180 minutes of unlimited lives and 6 Back
// boosters. Elements are joined by "-", an element is "id,amount".
//
// A list is taken whole or not at all: a list with any malformed element (a missing amount,
// a piece that is not a whole number, an empty element) parses to no element, so that
// granting it can never credit part of it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct RewardElement {
  int32_t mId = 0;
  int32_t mAmount = 0;

  RewardElement(int32_t id, int32_t amount) : mId(id), mAmount(amount) {}
  // "id,amount"; pieces after the amount are ignored. Nothing when the id or the amount is
  // missing or not a whole decimal number.
  static std::optional<RewardElement> FromText(std::string_view text);
  bool operator==(const RewardElement&) const = default;
};

class RewardData {
 public:
  explicit RewardData(std::string_view text);
  explicit RewardData(std::vector<RewardElement> elements) : mElements(std::move(elements)) {}

  // In list order; empty for a malformed list.
  std::vector<RewardElement> mElements;
};
