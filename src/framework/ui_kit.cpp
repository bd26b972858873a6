/*
 * Pictures are lists of simple shapes laid out in a unit square centred on the origin, with later
 * parts covering earlier ones, and Make packs such a list into a new art object. Pictures with no
 * parameters are kept in function-local statics, so they are built on first use and then shared by
 * everyone who asks. Those that take colours are built anew on every call, so a caller wanting to
 * share one must keep the reference. The Add functions at the end hang nodes under a parent, set
 * their fields and return them for further setup; AddButton builds on AddImage and AddLabel.
 */
#include "framework/ui_kit.h"

#include <cmath>
#include <memory>

#include "engine/art_builders.h"
#include "framework/gm_button.h"

namespace ui_kit {
namespace {

using engine::Color;
using engine::ShapeKind;
using engine::ShapePart;
using engine::SpriteArt;
using engine::Vec2;

using namespace engine::art;

constexpr float kPi = 3.14159265358979323846f;

// Uses the same 0.5 corner as the pill, so highlights get fully rounded ends.
ShapePart Gloss(Vec2 center, Vec2 size, float alpha) {
  return Rounded(center, size, 0.5f, Color::White().WithAlpha(alpha));
}

// The offset, softness and alpha are stored even when `shadow` is false. Each call allocates a new
// object; sharing is left to the callers' statics.
engine::ArtRef Make(std::string name, std::vector<ShapePart> parts, bool shadow = false, Vec2 offset = {0.f, -0.03f},
                    float softness = 0.05f, float shadowAlpha = 0.35f) {
  auto art = std::make_shared<SpriteArt>();
  art->name = std::move(name);
  art->parts = std::move(parts);
  art->shadow = shadow;
  art->shadowOffset = offset;
  art->shadowSoftness = softness;
  art->shadowColor = {0, 0, 0, shadowAlpha};
  return art;
}

// A round badge that item icons sit on.
std::vector<ShapePart> Badge(Color top, Color bottom) {
  // The disc comes first and its highlight second, so the booster pictures can append their symbol
  // to the returned list and have it land on top.
  return {Outlined(Gradient(Part(ShapeKind::Ellipse, {0, 0}, {1, 1}, top), bottom), Color::White(), 0.06f),
          Part(ShapeKind::Ellipse, {-0.16f, 0.22f}, {0.34f, 0.2f}, Color::White().WithAlpha(0.3f))};
}

// The classic heart curve sampled at 48 steps. The loop stops before a full turn, so the starting
// notch is not repeated as a closing point.
std::vector<Vec2> HeartPoints() {
  std::vector<Vec2> pts;
  for (int i = 0; i < 48; ++i) {
    float t = 2 * kPi * float(i) / 48;
    // The sine is negative for half of the turn, which std::pow accepts only because the exponent
    // is a whole number; a fractional one would give NaN.
    float x = 16 * std::pow(std::sin(t), 3.f);
    float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
    // The curve spans 16 units to either side and about -17 to 11.9 in height. Adding 2.5 centres
    // it to roughly -14.5..14.4, and dividing by 34 leaves it within 0.47 sideways and 0.43 up and
    // down.
    pts.push_back({x / 34.f, (y + 2.5f) / 34.f});
  }
  return pts;
}

// Ten corners 36 degrees apart, starting straight up, with even ones on the 0.5 radius and odd
// ones on `inner`. A smaller `inner` makes sharper arms.
std::vector<Vec2> StarPoints(float inner) {
  std::vector<Vec2> pts;
  for (int i = 0; i < 10; ++i) {
    float a = kPi / 2 + float(i) * kPi / 5;
    float r = i % 2 == 0 ? 0.5f : inner;
    // The top tip reaches 0.5 but the two feet only about -0.40, so lowering everything by 0.03
    // evens the margins to 0.47 and -0.43.
    pts.push_back({r * std::cos(a), r * std::sin(a) - 0.03f});
  }
  return pts;
}

// A thick arc from `from` to `to` degrees, ending in an arrow head: the undo sign.
std::vector<Vec2> UndoArrowPoints() {
  // Angles grow counterclockwise and 420 is 60 degrees after a full turn, so the band covers 270
  // degrees and leaves a gap from 60 to 150 for the head.
  const float outer = 0.27f, inner = 0.16f, from = 150, to = 420;
  std::vector<Vec2> pts;
  auto at = [](float r, float deg) { return Vec2{r * std::cos(deg * kPi / 180), r * std::sin(deg * kPi / 180)}; };
  // The outline must be walked in one direction: back along the outer edge, around the head, then
  // forward along the inner edge. Swapping either loop's direction would make the polygon cross
  // itself. Both ends are whole multiples of the 15 degree step, so each edge gets 19 points
  // including its ends.
  for (float d = to; d >= from; d -= 15) pts.push_back(at(outer, d));
  // The head at the arc's start, pointing along the turn.
  Vec2 tip = at((outer + inner) / 2, from - 40);
  // The head's base sticks out 0.08 past both edges of the band, from radius 0.35 to 0.08, while
  // the tip sits mid-band at 110 degrees, inside the gap.
  pts.push_back(at(outer + 0.08f, from));
  pts.push_back(tip);
  pts.push_back(at(inner - 0.08f, from));
  for (float d = from; d <= to; d += 15) pts.push_back(at(inner, d));
  return pts;
}

}  // namespace

engine::ArtRef BackdropArt() {
  static auto art = Make("ui/Backdrop", {Part(ShapeKind::Rect, {0, 0}, {1, 1}, Color{0.05f, 0.04f, 0.12f, 0.62f})});
  return art;
}

engine::ArtRef SkyArt() {
  static auto art = Make("ui/Sky", {Gradient(Part(ShapeKind::Rect, {0, 0}, {1, 1}, palette::kSkyTop), palette::kSkyBottom),
                                    Part(ShapeKind::Ellipse, {-0.35f, 0.32f}, {0.9f, 0.5f}, Color::White().WithAlpha(0.05f)),
                                    Part(ShapeKind::Ellipse, {0.4f, -0.2f}, {0.8f, 0.45f}, Color::White().WithAlpha(0.04f))});
  return art;
}

engine::ArtRef CardArt() {
  // The cream face is slightly smaller than the edge shape behind it, which shows as a rim. Its
  // lift of 0.006 makes that rim thicker below (about 0.0185) than above (0.0065).
  static auto art = Make("ui/Card",
                         {Rounded({0, 0}, {1, 1}, 0.08f, palette::kCardEdge),
                          Gradient(Rounded({0, 0.006f}, {0.965f, 0.975f}, 0.075f, palette::kCard), Color::Hex(0xfbecd8))},
                         true, {0, -0.022f}, 0.045f, 0.45f);
  return art;
}

engine::ArtRef InsetArt() {
  static auto art = Make("ui/Inset", {Outlined(Gradient(Rounded({0, 0}, {1, 1}, 0.16f, Color::Hex(0xf9ead4)), palette::kCardInset),
                                               Color::Hex(0xebcfa8), 0.025f)});
  return art;
}

engine::ArtRef RibbonArt() {
  Color tail = Color::Hex(0xd9435f);
  ShapePart left = Part(ShapeKind::Polygon, {0, 0}, {1, 1}, tail);
  left.points = {{-0.5f, 0.05f}, {-0.36f, 0.05f}, {-0.36f, -0.42f}, {-0.5f, -0.42f}, {-0.45f, -0.18f}};
  // Copied after the points are set, so that negating x gives an exact mirror image of the left
  // tail.
  ShapePart right = left;
  for (Vec2& p : right.points) p.x = -p.x;
  // The tails come first so the band hides their inner ends: they reach in to x = 0.36 while the
  // band extends to 0.42. What stays visible is 0.08 at each side and 0.04 below.
  static auto art = Make("ui/Ribbon",
                         {left, right,
                          Outlined(Gradient(Rounded({0, 0.06f}, {0.84f, 0.88f}, 0.3f, palette::kRibbonTop), palette::kRibbonBottom),
                                   Color::Hex(0xc73a5a), 0.035f),
                          Gloss({0, 0.3f}, {0.74f, 0.22f}, 0.25f)},
                         true, {0, -0.06f}, 0.06f, 0.3f);
  return art;
}

// The lip and the face are equally tall but 0.085 apart, so a strip of lip shows under the face
// and gives the button its depth. The name is the same for all colours and does not tell two
// buttons apart.
engine::ArtRef ButtonArt(Color top, Color bottom, Color lip) {
  return Make("ui/Button", {Rounded({0, -0.05f}, {1, 0.92f}, 0.3f, lip),
                            Outlined(Gradient(Rounded({0, 0.035f}, {1, 0.92f}, 0.3f, top), bottom), lip.WithAlpha(0.7f), 0.02f),
                            Gloss({0, 0.26f}, {0.86f, 0.26f}, 0.3f)},
              true, {0, -0.06f}, 0.06f, 0.3f);
}

engine::ArtRef GreenButtonArt() {
  static auto art = ButtonArt(palette::kGreenTop, palette::kGreenBottom, palette::kGreenLip);
  return art;
}

engine::ArtRef BlueButtonArt() {
  static auto art = ButtonArt(palette::kBlueTop, palette::kBlueBottom, palette::kBlueLip);
  return art;
}

engine::ArtRef CloseButtonArt() {
  ShapePart a = Rounded({0, 0.03f}, {0.5f, 0.13f}, 0.5f, Color::White());
  a.rotation = 45;
  // The second stroke copies the first and turns the other way, so a change to the first bar's
  // size or colour reaches both.
  ShapePart b = a;
  b.rotation = -45;
  static auto art = Make("ui/Close",
                         {Part(ShapeKind::Ellipse, {0, -0.05f}, {1, 0.95f}, Color::Hex(0xb8324a)),
                          Outlined(Gradient(Part(ShapeKind::Ellipse, {0, 0.03f}, {1, 0.95f}, Color::Hex(0xff8597)), Color::Hex(0xe8455f)),
                                   Color::White(), 0.07f),
                          a, b},
                         true, {0, -0.05f}, 0.06f, 0.3f);
  return art;
}

engine::ArtRef PillArt(Color fill, Color edge) {
  return Make("ui/Pill", {Outlined(Rounded({0, 0}, {1, 1}, 0.5f, fill), edge, 0.07f)});
}

engine::ArtRef ToastArt() {
  static auto art = Make("ui/Toast", {Outlined(Rounded({0, 0}, {1, 1}, 0.5f, Color{0.14f, 0.11f, 0.22f, 0.9f}),
                                               Color::White().WithAlpha(0.16f), 0.025f)},
                         true, {0, -0.05f}, 0.08f, 0.35f);
  return art;
}

engine::ArtRef SwitchArt(bool on) {
  auto make = [](bool lit) {
    const Color track = lit ? Color::Hex(0x4cc95a) : Color::Hex(0xb9b2c4);
    const Color edge = lit ? Color::Hex(0x2f9a40) : Color::Hex(0x8f879c);
    // The knob is 0.44 wide and centred 0.25 from the middle, so it spans 0.03 to 0.47 and stays
    // inside the track on either side.
    return Make(lit ? "ui/SwitchOn" : "ui/SwitchOff",
                {Outlined(Rounded({0, 0}, {1, 0.9f}, 0.5f, track), edge, 0.05f),
                 Outlined(Part(ShapeKind::Ellipse, {lit ? 0.25f : -0.25f, 0}, {0.44f, 0.78f}, Color::White()),
                          Color{0, 0, 0, 0.12f}, 0.04f)},
                true, {0, -0.04f}, 0.04f, 0.25f);
  };
  // The first call builds both states, whichever was asked for; later calls only choose between
  // them.
  static auto onArt = make(true), offArt = make(false);
  return on ? onArt : offArt;
}

engine::ArtRef StarArt(Color fill) {
  ShapePart star = Outlined(Gradient(Part(ShapeKind::Polygon, {0, 0}, {1, 1}, fill), palette::kGoldDeep),
                            Color::Hex(0xc9781a), 0.05f);
  star.points = StarPoints(0.22f);
  // StarOffArt recolours these parts by index, the star at 0 and the shine at 1, so keep this
  // order or change both functions.
  return Make("ui/Star", {star, Part(ShapeKind::Ellipse, {-0.08f, 0.1f}, {0.14f, 0.09f}, Color::White().WithAlpha(0.55f))},
              true, {0, -0.04f}, 0.05f, 0.3f);
}

engine::ArtRef StarOffArt() {
  static const engine::ArtRef art = [] {
    // Dereferencing copies the whole picture, parts included, so the edits below touch only this
    // copy. They are needed because the colour passed in sets just the main fill, while StarArt
    // fixes the gold second fill and the outline.
    auto a = std::make_shared<engine::SpriteArt>(*StarArt(Color::Hex(0xd8d2e2)));
    a->parts[0].fill2 = Color::Hex(0xa79fb8);
    a->parts[0].outline = Color::Hex(0x8a819c);
    a->parts[1].fill = Color::White().WithAlpha(0.35f);
    return engine::ArtRef(a);
  }();
  return art;
}

engine::ArtRef CoinArt() {
  ShapePart ring = Part(ShapeKind::Ring, {0, 0}, {0.62f, 0.62f}, Color::Hex(0xf0a020));
  ring.thickness = 0.1f;
  ShapePart shine = Part(ShapeKind::Ellipse, {-0.16f, 0.2f}, {0.24f, 0.13f}, Color::White().WithAlpha(0.65f));
  shine.rotation = 35;
  ShapePart mark = Rounded({0, 0}, {0.12f, 0.34f}, 0.5f, Color::Hex(0xf0a020));
  static auto art = Make("ui/Coin",
                         {Part(ShapeKind::Ellipse, {0, -0.03f}, {1, 0.97f}, Color::Hex(0xd9861a)),
                          Gradient(Part(ShapeKind::Ellipse, {0, 0.02f}, {0.94f, 0.92f}, palette::kGold), Color::Hex(0xffb42e)),
                          ring, mark, shine},
                         true, {0, -0.05f}, 0.05f, 0.3f);
  return art;
}

engine::ArtRef HeartArt() {
  ShapePart heart = Outlined(Gradient(Part(ShapeKind::Polygon, {0, 0}, {1, 1}, Color::Hex(0xff6f8e)), Color::Hex(0xe0335a)),
                             Color::Hex(0xb02346), 0.05f);
  // The points must be in place before Make is called, because the part is copied into its list.
  heart.points = HeartPoints();
  ShapePart shine = Part(ShapeKind::Ellipse, {-0.17f, 0.14f}, {0.18f, 0.12f}, Color::White().WithAlpha(0.6f));
  shine.rotation = 40;
  static auto art = Make("ui/Heart", {heart, shine}, true, {0, -0.05f}, 0.05f, 0.3f);
  return art;
}

engine::ArtRef BackBoosterArt() {
  std::vector<ShapePart> parts = Badge(Color::Hex(0x6cc6ff), Color::Hex(0x2f7fe0));
  ShapePart arrow = Part(ShapeKind::Polygon, {0, -0.02f}, {1, 1}, Color::White());
  arrow.points = UndoArrowPoints();
  parts.push_back(arrow);
  static auto art = Make("ui/BoosterBack", parts, true, {0, -0.05f}, 0.05f, 0.3f);
  return art;
}

engine::ArtRef KeyBoosterArt() {
  std::vector<ShapePart> parts = Badge(Color::Hex(0xb58cff), Color::Hex(0x6f44d8));
  Color gold = palette::kGold;
  ShapePart bow = Part(ShapeKind::Ring, {-0.16f, 0}, {0.28f, 0.28f}, gold);
  bow.thickness = 0.3f;
  parts.push_back(bow);
  // The shaft starts at x = -0.09, inside the ring that ends at -0.02, so the two join without a
  // gap. The teeth likewise start within the shaft.
  parts.push_back(Rounded({0.09f, 0}, {0.36f, 0.08f}, 0.3f, gold));
  parts.push_back(Rounded({0.22f, -0.07f}, {0.06f, 0.12f}, 0.2f, gold));
  parts.push_back(Rounded({0.12f, -0.06f}, {0.05f, 0.09f}, 0.2f, gold));
  static auto art = Make("ui/BoosterKey", parts, true, {0, -0.05f}, 0.05f, 0.3f);
  return art;
}

engine::ArtRef PeekBoosterArt() {
  // An open eye: the booster that lets the player peek at hidden blocks.
  std::vector<ShapePart> parts = Badge(Color::Hex(0x5fe0c8), Color::Hex(0x1f9a9a));
  std::vector<Vec2> lid;
  for (int i = 0; i <= 16; ++i) {
    const float t = float(i) / 16 * kPi;
    lid.push_back({0.34f * std::cos(t), 0.2f * std::sin(t)});
  }
  // The lower lid skips both ends, since the upper one already holds the eye's corners. Together
  // they give 32 distinct points on an ellipse 0.68 by 0.4.
  for (int i = 1; i < 16; ++i) {
    const float t = kPi + float(i) / 16 * kPi;
    lid.push_back({0.34f * std::cos(t), 0.2f * std::sin(t)});
  }
  ShapePart eye = Outlined(Part(ShapeKind::Polygon, {0, 0}, {1, 1}, Color::White()), Color::Hex(0x12606a), 0.03f);
  eye.points = std::move(lid);
  parts.push_back(eye);
  parts.push_back(Gradient(Part(ShapeKind::Ellipse, {0, 0}, {0.26f, 0.26f}, Color::Hex(0x6f44d8)), Color::Hex(0x3b1f8a)));
  parts.push_back(Part(ShapeKind::Ellipse, {0, 0}, {0.11f, 0.11f}, Color::Hex(0x140a2e)));
  parts.push_back(Part(ShapeKind::Ellipse, {-0.05f, 0.05f}, {0.07f, 0.07f}, Color::White().WithAlpha(0.9f)));
  static auto art = Make("ui/BoosterPeek", parts, true, {0, -0.05f}, 0.05f, 0.3f);
  return art;
}

engine::ArtRef ItemIconArt(int itemType) {
  switch (itemType) {
    case 0: return BackBoosterArt();
    case 1: return KeyBoosterArt();
    case 2: return PeekBoosterArt();
    case 3: return CoinArt();
    case 4: return HeartArt();
    // An unknown id gets the coin rather than an empty reference, so a caller cannot tell from the
    // result that an id has no picture.
    default: return CoinArt();
  }
}

engine::Image* AddImage(engine::Node* parent, const std::string& name, engine::ArtRef art, Vec2 size, engine::Vec3 position,
                        bool raycastTarget) {
  auto* img = parent->AddChild<engine::Image>(name);
  img->art = std::move(art);
  img->size = size;
  img->raycastTarget = raycastTarget;
  img->SetLocalPosition(position);
  return img;
}

engine::TextLabel* AddLabel(engine::Node* parent, const std::string& name, const std::string& text, const LabelStyle& style,
                            engine::Vec3 position) {
  auto* label = parent->AddChild<engine::TextLabel>(name);
  label->text = text;
  // The style is copied field by field, so a field added to LabelStyle has no effect until it is
  // copied here too.
  label->fontSize = style.fontSize;
  label->color = style.color;
  label->bold = style.bold;
  label->outlineWidth = style.outlineWidth;
  label->outlineColor = style.outlineColor;
  label->align = style.align;
  label->SetLocalPosition(position);
  return label;
}

GM_Button* AddButton(engine::Node* parent, const std::string& name, engine::ArtRef art, Vec2 size, engine::Vec3 position,
                     const std::string& text, float fontSize) {
  auto* button = parent->AddChild<GM_Button>(name);
  button->size = size;
  button->SetLocalPosition(position);
  // The picture is the tap target and is added before the label, at the button's own origin, so it
  // scales together with the button node.
  button->buttonImage = AddImage(button, "Image", std::move(art), size, {}, true);
  // Without text no label is made and `buttonText` is left untouched, so check it before use on
  // picture-only buttons.
  if (!text.empty()) {
    // The outline grows with the type: the default size of 60 gives 4.2 units.
    LabelStyle style{.fontSize = fontSize, .color = Color::White(), .bold = true, .outlineWidth = fontSize * 0.07f,
                     .outlineColor = Color{0, 0, 0, 0.35f}};
    // Raised by 4% of the height, close to the 0.035 by which ButtonArt lifts its face above the
    // lip.
    button->buttonText = AddLabel(button, "Label", text, style, {0, size.y * 0.04f, 0});
  }
  return button;
}

}  // namespace ui_kit
