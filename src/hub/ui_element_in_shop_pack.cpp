/*
 * Shows one reward entry as an icon over its amount. The constructor builds both child nodes
 * empty, and InitData fills them, so a view shows nothing useful until InitData has run.
 */
#include "hub/ui_element_in_shop_pack.h"

#include "data/item_manager.h"
#include "framework/ui_kit.h"
#include "hub/world_messenger.h"

UiElementInShopPack::UiElementInShopPack(engine::Vec2 iconSize, float fontSize) : Node("ElementInShopPack") {
  size = {iconSize.x, iconSize.y + fontSize * 1.1f};
  // Sets the icon flush with the top edge. With the default 96 box and font 38 the height is
  // 137.8, so the icon's centre is at 68.9 - 48 = 20.9.
  const float iconY = size.y / 2 - iconSize.y / 2;
  imgIcon = ui_kit::AddImage(this, "Icon", nullptr, iconSize, {0, iconY, 0});
  ui_kit::LabelStyle style{.fontSize = fontSize, .color = engine::Color::White(), .outlineWidth = fontSize * 0.12f,
                           .outlineColor = ui_kit::palette::kOutline};
  txtAmount = ui_kit::AddLabel(this, "Amount", "", style, {0, -size.y / 2 + fontSize * 0.5f, 0});
}

void UiElementInShopPack::InitData(int32_t id, int32_t amount) {
  mId = id;
  mAmount = amount;
  // Without a hub the art is null and only the amount shows.
  WorldMessenger* hub = WorldMessenger::Instance();
  engine::ArtRef art = hub ? hub->GetItemSprite(id) : nullptr;
  imgIcon->art = art;
  imgIcon->SetActive(art != nullptr);
  txtAmount->text = GetAmountText(id, amount);
}
