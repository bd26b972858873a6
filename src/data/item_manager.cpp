/*
 * Answers name and type queries from one fixed table, giving a fixed text for ids outside it.
 */
#include "data/item_manager.h"

#include <array>

namespace {

struct ItemInfo {
  const char* name;
  const char* type;
};

// Indexed by item id.
constexpr std::array<ItemInfo, 5> kItems = {{
    {"BoosterBack", "booster"},
    {"BoosterKey", "booster"},
    {"BoosterHidden", "booster"},
    {"Gold", "res"},
    {"UnlimitedLive", "item"},
}};

// Both bounds are tested before the cast, as -1 would become a huge index. Row order must follow
// the INDEX_ constants.
const ItemInfo* Find(int32_t id) { return id >= 0 && id < int32_t(kItems.size()) ? &kItems[size_t(id)] : nullptr; }

}  // namespace

std::string ItemManager::GetItemNameById(int32_t id) {
  const ItemInfo* item = Find(id);
  return item ? item->name : kUnknownId;
}

std::string ItemManager::GetTypeById(int32_t id) {
  const ItemInfo* item = Find(id);
  return item ? item->type : kUnknownId;
}

// Works from the id alone, without the table, so unknown ids get a count too.
std::string GetAmountText(int32_t id, int32_t amount) {
  if (id == 6 || id == 7) return std::to_string(amount) + "m";
  return "x" + std::to_string(amount);
}
