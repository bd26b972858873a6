#pragma once
// The item table of reward lists: how each item id is named and typed in analytics.
#include <cstdint>
#include <string>

class ItemManager {
 public:
  static constexpr int32_t INDEX_BOOSTER_BACK = 0;
  static constexpr int32_t INDEX_BOOSTER_KEY = 1;
  static constexpr int32_t INDEX_BOOSTER_HIDDEN = 2;
  static constexpr int32_t INDEX_GOLD = 3;
  static constexpr int32_t INDEX_UNLIMITED_LIVE = 4;
  static constexpr const char* kUnknownId = "Unknown ID";

  // "BoosterBack", "BoosterKey", "BoosterHidden", "Gold", "UnlimitedLive"; "Unknown ID" else.
  static std::string GetItemNameById(int32_t id);
  // "booster", "res", "item"; "Unknown ID" else.
  static std::string GetTypeById(int32_t id);
};

// How an amount of an item is shown in a cell: minutes for the timed items 6 and 7 ("30m"),
// a count for everything else ("x30").
std::string GetAmountText(int32_t id, int32_t amount);
