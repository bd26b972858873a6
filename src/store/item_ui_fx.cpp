/*
 * Builds a flying icon from a node and one child image.
 */
#include "store/item_ui_fx.h"

ItemUiFx::ItemUiFx(engine::Vec2 iconSize, std::string name) : Node(std::move(name)) {
  size = iconSize;
  img = AddChild<engine::Image>("img");
  img->size = iconSize;
  img->raycastTarget = false;  // icons in flight never catch the player's taps
}

void ItemUiFx::InitData(engine::ArtRef spr) { img->art = std::move(spr); }

// Size and name go through the constructor; art and colour are copied afterwards, and position is
// not.
std::unique_ptr<ItemUiFx> ItemUiFx::Clone() const {
  auto copy = std::make_unique<ItemUiFx>(size, Name());
  copy->img->art = img->art;
  copy->img->color = img->color;
  return copy;
}
