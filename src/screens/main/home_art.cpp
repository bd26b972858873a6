/*
 * Draws the home screen's markers, badges, buttons and bars from simple shapes instead of image
 * files. Shapes are placed around the origin with y pointing up, in a square about one unit wide
 * that the user of the art scales. Parts are painted in list order, so later ones cover earlier
 * ones. Most functions keep their result in a static local: the first call builds the art and
 * later calls return the same reference, so colours and shapes are fixed from then on.
 */
#include "screens/main/home_art.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/art_builders.h"
#include "framework/ui_kit.h"

namespace home_art {
namespace {

using engine::Color;
using engine::ShapeKind;
using engine::ShapePart;
using engine::Vec2;
using namespace engine::art;
namespace pal = ui_kit::palette;

constexpr float kPi = 3.14159265358979323846f;

// Puts "home/" before the name, which keeps these names apart from other art. Flat pieces such as
// bars, dots and glows pass false to go without a shadow.
engine::ArtRef Make(std::string name, std::vector<ShapePart> parts, bool shadow = true) {
  return MakeArt("home/" + std::move(name), std::move(parts), shadow);
}

ShapePart Circle(Vec2 c, float d, Color fill) { return Part(ShapeKind::Ellipse, c, {d, d}, fill); }

// A round marker: a darker rim under a gradient face and a soft shine.
std::vector<ShapePart> Disc(Color top, Color bottom, Color rim) {
  // The rim spans -0.54 to 0.46 in height and the face -0.45 to 0.49. The rim therefore shows 0.09
  // below the face and nothing above it, which makes the disc look thick.
  return {Circle({0, -0.04f}, 1, rim), Outlined(Gradient(Circle({0, 0.02f}, 0.94f, top), bottom), Color::White(), 0.05f),
          Part(ShapeKind::Ellipse, {-0.14f, 0.26f}, {0.44f, 0.2f}, Color::White().WithAlpha(0.35f))};
}

// A small round badge with a white edge, for the corner of a marker.
std::vector<ShapePart> Badge(Color top, Color bottom) {
  return {Outlined(Gradient(Circle({0, 0}, 1, top), bottom), Color::White(), 0.1f)};
}

// Gives points * 2 corners, alternating between the outer and inner radius and starting with an
// outer one at `turn` degrees. Five points means a corner every 36 degrees: the first at 90
// degrees is the top tip, the next at 126 degrees is a notch. With zero points the loop never
// runs, so nothing is divided by zero.
std::vector<Vec2> StarPoints(int points, float outer, float inner, float turn = 90) {
  std::vector<Vec2> pts;
  for (int i = 0; i < points * 2; ++i) {
    float a = (turn + float(i) * 180.f / float(points)) * kPi / 180;
    float r = i % 2 == 0 ? outer : inner;
    pts.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return pts;
}

// Corners of a regular polygon, the first at `turn` degrees. Six corners from 30 degrees put the
// second at 90, so the hexagon stands on a corner.
std::vector<Vec2> RegularPoints(int n, float r, float turn) {
  std::vector<Vec2> pts;
  for (int i = 0; i < n; ++i) {
    float a = (turn + 360.f * float(i) / float(n)) * kPi / 180;
    pts.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return pts;
}

}  // namespace

engine::ArtRef MarkerDiscArt() {
  static auto art = Make("Marker", Disc(Color::Hex(0xf4f0ff), Color::Hex(0xc7c2ea), Color::Hex(0x6a63b8)));
  return art;
}
engine::ArtRef CompletedDiscArt() {
  static auto art = Make("MarkerDone", Disc(pal::kGreenTop, pal::kGreenBottom, pal::kGreenLip));
  return art;
}
engine::ArtRef HardDiscArt() {
  static auto art = Make("MarkerHard", Disc(Color::Hex(0xff8a7a), Color::Hex(0xe0344a), Color::Hex(0x9e1f33)));
  return art;
}
engine::ArtRef SpecialDiscArt() {
  static auto art = Make("MarkerSpecial", Disc(Color::Hex(0xd59bff), Color::Hex(0x8a46e0), Color::Hex(0x5a2aa0)));
  return art;
}
engine::ArtRef SpecialColorDiscArt() {
  std::vector<ShapePart> parts = {Circle({0, -0.04f}, 1, Color::Hex(0x3a3f9e))};
  const Color bands[] = {Color::Hex(0xff5f7e), Color::Hex(0xffb03a), Color::Hex(0xffe14d), Color::Hex(0x5fdc7a),
                         Color::Hex(0x4fb6ff), Color::Hex(0xa86cff)};
  // Bands go from the outside in, with diameters from 0.94 down to 0.44. Each ring is painted over
  // the one before, and the pale core that follows covers the middle.
  for (int i = 0; i < 6; ++i) parts.push_back(Ring({0, 0.02f}, {0.94f - 0.1f * float(i), 0.94f - 0.1f * float(i)}, 0.12f, bands[i]));
  parts.push_back(Outlined(Circle({0, 0.02f}, 0.36f, Color::Hex(0xf4f0ff)), Color::White(), 0.05f));
  static auto art = Make("MarkerSpecialColor", parts);
  return art;
}

engine::ArtRef CheckBadgeArt() {
  std::vector<ShapePart> parts = Badge(pal::kGreenTop, pal::kGreenBottom);
  // The tick as one outline. Its third point, (-0.06, 0.05), is the inner corner where the two
  // strokes meet, so the shape is concave there.
  parts.push_back(Polygon({{-0.28f, 0.02f}, {-0.14f, 0.15f}, {-0.06f, 0.05f}, {0.2f, 0.3f}, {0.32f, 0.17f}, {-0.06f, -0.24f}},
                          Color::White()));
  static auto art = Make("BadgeCheck", parts);
  return art;
}

engine::ArtRef SkullBadgeArt() {
  std::vector<ShapePart> parts = Badge(Color::Hex(0x4a4458), Color::Hex(0x24202e));
  parts.push_back(Circle({0, 0.06f}, 0.52f, Color::White()));
  // The jaw's top at -0.1 lies above the head's lowest point at -0.2, so the two white shapes
  // merge into one.
  parts.push_back(Rounded({0, -0.2f}, {0.32f, 0.2f}, 0.3f, Color::White()));
  // The eyes take the badge's lower colour, which makes them look like holes in the skull.
  parts.push_back(Circle({-0.11f, 0.06f}, 0.15f, Color::Hex(0x24202e)));
  parts.push_back(Circle({0.11f, 0.06f}, 0.15f, Color::Hex(0x24202e)));
  static auto art = Make("BadgeSkull", parts);
  return art;
}

engine::ArtRef StarBadgeArt() {
  std::vector<ShapePart> parts = Badge(Color::Hex(0xb27cff), Color::Hex(0x6a34c8));
  parts.push_back(Polygon(StarPoints(5, 0.36f, 0.16f), pal::kGold));
  static auto art = Make("BadgeStar", parts);
  return art;
}

engine::ArtRef SpecialColorBadgeArt() {
  std::vector<ShapePart> parts = Badge(Color::Hex(0xffffff), Color::Hex(0xe6e2f6));
  // The three dots have a diameter of 0.26 and centres about 0.28 apart, so they sit close without
  // touching.
  parts.push_back(Circle({-0.14f, 0.1f}, 0.26f, Color::Hex(0xff5f7e)));
  parts.push_back(Circle({0.14f, 0.1f}, 0.26f, Color::Hex(0x4fb6ff)));
  parts.push_back(Circle({0, -0.14f}, 0.26f, Color::Hex(0xffd23a)));
  static auto art = Make("BadgeColor", parts);
  return art;
}

engine::ArtRef SpawnerBadgeArt() {
  std::vector<ShapePart> parts = Badge(Color::Hex(0x6ee0c8), Color::Hex(0x1f9c8a));
  parts.push_back(Rounded({0, 0.16f}, {0.44f, 0.16f}, 0.4f, Color::White()));
  // An arrowhead pointing down. It starts at 0.02, leaving a gap of 0.06 under the bar, whose
  // lower edge is at 0.08.
  parts.push_back(Polygon({{-0.2f, 0.02f}, {0.2f, 0.02f}, {0, -0.3f}}, Color::White()));
  static auto art = Make("BadgeSpawner", parts);
  return art;
}

engine::ArtRef StackBadgeArt() {
  std::vector<ShapePart> parts = Badge(Color::Hex(0xffb35c), Color::Hex(0xe0702a));
  // Two see-through tubes with a gap of 0.06 between them. Each ball's lowest point is at -0.21,
  // just above the tube's bottom at -0.27.
  parts.push_back(Outlined(Rounded({-0.13f, -0.02f}, {0.2f, 0.5f}, 0.4f, Color::White().WithAlpha(0.25f)), Color::White(), 0.06f));
  parts.push_back(Outlined(Rounded({0.13f, -0.02f}, {0.2f, 0.5f}, 0.4f, Color::White().WithAlpha(0.25f)), Color::White(), 0.06f));
  parts.push_back(Circle({-0.13f, -0.14f}, 0.14f, Color::White()));
  parts.push_back(Circle({0.13f, -0.14f}, 0.14f, Color::White()));
  static auto art = Make("BadgeStack", parts);
  return art;
}

engine::ArtRef CurtainBadgeArt() {
  std::vector<ShapePart> parts = Badge(Color::Hex(0xff8fb8), Color::Hex(0xd9437a));
  parts.push_back(Rounded({0, 0.26f}, {0.56f, 0.08f}, 0.5f, Color::White()));
  // The two halves mirror each other in x, so a change to one needs the same change in the other.
  // Their tops at 0.24 reach into the rail, which begins at 0.22, so no gap shows.
  parts.push_back(Polygon({{-0.27f, 0.24f}, {-0.02f, 0.24f}, {-0.14f, -0.02f}, {-0.2f, -0.3f}, {-0.27f, -0.3f}}, Color::White()));
  parts.push_back(Polygon({{0.27f, 0.24f}, {0.02f, 0.24f}, {0.14f, -0.02f}, {0.2f, -0.3f}, {0.27f, -0.3f}}, Color::White()));
  static auto art = Make("BadgeCurtain", parts);
  return art;
}

engine::ArtRef IceBadgeArt() {
  std::vector<ShapePart> parts = Badge(Color::Hex(0xbdf1ff), Color::Hex(0x52b9e8));
  // Each bar runs through the centre and gives two arms, so three bars make the six arms of a
  // snowflake. The hexagon painted next, in the badge's lower colour, looks like a hole where they
  // cross.
  for (float r : {0.f, 60.f, 120.f}) parts.push_back(Rotated(Rounded({0, 0}, {0.62f, 0.09f}, 0.5f, Color::White()), r));
  parts.push_back(Polygon(RegularPoints(6, 0.14f, 30), Color::Hex(0x52b9e8)));
  static auto art = Make("BadgeIce", parts);
  return art;
}

engine::ArtRef MappleBadgeArt() {
  std::vector<ShapePart> parts = Badge(Color::Hex(0xfff0c9), Color::Hex(0xffd98a));
  // A larger inner radius than the star badge's, 0.2 against 0.16, gives shallower notches. The
  // bottom notch is at -0.2, and the stem starts at -0.16, so it is joined to the leaf.
  parts.push_back(Polygon(StarPoints(5, 0.36f, 0.2f), Color::Hex(0xe8542a)));
  parts.push_back(Rounded({0, -0.26f}, {0.06f, 0.2f}, 0.5f, Color::Hex(0x9e3418)));
  static auto art = Make("BadgeMapple", parts);
  return art;
}

// Not kept in a static, because the colours come from the caller and a static would hold on to the
// first pair.
engine::ArtRef TagArt(Color top, Color bottom) {
  return Make("Tag", {Outlined(Gradient(Rounded({0, 0}, {1, 1}, 0.5f, top), bottom), Color::White(), 0.08f)});
}

engine::ArtRef PathDotArt() {
  static auto art = Make("PathDot", {Circle({0, 0}, 1, Color::White().WithAlpha(0.55f))}, false);
  return art;
}

engine::ArtRef CurrentGlowArt() {
  static auto art = Make("CurrentGlow", {Circle({0, 0}, 1, pal::kGold.WithAlpha(0.18f)), Ring({0, 0}, {0.84f, 0.84f}, 0.07f, pal::kGold)},
                         false);
  return art;
}

engine::ArtRef PlayNormalArt() { return ui_kit::GreenButtonArt(); }
engine::ArtRef PlayHardArt() {
  static auto art = ui_kit::ButtonArt(Color::Hex(0xff7f6e), Color::Hex(0xe0304a), Color::Hex(0x9e1f33));
  return art;
}
engine::ArtRef PlaySpecialArt() {
  static auto art = ui_kit::ButtonArt(Color::Hex(0xc98bff), Color::Hex(0x7c3ad8), Color::Hex(0x52229a));
  return art;
}

engine::ArtRef StreakArt() {
  // The points on the left, (-0.3, 0.1) and then (-0.14, 0), add a second, lower tongue beside the
  // main tip. The small pale shape painted last is the flame's core.
  static auto art =
      Make("Streak", {Outlined(Gradient(Polygon({{0, 0.5f}, {0.3f, 0.05f}, {0.36f, -0.2f}, {0.2f, -0.42f}, {0, -0.5f}, {-0.2f, -0.42f},
                                                 {-0.36f, -0.2f}, {-0.3f, 0.1f}, {-0.14f, 0.0f}},
                                                Color::Hex(0xffd54a)),
                                        Color::Hex(0xff5a2a)),
                               Color::Hex(0xb8321a), 0.05f),
                      Polygon({{0, 0.1f}, {0.14f, -0.16f}, {0, -0.36f}, {-0.14f, -0.16f}}, Color::Hex(0xfff3b0))});
  return art;
}

engine::ArtRef TopBarArt() {
  // Both ends of the gradient have the same colour and differ only in alpha, so the bar fades out
  // without changing hue.
  static auto art = Make("TopBar", {Gradient(Part(ShapeKind::Rect, {0, 0}, {1, 1}, Color{0.1f, 0.08f, 0.24f, 0.55f}),
                                             Color{0.1f, 0.08f, 0.24f, 0.0f})},
                         false);
  return art;
}

engine::ArtRef TabBarArt() {
  // The light edge covers 0.48 to 0.5 and the body ends at 0.48. They meet without overlapping, so
  // the translucent line is not tinted by the body. On a bar 200 high the line is 4 thick.
  static auto art = Make("TabBar", {Part(ShapeKind::Rect, {0, 0.49f}, {1, 0.02f}, Color::White().WithAlpha(0.25f)),
                                    Gradient(Part(ShapeKind::Rect, {0, -0.01f}, {1, 0.98f}, Color::Hex(0x2c2560)), Color::Hex(0x171335))},
                         false);
  return art;
}

engine::ArtRef TabHighlightArt() {
  static auto art = Make("TabHighlight", {Outlined(Gradient(Rounded({0, 0}, {1, 1}, 0.3f, Color::Hex(0x6a5cd8)), Color::Hex(0x3f3399)),
                                                   Color::White().WithAlpha(0.35f), 0.03f)},
                         false);
  return art;
}

engine::ArtRef ShopIconArt(bool on) {
  const Color body = on ? pal::kGold : Color::Hex(0xb8b0e0);
  const Color deep = on ? pal::kGoldDeep : Color::Hex(0x8a82b8);
  // A shopping cart: the handle, the basket with its slats, two wheels.
  std::vector<ShapePart> parts = {Rotated(Rounded({-0.4f, 0.26f}, {0.22f, 0.08f}, 0.5f, deep), -30),
                                  Outlined(Gradient(Polygon({{-0.34f, 0.22f}, {0.46f, 0.22f}, {0.34f, -0.16f}, {-0.24f, -0.16f}}, body), deep),
                                           Color::White(), 0.04f),
                                  Rounded({0.06f, 0.1f}, {0.62f, 0.05f}, 0.5f, Color::White().WithAlpha(0.7f)),
                                  Rounded({0.06f, -0.02f}, {0.5f, 0.05f}, 0.5f, Color::White().WithAlpha(0.7f)),
                                  Outlined(Circle({-0.16f, -0.32f}, 0.17f, deep), Color::White(), 0.04f),
                                  Outlined(Circle({0.26f, -0.32f}, 0.17f, deep), Color::White(), 0.04f)};
  static auto onArt = Make("ShopOn", parts);
  static auto offArt = Make("ShopOff", parts);
  return on ? onArt : offArt;
}

engine::ArtRef HomeIconArt(bool on) {
  const Color body = on ? Color::Hex(0xff9d5c) : Color::Hex(0xb8b0e0);
  const Color roof = on ? Color::Hex(0xe8455f) : Color::Hex(0x8a82b8);
  // The walls reach up to 0.09 and the roof, painted over them, starts at 0.04, which hides the
  // join. The eaves at 0.46 stand out past the walls at 0.32.
  std::vector<ShapePart> parts = {Outlined(Gradient(Rounded({0, -0.16f}, {0.64f, 0.5f}, 0.1f, body), roof), Color::White(), 0.04f),
                                  Outlined(Polygon({{-0.46f, 0.04f}, {0, 0.44f}, {0.46f, 0.04f}}, roof), Color::White(), 0.04f),
                                  Rounded({0, -0.26f}, {0.18f, 0.3f}, 0.3f, Color::White().WithAlpha(0.85f))};
  static auto onArt = Make("HomeOn", parts);
  static auto offArt = Make("HomeOff", parts);
  return on ? onArt : offArt;
}

engine::ArtRef ComingIconArt(bool on) {
  const Color body = on ? Color::Hex(0x6cc6ff) : Color::Hex(0xb8b0e0);
  const Color deep = on ? Color::Hex(0x2f86e0) : Color::Hex(0x8a82b8);
  // A padlock. The ring comes first, so the body covers its lower part and leaves only the arch in
  // view. The round hole and the slot overlap by 0.03 and form one keyhole.
  std::vector<ShapePart> parts = {Ring({0, 0.16f}, {0.42f, 0.48f}, 0.16f, deep),
                                  Outlined(Gradient(Rounded({0, -0.14f}, {0.66f, 0.5f}, 0.16f, body), deep), Color::White(), 0.04f),
                                  Circle({0, -0.1f}, 0.14f, Color::White()), Rounded({0, -0.22f}, {0.06f, 0.16f}, 0.5f, Color::White())};
  static auto onArt = Make("ComingOn", parts);
  static auto offArt = Make("ComingOff", parts);
  return on ? onArt : offArt;
}

engine::ArtRef GearArt() {
  // A blue disc with a white gear on it. Eight points at radii 0.34 and 0.27 give short, blunt
  // teeth, and the small circle in the disc's lower colour looks like the hole in the hub.
  std::vector<ShapePart> parts = {Circle({0, -0.04f}, 1, Color::Hex(0x2165b0)),
                                  Outlined(Gradient(Circle({0, 0.02f}, 0.96f, ui_kit::palette::kBlueTop), ui_kit::palette::kBlueBottom),
                                           Color::White(), 0.06f),
                                  Polygon(StarPoints(8, 0.34f, 0.27f, 0), Color::White()), Circle({0, 0}, 0.2f, ui_kit::palette::kBlueBottom)};
  static auto art = Make("Gear", parts);
  return art;
}

}  // namespace home_art
