#pragma once
// The pictures of the shop: pack cards in their colours, the gold cells, the coin piles of
// the gold packs, the badges and the struck-out line of the price before the discount.
#include "engine/display.h"

namespace shop_art {

// A pack's card: a rounded panel in the pack's colours with a light rim and a soft shadow.
engine::ArtRef PackCardArt(engine::Color top, engine::Color bottom);
// A gold pack's cell: a cream tile.
engine::ArtRef GoldCellArt();
// A pile of coins for gold pack `index` (0 to 5): bigger piles for bigger packs.
engine::ArtRef GoldPileArt(int index);
// The natural size of that pile's picture, in canvas units.
engine::Vec2 GoldPileSize(int index);
// A small tilted tag ("Best Value").
engine::ArtRef BadgeArt();
// A dark glass panel for overlays (the loading cover, the test store).
engine::ArtRef GlassPanelArt();
// The line across a struck-out price.
engine::ArtRef StrikeArt();

}  // namespace shop_art
