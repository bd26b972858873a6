/*
 * Composes the daily tab's pictures from rounded shapes, in coordinates where a tile is one unit
 * wide and y grows upwards. Each function picks colours for the state asked for and passes its
 * parts to Make, which puts the name under "daily/" and hands them to the engine's art builder.
 */
#include "screens/daily/daily_art.h"

#include <string>
#include <vector>

#include "engine/art_builders.h"
#include "framework/ui_kit.h"

namespace daily_art {
namespace {

using engine::Color;
using engine::ShapePart;
using namespace engine::art;

engine::ArtRef Make(std::string name, std::vector<ShapePart> parts, bool shadow = true) {
  return MakeArt("daily/" + std::move(name), std::move(parts), shadow);
}

}  // namespace

engine::ArtRef TabIconArt(bool on) {
  const Color body = on ? Color::Hex(0xfff8ee) : Color::Hex(0xd8d2f0);
  const Color band = on ? Color::Hex(0xff5f7e) : Color::Hex(0x8a82b8);
  const Color ink = on ? Color::Hex(0x3b2a4d) : Color::Hex(0x6a62a0);
  std::vector<ShapePart> parts = {Outlined(Rounded({0, -0.04f}, {0.8f, 0.78f}, 0.14f, body), Color::White(), 0.04f),
                                  Rounded({0, 0.26f}, {0.8f, 0.22f}, 0.3f, band),
                                  Rounded({-0.22f, 0.4f}, {0.08f, 0.18f}, 0.5f, ink),
                                  Rounded({0.22f, 0.4f}, {0.08f, 0.18f}, 0.5f, ink)};
  // The six day marks sit at x -0.22, 0 and 0.22 and at y -0.04 and -0.26; the last of the lower
  // row takes the band's colour.
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 3; ++col)
      parts.push_back(Rounded({-0.22f + 0.22f * float(col), -0.04f - 0.22f * float(row)}, {0.14f, 0.14f}, 0.3f,
                              row == 1 && col == 2 ? band : ink.WithAlpha(0.6f)));
  static auto onArt = Make("TabOn", parts);
  static auto offArt = Make("TabOff", parts);
  return on ? onArt : offArt;
}

engine::ArtRef DayTileArt(bool won, bool today) {
  const Color fill = won ? Color::Hex(0xfff1c4) : Color::Hex(0xfff8ee).WithAlpha(0.9f);
  // Today outranks won for the edge, while the fill depends on won alone: a won today has the gold
  // fill inside the ribbon-coloured edge.
  const Color edge = today ? ui_kit::palette::kRibbonBottom : (won ? ui_kit::palette::kGoldDeep : Color::Hex(0xe6d6c0));
  const float width = today ? 0.1f : 0.05f;
  static engine::ArtRef arts[2][2];
  // The two flags index the table, so each of the four looks is built when first asked for and
  // kept under its own name, from "Day" to "DayWonToday".
  engine::ArtRef& art = arts[won][today];
  if (!art)
    art = Make(std::string("Day") + (won ? "Won" : "") + (today ? "Today" : ""),
               {Outlined(Rounded({0, 0}, {1, 1}, 0.2f, fill), edge, width)}, false);
  return art;
}

engine::ArtRef PreviewStackArt() {
  static auto art = Make("Stack", {Outlined(Rounded({0, 0}, {1, 1}, 0.3f, Color::White().WithAlpha(0.25f)),
                                            Color::White().WithAlpha(0.7f), 0.06f)},
                         false);
  return art;
}

}  // namespace daily_art
