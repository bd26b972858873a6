#pragma once
// The store's panels and what a scripted run sees of them.
//
// Panels: "Screen/ScreenShop", "Popup/PopupShopGame", "Popup/PopupRewards",
// "Popup/PopupSLoading". Dump sections: "shop" and "miniShop" (every buy button with its
// product, whether it is enabled and its price texts, and which packs are on offer),
// "rewards" (the reward popup's cells) and "purchases" (the product list and whether a
// purchase is waiting for the store).
void RegisterStorePanels();
