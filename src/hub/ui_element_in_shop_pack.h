#pragma once
// UiElementInShopPack: the small item-and-amount view of a pack's contents: the item's icon
// with its amount below. The hub spawns one per element of a reward list.
#include <cstdint>

#include "engine/display.h"
#include "engine/node.h"

class UiElementInShopPack : public engine::Node {
 public:
  // `iconSize` is the icon's box; the amount sits under it.
  explicit UiElementInShopPack(engine::Vec2 iconSize = {96, 96}, float fontSize = 38);

  engine::Image* imgIcon = nullptr;
  engine::TextLabel* txtAmount = nullptr;
  int32_t mId = -1;
  int32_t mAmount = 0;

  // The item's picture from the hub (none: the icon is hidden) and its amount text.
  void InitData(int32_t id, int32_t amount);
};
