/*
 * Draws the no-ads picture and assembles the default table that pairs item ids with pictures. The
 * other pictures come from ui_kit, and shared art is reused on every call, while the table itself
 * is a new vector each time.
 */
#include "hub/item_icons.h"

#include <memory>

#include "engine/art_builders.h"
#include "framework/ui_kit.h"

using namespace engine::art;
using engine::Color;
using engine::ShapeKind;

engine::ArtRef NoAdsArt() {
  static const engine::ArtRef art = [] {
    auto a = std::make_shared<engine::SpriteArt>();
    a->name = "ui/NoAds";
    Color red = Color::Hex(0xe8364f);
    // Order matters here: the red ring and slash come last so that they cross over the screen.
    a->parts = {
        Outlined(Gradient(Part(ShapeKind::Ellipse, {0, 0}, {1, 1}, Color::Hex(0xfff3d6)), Color::Hex(0xffd98a)),
                 Color::White(), 0.05f),
        // A little screen playing a video.
        Outlined(Gradient(Rounded({0, 0.02f}, {0.54f, 0.38f}, 0.2f, Color::Hex(0x6cc6ff)), Color::Hex(0x2f7fe0)),
                 Color::Hex(0x1d4f99), 0.05f),
        Polygon({{-0.07f, 0.1f}, {-0.07f, -0.06f}, {0.09f, 0.02f}}, Color::White()),
        Rounded({0, -0.2f}, {0.22f, 0.05f}, 0.5f, Color::Hex(0x1d4f99)),
        // Crossed out.
        Ring({0, 0}, {0.9f, 0.9f}, 0.11f, red),
        Rotated(Rounded({0, 0}, {0.84f, 0.1f}, 0.5f, red), -45),
    };
    a->shadow = true;
    a->shadowOffset = {0, -0.05f};
    a->shadowSoftness = 0.05f;
    a->shadowColor = {0, 0, 0, 0.3f};
    return engine::ArtRef(a);
  }();
  return art;
}

std::vector<WorldMessenger::ItemIcon> DefaultItemIcons() {
  std::vector<WorldMessenger::ItemIcon> icons;
  for (int id = 0; id <= 4; ++id) icons.push_back({id, ui_kit::ItemIconArt(id)});
  // Added by hand because ItemIconArt would answer id 5 with its fallback coin.
  icons.push_back({5, NoAdsArt()});
  return icons;
}
