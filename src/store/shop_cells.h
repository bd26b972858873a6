#pragma once
// Builders of the shop's cells, shared by the shop screen and the mini shop popup: the pack
// cards of the one-time packs and the gold pack cells. Sizes are canvas units.
#include <memory>
#include <string>

#include "data/data_user.h"
#include "engine/display.h"
#include "engine/node.h"

class BaseBundlePack;
class Ui_MN_Coin_Element;

namespace shop_cells {

struct PackLook {
  std::string title;
  engine::Color top, bottom;  // the card's colours
  engine::Vec2 size;
  std::string badge;              // a tag on the card's corner; none when empty
  bool originalPrice = true;      // shows the price before the discount
  bool stacked = false;           // title, items and button one under another (narrow cards)
  float itemScale = 1;            // of the item views
};

// The pack `pack` as a card under `parent` at `position`, its buy button named `buttonName`.
BaseBundlePack* AddPackCard(engine::Node* parent, std::unique_ptr<BaseBundlePack> pack, LimitedPackType limitType,
                            const PackLook& look, engine::Vec3 position, const std::string& buttonName);

// Gold pack `index` as a cell of `size` under `parent`; its tile is drawn by a sibling placed
// just before it, so that the cell's own children stay picture, amount, button.
Ui_MN_Coin_Element* AddGoldCell(engine::Node* parent, int index, engine::Vec3 position, engine::Vec2 size);

}  // namespace shop_cells
