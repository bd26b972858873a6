#pragma once
// ItemUiFx: one flying resource icon (a view with one image), pooled by UiVfxManager.
#include <memory>

#include "engine/display.h"
#include "engine/node.h"

class ItemUiFx : public engine::Node {
 public:
  explicit ItemUiFx(engine::Vec2 iconSize = {96, 96}, std::string name = "ItemUiFx");

  engine::Image* img = nullptr;

  void InitData(engine::ArtRef spr);
  // A fresh icon of the same size: the pool's copies of its template.
  std::unique_ptr<ItemUiFx> Clone() const;
};
