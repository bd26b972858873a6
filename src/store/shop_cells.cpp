/*
 * Assembles the shop's pack cards and gold cells and returns them wired but without prices.
 * AddPackCard gives the pack to its parent node, then hangs the card, title, items, price button
 * and optional tag on it, in a stacked or a wide arrangement. AddGoldCell does the same for one
 * gold pack. Both store the labels and buttons in the fields of the pack or cell, so later code
 * can fill them in without searching the tree.
 */
#include "store/shop_cells.h"

#include <algorithm>

#include "framework/gm_button.h"
#include "framework/text_metrics.h"
#include "framework/ui_kit.h"
#include "hub/ui_element_in_shop_pack.h"
#include "hub/world_messenger.h"
#include "store/base_bundle_pack.h"
#include "store/shop_art.h"
#include "store/store_grant.h"
#include "store/ui_mn_elements.h"

namespace shop_cells {
namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;
namespace pal = ui_kit::palette;

constexpr float kItemStep = 134;
constexpr float kItemGap = 22;  // between two items' amounts
// The corner tag: its width and where its right end lies from the card's left edge.
constexpr float kBadgeWidth = 244, kBadgeRight = 206;

GM_Button* AddPriceButton(engine::Node* parent, const std::string& name, Vec2 size, Vec3 at, float fontSize) {
  // The dots stand in the button until a price is written to its text, which the callers also keep
  // as txtPrice.
  GM_Button* b = ui_kit::AddButton(parent, name, ui_kit::GreenButtonArt(), size, at, "...", fontSize);
  b->multiScale = 0.92f;
  b->multiDuration = 0.12f;
  b->DisableText = Color::Hex(0xe8e8e8);
  return b;
}

// The pack's items in a row centred on the row node, each amount clear of the next ("x5000"
// is wider than an icon), the row shrunk to `maxWidth` when it would not fit.
void AddItems(engine::Node* row, const std::string& list, float scale, float maxWidth) {
  WorldMessenger* hub = WorldMessenger::Instance();
  // Without the hub the card is still built, just with no items on it.
  if (!hub) return;
  std::vector<UiElementInShopPack*> views = hub->SpawnVisualItemList(list, row);
  float step = kItemStep;
  for (UiElementInShopPack* v : views) {
    v->txtAmount->text = ShopAmountText(v->mId, v->mAmount);
    // The outline adds its width on both sides of the text, hence twice.
    const float text = text_metrics::PreferredSize(v->txtAmount->text, v->txtAmount->fontSize, v->txtAmount->bold).x +
                       2 * v->txtAmount->outlineWidth;
    // The widest amount sets one step for the whole row, so spacing stays even: a text 150 wide
    // gives 172 instead of the usual 134.
    step = std::max(step, text + kItemGap);
  }
  // The last item has no gap after it: three items at step 134 take 380. An empty list gives a
  // negative width, which the test below lets pass unscaled.
  const float width = step * float(views.size()) - kItemGap;
  // Five items at step 180 take 878, or 702.4 at scale 0.8. Where 680 is allowed, the scale drops
  // to 680 / 878, about 0.77.
  if (width * scale > maxWidth && width > 0) scale = maxWidth / width;
  for (size_t i = 0; i < views.size(); ++i) {
    // Steps shrink with the items, so the amounts keep clear of each other at any scale. Three
    // items at step 134 and scale 0.8 sit at -107.2, 0 and 107.2.
    views[i]->SetLocalPosition({(float(i) - float(views.size() - 1) / 2) * step * scale, 0, 0});
    views[i]->SetLocalScale(scale);
  }
}

}  // namespace

