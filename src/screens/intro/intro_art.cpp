/*
 * Builds the three pictures the introductions draw for themselves, each as a list of simple
 * shapes. A picture is put together on the first call and kept in a function-local static, so
 * later calls hand out the same one. Shapes are drawn in the order they are pushed, back to front,
 * so moving a push_back changes what covers what. Coordinates are fractions of the picture,
 * measured from its middle.
 */
#include "screens/intro/intro_art.h"

#include <memory>
#include <vector>

#include "engine/art_builders.h"
#include "framework/ui_kit.h"

namespace intro_art {
namespace {

using engine::Color;
using engine::ShapeKind;
using engine::ShapePart;
using engine::Vec2;
using namespace engine::art;

std::shared_ptr<engine::SpriteArt> NewArt(const char* name, bool shadow) {
  auto a = std::make_shared<engine::SpriteArt>();
  a->name = name;
  a->shadow = shadow;
  return a;
}

// The same part a little larger in the outline colour: drawn under every fill, the parts of
// the hand share one clean outer line and no seams show between them.
ShapePart Grown(ShapePart p, float by, Color ink) {
  // `by` is added on both sides while the centre stays put: the finger, 0.2 wide, grown by 0.032
  // becomes 0.264 wide. The part comes in by value, so the caller's own copy keeps its size and
  // gradient for the fill pass.
  p.size = {p.size.x + by * 2, p.size.y + by * 2};
  p.fill = ink;
  p.gradient = false;
  p.outlineWidth = 0;
  return p;
}

}  // namespace

engine::ArtRef StageArt() {
  static engine::ArtRef art = [] {
    auto a = NewArt("intro/stage", false);
    namespace pal = ui_kit::palette;
    a->parts.push_back(Rounded({0, 0}, {1, 1}, 0.09f, Color::Hex(0xe2c396)));
    // The sky is slightly smaller than the card-coloured shape beneath, and the difference shows
    // as a rim. On the 780 by 640 stage it is about 6 units on every side: 780 * 0.0075 and 640 *
    // 0.009.
    a->parts.push_back(Gradient(Rounded({0, 0}, {0.985f, 0.982f}, 0.085f, Color()), pal::kSkyTop, pal::kSkyBottom));
    // Soft light in the sky, and the card's lip casting a shadow into the window.
    a->parts.push_back(Part(ShapeKind::Ellipse, {-0.2f, 0.24f}, {0.55f, 0.4f}, Color::White().WithAlpha(0.05f)));
    a->parts.push_back(Part(ShapeKind::Ellipse, {0.25f, -0.24f}, {0.45f, 0.4f}, Color::White().WithAlpha(0.035f)));
    a->parts.push_back(
        Gradient(Rounded({0, 0.455f}, {0.97f, 0.06f}, 0.5f, Color()), Color(0, 0, 0, 0.3f), Color(0, 0, 0, 0)));
    return a;
  }();
  return art;
}

engine::ArtRef HandArt() {
  static engine::ArtRef art = [] {
    auto a = NewArt("intro/hand", true);
    a->shadowOffset = {0.04f, -0.05f};
    a->shadowColor = Color(0, 0, 0, 0.4f);
    const Color ink = Color::Hex(0x3b2a4d), skin = Color::White(), shade = Color::Hex(0xd9e0f0);
    const Color crease = Color::Hex(0xaab4cc);
    // The finger's top edge is 0.16 + 0.62 / 2 = 0.47, which is kFingertip.y. Change this height
    // or centre together with kFingertip, or the hand will tap beside its target.
    ShapePart finger = Gradient(Rounded({kFingertip.x, 0.16f}, {0.2f, 0.62f}, 0.5f, Color()), skin, shade);
    ShapePart palm = Gradient(Rounded({0.03f, -0.15f}, {0.56f, 0.46f}, 0.38f, Color()), skin, shade);
    ShapePart thumb = Rotated(Gradient(Rounded({-0.25f, -0.14f}, {0.16f, 0.36f}, 0.5f, Color()), skin, shade), 38);
    std::vector<ShapePart> knuckles;
    const Vec2 at[3] = {{0.04f, 0.03f}, {0.165f, 0.0f}, {0.27f, -0.05f}};
    for (Vec2 c : at)
      knuckles.push_back(Outlined(Gradient(Rounded(c, {0.15f, 0.24f}, 0.5f, Color()), skin, shade), crease, 0.1f));
    ShapePart cuff = Gradient(Rounded({0.04f, -0.43f}, {0.5f, 0.13f}, 0.35f, Color()), ui_kit::palette::kBlueTop,
                              ui_kit::palette::kBlueBottom);

    const float line = 0.032f;
    // Every grown copy goes in before the first fill. Pushed just before its own fill instead, a
    // copy would paint ink over neighbours that are already drawn.
    for (const ShapePart& p : {finger, palm, thumb, cuff}) a->parts.push_back(Grown(p, line, ink));
    for (const ShapePart& k : knuckles) a->parts.push_back(Grown(k, line, ink));
    // From here the order decides the overlaps: knuckles over the palm, the finger over the
    // knuckles, and the cuff over the palm's lower edge.
    a->parts.push_back(palm);
    a->parts.push_back(thumb);
    for (const ShapePart& k : knuckles) a->parts.push_back(k);
    a->parts.push_back(finger);
    a->parts.push_back(cuff);
    // A nail and a glint make the fingertip read at a glance.
    a->parts.push_back(Rounded({kFingertip.x, 0.37f}, {0.11f, 0.12f}, 0.5f, Color::Hex(0xf3d9e4)));
    a->parts.push_back(Rounded({kFingertip.x - 0.05f, 0.13f}, {0.035f, 0.3f}, 0.5f, Color::White().WithAlpha(0.9f)));
    return a;
  }();
  return art;
}

engine::ArtRef TapRingArt() {
  static engine::ArtRef art = [] {
    auto a = NewArt("intro/tap-ring", false);
    a->parts.push_back(Ring({0, 0}, {1, 1}, 0.14f, Color::White().WithAlpha(0.9f)));
    a->parts.push_back(Ring({0, 0}, {0.8f, 0.8f}, 0.06f, Color::Hex(0xfff2a8).WithAlpha(0.6f)));
    return a;
  }();
  return art;
}

}  // namespace intro_art
