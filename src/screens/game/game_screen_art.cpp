/*
 * Composes the game screen's pictures from shape parts in a unit square centred on zero, with y up
 * and parts listed from back to front. Disc, GearPoints and ArcPoints supply the shared shapes,
 * and Make passes the finished list on. Pictures with fixed colours are held in static locals,
 * created on the first call and returned again afterwards. BannerArt and BackgroundArt take their
 * colours from the caller, so they build anew on every call.
 */
#include "screens/game/game_screen_art.h"

#include <cmath>
#include <memory>

#include "engine/art_builders.h"
#include "framework/ui_kit.h"

namespace game_art {
namespace {

using engine::Color;
using engine::ShapeKind;
using engine::ShapePart;
using engine::Vec2;
using namespace engine::art;

constexpr float kPi = 3.14159265358979323846f;

engine::ArtRef Make(std::string name, std::vector<ShapePart> parts, bool shadow = true) {
  return MakeArt(std::move(name), std::move(parts), shadow);
}

// Returns the base of a round button: the lip showing 0.08 below the face, the outlined face, and
// a pale highlight. Callers append their icon, which then lies on top of all three.
std::vector<ShapePart> Disc(Color top, Color bottom, Color lip) {
  return {Part(ShapeKind::Ellipse, {0, -0.05f}, {1, 0.95f}, lip),
          Outlined(Gradient(Part(ShapeKind::Ellipse, {0, 0.03f}, {1, 0.95f}, top), bottom), Color::White(), 0.06f),
          Part(ShapeKind::Ellipse, {-0.14f, 0.26f}, {0.4f, 0.18f}, Color::White().WithAlpha(0.3f))};
}

// Each tooth takes four points, two on the outer radius and two on the inner, which gives flat
// tops and flat valleys joined by slopes. With 8 teeth that makes 32 points, 11.25 degrees apart.
std::vector<Vec2> GearPoints(int teeth, float outer, float inner) {
  std::vector<Vec2> pts;
  for (int i = 0; i < teeth * 4; ++i) {
    const float a = 2 * kPi * float(i) / float(teeth * 4);
    const float r = (i % 4 == 0 || i % 4 == 1) ? outer : inner;
    pts.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return pts;
}

// A thick arc from `from` to `to` degrees, as one polygon.
std::vector<Vec2> ArcPoints(float radius, float thickness, float from, float to) {
  std::vector<Vec2> pts;
  constexpr int kSteps = 24;
  // The loop includes kSteps so that the arc reaches `to` exactly: 25 points on the outer edge,
  // and 25 more on the inner one.
  for (int i = 0; i <= kSteps; ++i) {
    const float a = (from + (to - from) * float(i) / kSteps) * kPi / 180;
    pts.push_back({(radius + thickness / 2) * std::cos(a), (radius + thickness / 2) * std::sin(a)});
  }
  // The inner edge is walked backwards so that the outline continues from where the outer edge
  // ended; going forwards would make the polygon cross itself.
  for (int i = kSteps; i >= 0; --i) {
    const float a = (from + (to - from) * float(i) / kSteps) * kPi / 180;
    pts.push_back({(radius - thickness / 2) * std::cos(a), (radius - thickness / 2) * std::sin(a)});
  }
  return pts;
}

}  // namespace

engine::ArtRef SettingsButtonArt() {
  std::vector<ShapePart> parts = Disc(Color::Hex(0x6cc6ff), Color::Hex(0x2f86e0), Color::Hex(0x2165b0));
  // The gear is solid; the small disc of 0.2 across, in a blue close to the button's face, is
  // drawn over its middle to look like a hole. Both are shifted up by 0.02 and must move together.
  parts.push_back(Polygon(GearPoints(8, 0.3f, 0.24f), Color::White(), {0, 0.02f}));
  parts.push_back(Part(ShapeKind::Ellipse, {0, 0.02f}, {0.2f, 0.2f}, Color::Hex(0x3b95e8)));
  static auto art = Make("game/Settings", parts);
  return art;
}

engine::ArtRef ReplayButtonArt() {
  std::vector<ShapePart> parts = Disc(Color::Hex(0xffb35c), Color::Hex(0xf0692f), Color::Hex(0xbf4d1d));
  // The sweep from 120 to 400 degrees covers 280 and leaves a gap of 80. The band is 0.09 thick
  // around radius 0.22, so it reaches from 0.175 to 0.265.
  parts.push_back(Polygon(ArcPoints(0.22f, 0.09f, 120, 400), Color::White(), {0, 0.02f}));
  // The arrow head at the arc's open end.
  const float a = 120 * kPi / 180;
  // The point on the arc's middle line at its 120-degree start, about (-0.11, 0.21). The radius,
  // the angle and the 0.02 shift repeat those of the arc above; if one changes alone, the head
  // comes off the ring.
  const Vec2 tip{0.22f * std::cos(a), 0.22f * std::sin(a) + 0.02f};
  parts.push_back(Polygon({{tip.x - 0.13f, tip.y + 0.02f}, {tip.x + 0.07f, tip.y + 0.12f}, {tip.x + 0.05f, tip.y - 0.11f}},
                          Color::White()));
  static auto art = Make("game/Replay", parts);
  return art;
}

engine::ArtRef SlotArt() {
  static auto art = Make("game/Slot", {Outlined(Rounded({0, 0}, {1, 1}, 0.3f, Color{0.06f, 0.05f, 0.16f, 0.45f}),
                                                Color::White().WithAlpha(0.18f), 0.03f)},
                         false);
  return art;
}

engine::ArtRef CountBadgeArt() {
  static auto art = Make("game/Count", {Outlined(Gradient(Part(ShapeKind::Ellipse, {0, 0}, {1, 1}, Color::Hex(0xff6b7f)),
                                                          Color::Hex(0xe0334f)),
                                                 Color::White(), 0.09f)});
  return art;
}

engine::ArtRef AddBadgeArt() {
  // The plus sign is two white bars of the same size, one lying and one standing, crossed at the
  // centre of the disc.
  static auto art = Make("game/Add", {Outlined(Gradient(Part(ShapeKind::Ellipse, {0, 0}, {1, 1}, Color::Hex(0x7be36f)),
                                                        Color::Hex(0x2fb457)),
                                               Color::White(), 0.09f),
                                      Rounded({0, 0}, {0.52f, 0.14f}, 0.5f, Color::White()),
                                      Rounded({0, 0}, {0.14f, 0.52f}, 0.5f, Color::White())});
  return art;
}

engine::ArtRef AdBadgeArt() {
  // The triangle's point is at x = 0.22, so it faces right like a play sign.
  static auto art = Make("game/AdTag", {Outlined(Rounded({0, 0}, {1, 1}, 0.3f, Color::Hex(0xffd54a)), Color::Hex(0xc9781a), 0.08f),
                                        Polygon({{-0.12f, 0.22f}, {0.22f, 0}, {-0.12f, -0.22f}}, Color::Hex(0x7a3b12))});
  return art;
}

engine::ArtRef HandArt() {
  const Color skin = Color::Hex(0xffe0c2), edge = Color::Hex(0x8a5a3a);
  // The palm comes first so that the fingers and the thumb overlap it. The blue cuff comes last:
  // its top edge at -0.34 covers the palm's bottom edge at -0.37, which hides the join.
  static auto art = Make("game/Hand", {
      Outlined(Rounded({-0.02f, -0.12f}, {0.56f, 0.5f}, 0.35f, skin), edge, 0.03f),   // palm
      Outlined(Rounded({-0.08f, 0.24f}, {0.16f, 0.5f}, 0.5f, skin), edge, 0.03f),     // pointing finger
      Outlined(Rounded({0.1f, 0.0f}, {0.14f, 0.3f}, 0.5f, skin), edge, 0.03f),
      Outlined(Rounded({0.22f, -0.04f}, {0.13f, 0.26f}, 0.5f, skin), edge, 0.03f),
      Outlined(Rotated(Rounded({-0.3f, -0.1f}, {0.14f, 0.3f}, 0.5f, skin), 35), edge, 0.03f),  // thumb
      Outlined(Rounded({0.0f, -0.42f}, {0.46f, 0.16f}, 0.4f, Color::Hex(0x6cc6ff)), Color::Hex(0x2165b0), 0.03f)});
  return art;
}

engine::ArtRef LessonPanelArt() {
  static auto art = Make("game/Lesson", {Outlined(Rounded({0, 0}, {1, 1}, 0.22f, ui_kit::palette::kCard),
                                                  ui_kit::palette::kCardEdge, 0.02f)});
  return art;
}

engine::ArtRef StageTrackArt() {
  static auto art = Make("game/StageTrack", {Outlined(Rounded({0, 0}, {1, 1}, 0.5f, Color{0.05f, 0.04f, 0.12f, 0.6f}),
                                                      Color::White().WithAlpha(0.3f), 0.1f)},
                         false);
  return art;
}

engine::ArtRef StageFillArt() {
  static auto art = Make("game/StageFill", {Gradient(Rounded({0, 0}, {1, 1}, 0.5f, Color::Hex(0x9dff8a)), Color::Hex(0x2fb457))},
                         false);
  return art;
}

engine::ArtRef StageNodeArt(bool reached) {
  // Both states are created on the first call, whichever is asked for, so later calls only choose
  // between them.
  static auto on = Make("game/StageOn", {Outlined(Gradient(Part(ShapeKind::Ellipse, {0, 0}, {1, 1}, Color::Hex(0x9dff8a)),
                                                           Color::Hex(0x2fb457)),
                                                  Color::White(), 0.1f)});
  static auto off = Make("game/StageOff", {Outlined(Part(ShapeKind::Ellipse, {0, 0}, {1, 1}, Color::Hex(0x3a3f66)),
                                                    Color::White().WithAlpha(0.5f), 0.1f)});
  return reached ? on : off;
}

// Not held in a static local as the fixed pictures are: that would keep the first caller's colours
// for every later banner.
engine::ArtRef BannerArt(Color top, Color bottom) {
  return Make("game/Banner", {Outlined(Gradient(Rounded({0, 0}, {1, 1}, 0.4f, top), bottom), Color::White(), 0.04f),
                              Rounded({0, 0.28f}, {0.9f, 0.14f}, 0.5f, Color::White().WithAlpha(0.25f))});
}

engine::ArtRef BackgroundArt(Color top, Color bottom) {
  return Make("game/Background", {Gradient(Part(ShapeKind::Rect, {0, 0}, {1, 1}, top), bottom),
                                  Part(ShapeKind::Ellipse, {-0.45f, 0.4f}, {1.0f, 0.6f}, Color::White().WithAlpha(0.035f)),
                                  Part(ShapeKind::Ellipse, {0.5f, -0.35f}, {0.9f, 0.5f}, Color::White().WithAlpha(0.03f))},
              false);
}

}  // namespace game_art