BaseBundlePack* AddPackCard(engine::Node* parent, std::unique_ptr<BaseBundlePack> packPtr, LimitedPackType limitType,
                            const PackLook& look, Vec3 position, const std::string& buttonName) {
  // From here on the parent owns the pack; the raw pointer returned at the end is for access only.
  auto* pack = static_cast<BaseBundlePack*>(parent->Adopt(std::move(packPtr)));
  pack->mLimitType = limitType;
  pack->size = look.size;
  pack->SetLocalPosition(position);
  ui_kit::AddImage(pack, "Card", shop_art::PackCardArt(look.top, look.bottom), look.size);
  const float w = look.size.x, h = look.size.y;
  ui_kit::LabelStyle title{.fontSize = 46, .color = Color::White(), .outlineWidth = 5, .outlineColor = pal::kOutline};

  auto* items = pack->AddChild<engine::Node>("Items");
  if (look.stacked) {
    ui_kit::AddLabel(pack, "Title", look.title, title, {0, h / 2 - 36, 0});
    items->SetLocalPosition({0, 10, 0});
    AddItems(items, pack->DataPack(), look.itemScale, w - 30);
    const bool withOriginal = look.originalPrice;
    const Vec3 buttonAt{withOriginal ? 70.f : 0.f, -h / 2 + 50, 0};
    pack->btnBuy = AddPriceButton(pack, buttonName, {230, 80}, buttonAt, 44);
    if (withOriginal) {
      ui_kit::LabelStyle was{.fontSize = 36, .color = Color::White().WithAlpha(0.85f)};
      pack->txtPriceOriginal = ui_kit::AddLabel(pack, "PriceOriginal", "...", was, {-w / 2 + 100, -h / 2 + 50, 0});
    }
  } else {
    // Title and items on the left, the price on the right.
    const float left = -w / 2 + 40, right = w / 2 - 150;
    // Centre of the space left of the price. On a card 1020 wide, left is -470 and right is 360,
    // so items may run from -470 to 210, centred on -130; the price button starts at 242.
    const float itemsX = (left + right - 150) / 2;
    // A corner tag keeps the title to its right.
    float titleX = itemsX;
    if (!look.badge.empty()) {
      const float titleWidth = text_metrics::PreferredSize(look.title, title.fontSize, title.bold).x;
      // The title moves only if it would reach the tag. On a card 1020 wide it may start at -284
      // at the earliest: a title 300 wide stays centred on -130, one 400 wide moves to -84.
      titleX = std::max(titleX, -w / 2 + kBadgeRight + 20 + titleWidth / 2);
    }
    ui_kit::AddLabel(pack, "Title", look.title, title, {titleX, h / 2 - 34, 0});
    items->SetLocalPosition({itemsX, -24, 0});
    AddItems(items, pack->DataPack(), look.itemScale, right - 150 - left);
    pack->btnBuy = AddPriceButton(pack, buttonName, {236, 100}, {right, -24, 0}, 46);
    if (look.originalPrice) {
      ui_kit::LabelStyle was{.fontSize = 36, .color = Color::White().WithAlpha(0.85f)};
      pack->txtPriceOriginal = ui_kit::AddLabel(pack, "PriceOriginal", "...", was, {right, h / 2 - 36, 0});
    }
  }
  pack->txtPrice = pack->btnBuy->buttonText;
  if (pack->txtPriceOriginal) {
    // A child of the price label, so the line moves and hides with it. Packs without an original
    // price have no label and get no line.
    pack->strikeOriginal = ui_kit::AddImage(pack->txtPriceOriginal, "Strike", shop_art::StrikeArt(), {100, 6});
    pack->strikeOriginal->SetLocalRotation(-10);
  }
  if (!look.badge.empty()) {
    // The tag is 244 wide but ends 206 from the card's left edge, so before its tilt it sticks out
    // 38 beyond that edge.
    engine::Image* badge =
        ui_kit::AddImage(pack, "Badge", shop_art::BadgeArt(), {kBadgeWidth, 64}, {-w / 2 + kBadgeRight - kBadgeWidth / 2, h / 2 - 6, 0});
    badge->SetLocalRotation(8);
    ui_kit::LabelStyle tag{.fontSize = 32, .color = Color::White(), .outlineWidth = 3, .outlineColor = Color::Hex(0xa8304e)};
    ui_kit::AddLabel(badge, "Text", look.badge, tag, {0, 2, 0});
  }
  return pack;
}

Ui_MN_Coin_Element* AddGoldCell(engine::Node* parent, int index, Vec3 position, Vec2 size) {
  // The tile is a sibling of the cell, not its child, so hiding or moving the cell alone would
  // leave the tile behind.
  ui_kit::AddImage(parent, "GoldTile" + std::to_string(index), shop_art::GoldCellArt(), size, position);
  auto* cell = parent->AddChild<Ui_MN_Coin_Element>();
  cell->SetName("GoldPack" + std::to_string(index));
  cell->size = size;
  cell->SetLocalPosition(position);
  // Every cell gets all six piles with their sizes, since its index is not handed to it here;
  // ScreenShop::Start does that through InitData.
  for (int i = 0; i < 6; ++i) cell->sprVisual.push_back({shop_art::GoldPileArt(i), shop_art::GoldPileSize(i)});
  // Children in the order the cell expects: picture, amount, buy button.
  cell->imgVisual = ui_kit::AddImage(cell, "Visual", nullptr, {100, 100}, {0, size.y / 2 - 56, 0});
  ui_kit::LabelStyle value{.fontSize = 44, .color = pal::kGoldDeep, .outlineWidth = 5, .outlineColor = pal::kOutline};
  cell->txtValue = ui_kit::AddLabel(cell, "Value", "", value, {0, -4, 0});
  cell->btnBuy = AddPriceButton(cell, "btnBuyGold" + std::to_string(index), {size.x - 56, 78}, {0, -size.y / 2 + 48, 0}, 40);
  cell->txtPrice = cell->btnBuy->buttonText;
  return cell;
}

}  // namespace shop_cells
