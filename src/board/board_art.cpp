/*
 * Draws the board's pictures in code: an art is a list of shapes in a box of about -0.5 to 0.5,
 * painted in the order they were added and sized by the sprite that shows it. Private Make
 * functions build the arts; the public functions hand out shared ones, built on first use and
 * kept. Per-colour arts go through Cached, the others sit in function statics. The high-contrast
 * choice reaches blocks, trails and auras, while stacks, signals and curtains keep the normal
 * palette. Locks, leaves and hidden-block effects are also assembled here as nodes or as factories
 * for them.
 */
#include "board/board_art.h"

#include <array>
#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "board/level/game_defs.h"
#include "data/play_options.h"
#include "engine/art_builders.h"

namespace board_art {
namespace {

using engine::ArtRef;
using engine::Color;
using engine::ShapeKind;
using engine::ShapePart;
using engine::SpriteArt;
using engine::Vec2;

using namespace engine::art;

constexpr float kPi = 3.14159265358979323846f;

// Perceived brightness. The weights add up to 1, so white gives 1 and black 0; the thresholds
// below use it to decide whether a colour should be lightened or darkened to stay visible.
float Luminance(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// A regular star, or a polygon when inner == outer, with `points` corners, point up.
std::vector<Vec2> StarPoints(int points, float outer, float inner, float turn = 0) {
  // The first corner lies at 90 degrees, which is the top. Five points with different radii give
  // 10 corners 36 degrees apart, outer and inner in turn; three points with equal radii give a
  // plain triangle, 120 degrees apart. The exact float comparison works because callers pass the
  // same literal twice for a polygon.
  std::vector<Vec2> v;
  int n = inner == outer ? points : points * 2;
  for (int i = 0; i < n; ++i) {
    float r = (inner == outer || i % 2 == 0) ? outer : inner;
    float a = kPi / 2 + turn + 2 * kPi * float(i) / float(n);
    v.push_back({std::cos(a) * r, std::sin(a) * r});
  }
  return v;
}

// A thick arc from angle a0 to a1 (radians, counter-clockwise) as a polygon.
std::vector<Vec2> ArcBand(Vec2 c, float radius, float width, float a0, float a1, int steps = 18) {
  // Runs along the outer edge and returns along the inner one, so the points form a single closed
  // outline. With radius 0.15 and width 0.1 the edges lie at 0.2 and 0.1, and 18 steps give 19
  // points on each.
  std::vector<Vec2> v;
  float ro = radius + width / 2, ri = radius - width / 2;
  for (int i = 0; i <= steps; ++i) {
    float a = a0 + (a1 - a0) * float(i) / float(steps);
    v.push_back({c.x + std::cos(a) * ro, c.y + std::sin(a) * ro});
  }
  for (int i = steps; i >= 0; --i) {
    float a = a0 + (a1 - a0) * float(i) / float(steps);
    v.push_back({c.x + std::cos(a) * ri, c.y + std::sin(a) * ri});
  }
  return v;
}

// Arms 0.34 wide that reach the edge of the unit box. Colour 5 uses it upright and colour 8 turned
// by 45 degrees.
const std::vector<Vec2> kPlus = {{-0.5f, 0.17f}, {-0.17f, 0.17f}, {-0.17f, 0.5f},   {0.17f, 0.5f},
                                 {0.17f, 0.17f}, {0.5f, 0.17f},   {0.5f, -0.17f},   {0.17f, -0.17f},
                                 {0.17f, -0.5f}, {-0.17f, -0.5f}, {-0.17f, -0.17f}, {-0.5f, -0.17f}};

// The result is still writable, so a builder can add its parts; once handed out as an ArtRef it is
// shared and must stay as it is.
std::shared_ptr<SpriteArt> NewArt(const char* name, bool shadow = false) {
  auto a = std::make_shared<SpriteArt>();
  a->name = name;
  a->shadow = shadow;
  return a;
}

// Per-colour pictures are made on first use and kept; the slot kColorCount holds the picture
// of an unknown colour.
using ColourCache = std::array<ArtRef, kColorCount + 1>;
// Ids outside the range share the last slot, so -1 and 99 return the same grey picture. The mutex
// belongs to one instantiation, that is to one type of `make`, so each cache has to be filled
// through a single kind of builder. `make` runs while the lock is held and must not come back here
// with the same builder type, or it would wait for itself.
template <class Make>
ArtRef Cached(ColourCache& cache, int colorId, Make make) {
  static std::mutex mutex;
  std::lock_guard<std::mutex> lock(mutex);
  int slot = (colorId < 0 || colorId >= kColorCount) ? kColorCount : colorId;
  // The colour passed on is from the normal palette; a builder that needs another one has to look
  // it up by the slot.
  if (!cache[size_t(slot)]) cache[size_t(slot)] = make(BallColor(colorId), slot);
  return cache[size_t(slot)];
}

// Blocks have one cache per palette. With a shared one, a block drawn before the player switched
// would keep its old colours.
ColourCache gBalls, gBallsHighContrast, gTubeSignal, gBaseSignal, gBallSignal, gCurtain, gCurtainSignal, gCurtainFlying;

// ---- Blocks -------------------------------------------------------------------------------

// Each colour carries a faint mark of its own, so that colours which look alike to a player
// with a colour-vision difference still read apart at a glance.
ShapePart ColourMark(int slot, Color tint) {
  // Marks are drawn about a third of the block's width, so the block's colour still dominates the
  // picture.
  constexpr float s = 0.34f;
  const Vec2 at{0, -0.04f};
  switch (slot) {
    case 0:
      return Part(ShapeKind::Ellipse, at, {s * 0.8f, s * 0.8f}, tint);
    case 1:
      return Polygon(StarPoints(3, 0.5f, 0.5f), tint, {0, -0.06f}, {s, s});
    case 2:
      return Part(ShapeKind::Rect, at, {s * 0.72f, s * 0.72f}, tint);
    case 3:
      return Polygon(StarPoints(4, 0.5f, 0.5f), tint, at, {s, s * 1.1f});
    case 4:
      return Polygon(StarPoints(5, 0.55f, 0.24f), tint, at, {s * 1.1f, s * 1.1f});
    case 5:
      return Polygon(kPlus, tint, at, {s, s});
    case 6:
      return Polygon(StarPoints(6, 0.5f, 0.5f), tint, at, {s, s});
    case 7:
      return Ring(at, {s * 0.85f, s * 0.85f}, 0.32f, tint);
    case 8:
      return Rotated(Polygon(kPlus, tint, at, {s, s}), 45);
    case 9:
      // The negative height turns the triangle upside down: its tip at 0.5 lands at -0.02 - 0.17 =
      // -0.19. That sets it apart from the upright triangle of colour 1.
      return Polygon({{0, 0.5f}, {0.42f, -0.35f}, {-0.42f, -0.35f}}, tint, {0, -0.02f}, {s, -s});
    case 10:
      return Rounded(at, {s * 0.95f, s * 0.36f}, 0.5f, tint);
    case 11:
      return Polygon({{-0.5f, 0.25f}, {0, -0.25f}, {0.5f, 0.25f}, {0.5f, -0.05f}, {0, -0.55f}, {-0.5f, -0.05f}}, tint,
                     {0, 0}, {s, s});
    case 12:
      return Polygon({{0, 0.55f}, {0.38f, -0.05f}, {0.3f, -0.35f}, {0, -0.5f}, {-0.3f, -0.35f}, {-0.38f, -0.05f}}, tint,
                     at, {s * 0.9f, s});
    case 13:
      return Rounded(at, {s * 0.36f, s * 0.95f}, 0.5f, tint);
    default:
      // The unknown colour gets a fully transparent dot, so its picture shows no mark.
      return Part(ShapeKind::Ellipse, at, {0.2f, 0.2f}, tint.WithAlpha(0));
  }
}

// Paints from back to front: body, light from below, mark, then the two highlights. The body has
// to stay the first part, because BallArt replaces the outline of parts[0] for the high-contrast
// version.
ArtRef MakeBall(Color base, int slot) {
  auto art = NewArt("ball", true);
  art->shadowOffset = {0.02f, -0.05f};
  art->shadowColor = Color(0, 0, 0, 0.45f);
  // Dark blocks get a lighter rim and mark, the others darker ones; darkening a dark colour
  // further would make both disappear. In the normal palette only black falls below the limit, at
  // about 0.18.
  const bool dark = Luminance(base) < 0.25f;
  ShapePart body = Gradient(Part(ShapeKind::Ellipse, {0, 0}, {1, 1}, base), Lighter(base, dark ? 0.35f : 0.22f),
                            Darker(base, 0.62f));
  art->parts.push_back(Outlined(body, dark ? Lighter(base, 0.35f) : Darker(base, 0.45f), 0.05f));
  // Light bouncing back from below gives the block its roundness.
  art->parts.push_back(Part(ShapeKind::Ellipse, {0, -0.3f}, {0.58f, 0.2f}, Lighter(base, 0.45f).WithAlpha(0.35f)));
  // Semi-transparent, so the body's gradient shows through and the mark stays faint.
  Color mark = dark ? Lighter(base, 0.55f).WithAlpha(0.55f) : Darker(base, 0.55f).WithAlpha(0.38f);
  art->parts.push_back(ColourMark(slot, mark));
  art->parts.push_back(Rotated(Gradient(Part(ShapeKind::Ellipse, {-0.15f, 0.22f}, {0.46f, 0.28f}, Color::White()),
                                        Color(1, 1, 1, 0.7f), Color(1, 1, 1, 0.08f)),
                               22));
  art->parts.push_back(Part(ShapeKind::Ellipse, {-0.23f, 0.28f}, {0.11f, 0.08f}, Color(1, 1, 1, 0.95f)));
  return art;
}

// ---- Stacks -------------------------------------------------------------------------------

ArtRef MakeTube(Color edge, Color tint, float edgeAlpha) {
  // The tint's own alpha sets the depth of the well: a tint of 0.42 runs from 0.336 to 0.567 along
  // the gradient. The cap at 1 matters only for tints above about 0.74.
  auto a = NewArt("tube");
  // A dark well inside the glass makes the blocks stand out against any background.
  a->parts.push_back(Outlined(Gradient(Rounded({0, 0}, {1, 1}, 0.42f, Color()), tint.WithAlpha(tint.a * 0.8f),
                                       tint.WithAlpha(std::min(1.f, tint.a * 1.35f))),
                              edge.WithAlpha(edgeAlpha), 0.055f));
  // Two thin light strips of unequal width and strength, one near each side, read as reflections
  // on glass.
  a->parts.push_back(Rounded({-0.31f, 0.03f}, {0.075f, 0.86f}, 0.5f, Color(1, 1, 1, 0.2f)));
  a->parts.push_back(Rounded({0.33f, 0.0f}, {0.035f, 0.7f}, 0.5f, Color(1, 1, 1, 0.1f)));
  return a;
}

// The outline is derived from the bottom colour, so the rim is darker than the base for a coloured
// signal base as well as for the plain one.
ArtRef MakeBase(Color top, Color bottom) {
  auto a = NewArt("tube-base", true);
  a->shadowOffset = {0.0f, -0.06f};
  a->parts.push_back(
      Outlined(Gradient(Rounded({0, 0}, {1, 1}, 0.5f, Color()), top, bottom), Darker(bottom, 0.7f), 0.08f));
  a->parts.push_back(Rounded({0, 0.2f}, {0.8f, 0.18f}, 0.5f, Color(1, 1, 1, 0.22f)));
  return a;
}

ArtRef MakeCurtain(Color c, bool flying) {
  // Only the hanging curtain casts a shadow; the flying one has none.
  auto a = NewArt(flying ? "curtain-flying" : "curtain", !flying);
  Color cloth = Lighter(c, 0.05f), shade = Darker(c, 0.55f);
  // Two drapes, each with folds, meeting in the middle.
  for (int side = -1; side <= 1; side += 2) {
    // Each drape is 0.52 wide and centred 0.25 from the middle, so the left one ends at 0.01 and
    // the right one starts at -0.01. The small overlap keeps a gap from showing between them.
    float cx = float(side) * 0.25f;
    a->parts.push_back(Gradient(Rounded({cx, -0.03f}, {0.52f, 0.94f}, 0.18f, Color()), cloth, shade));
    for (int f = 0; f < 3; ++f) {
      // Folds lie at the drape's centre and 0.14 to either side, for the right drape at 0.11, 0.25
      // and 0.39. Each dark fold has a light strip 0.045 to its right, which makes it look raised.
      float fx = cx + (float(f) - 1) * 0.14f;
      a->parts.push_back(Gradient(Rounded({fx, -0.05f}, {0.05f, 0.86f}, 0.5f, Color()), Darker(c, 0.7f).WithAlpha(0.6f),
                                  Darker(c, 0.4f).WithAlpha(0.8f)));
      a->parts.push_back(Rounded({fx + 0.045f, -0.05f}, {0.025f, 0.82f}, 0.5f, Color(1, 1, 1, 0.16f)));
    }
  }
  // The rod and valance the drapes hang from.
  a->parts.push_back(
      Outlined(Gradient(Rounded({0, 0.45f}, {1.08f, 0.07f}, 0.5f, Color()), Color::Hex(0xffe08a), Color::Hex(0xb07a1e)),
               Color::Hex(0x6b4a12), 0.1f));
  // Added after the drapes so that it covers their upper ends; it takes the cloth's colour, while
  // the rod is gold for every curtain.
  a->parts.push_back(Gradient(Rounded({0, 0.39f}, {1.0f, 0.07f}, 0.3f, Color()), Lighter(c, 0.25f), Darker(c, 0.6f)));
  return a;
}

ArtRef MakeLock(bool top) {
  auto a = NewArt(top ? "lock-top" : "lock", true);
  Color metal = top ? Color::Hex(0xffcf40) : Color::Hex(0xc9d1e0);
  Color metalDark = top ? Color::Hex(0xb57a12) : Color::Hex(0x6f7a90);
  // All lengths and offsets are multiplied by this factor, so the smaller lock keeps the same
  // proportions. A new part has to use it too.
  float s = top ? 1.0f : 0.82f;
  // Shackle, then the body over its feet, then the keyhole.
  a->parts.push_back(Ring({0, 0.16f * s}, {0.46f * s, 0.56f * s}, 0.2f, metalDark));
  // A narrower, lighter ring over the dark one leaves a dark edge on the shackle.
  a->parts.push_back(Ring({0, 0.16f * s}, {0.4f * s, 0.5f * s}, 0.14f, Lighter(metal, 0.2f)));
  a->parts.push_back(Outlined(
      Gradient(Rounded({0, -0.13f * s}, {0.62f * s, 0.46f * s}, 0.22f, Color()), Lighter(metal, 0.25f), metalDark),
      Darker(metalDark, 0.6f), 0.07f));
  a->parts.push_back(Part(ShapeKind::Ellipse, {0, -0.08f * s}, {0.12f * s, 0.12f * s}, Color::Hex(0x2a1c08)));
  // The slot below the round hole widens downwards, from 0.07 to 0.12 before scaling.
  a->parts.push_back(Polygon({{-0.035f, 0}, {0.035f, 0}, {0.06f, -0.16f}, {-0.06f, -0.16f}}, Color::Hex(0x2a1c08),
                             {0, -0.09f * s}, {s, s}));
  a->parts.push_back(Rounded({-0.18f * s, -0.02f * s}, {0.06f * s, 0.22f * s}, 0.5f, Color(1, 1, 1, 0.35f)));
  return a;
}

// A rough maple leaf: five lobes with small teeth, pointing up, its stem below.
std::vector<Vec2> MapleOutline() {
  // Walks once around the leaf in polar form and turns each radius into a point. The loop stops
  // one step short of the full turn, so the first corner is not repeated at the end.
  std::vector<Vec2> v;
  const int n = 90;
  for (int i = 0; i < n; ++i) {
    float t = float(i) / float(n);
    float a = -kPi / 2 + 2 * kPi * t;  // start at the stem, go counter-clockwise
    // This term peaks every 72 degrees starting from the top, which gives five lobes, and is zero
    // at the bottom where the stem joins. The absolute value is needed because a negative base
    // with a fractional power gives no number; the power below 1 broadens the lobes.
    float lobe = std::pow(std::fabs(std::cos(2.5f * (a - kPi / 2))), 0.7f);
    // The radius runs from 0.2 between lobes to 0.48 at a tip, and the fast cosine adds teeth of
    // up to 0.025 either way.
    float r = 0.2f + 0.28f * lobe + 0.025f * std::cos(15 * a);
    // Zero at the stem and growing to both sides. At the stem the radius shrinks to 0.55 of its
    // value, 0.2 to 0.11; from roughly 77 degrees away the factor is 1 and the leaf keeps its full
    // width.
    float gap = std::fabs(std::sin((a + kPi / 2) / 2));  // pinch the bottom where the stem is
    r *= 0.55f + 0.45f * std::min(1.f, gap * 1.6f);
    v.push_back({std::cos(a) * r, std::sin(a) * r + 0.04f});
  }
  return v;
}

ArtRef MakeMapleLeaf() {
  auto a = NewArt("maple-leaf", true);
  a->shadowOffset = {0.03f, -0.05f};
  // The stem goes in first so that the leaf covers its upper end.
  a->parts.push_back(Rounded({0.0f, -0.36f}, {0.05f, 0.26f}, 0.5f, Color::Hex(0x7a3510)));
  a->parts.push_back(Outlined(Gradient(Polygon(MapleOutline(), Color()), Color::Hex(0xffa233), Color::Hex(0xd2361c)),
                              Color::Hex(0x8a2410), 0.03f));
  // Veins from the leaf's heart to each lobe.
  for (float deg : {90.f, 18.f, 162.f, -40.f, 220.f}) {
    float rad = deg * kPi / 180;
    // A vein is 0.3 long and its centre lies 0.16 out along its direction, so after the turn it
    // runs from just beside the heart, at 0.01, to 0.31. The position needs radians, the rotation
    // degrees.
    a->parts.push_back(Rotated(Rounded({std::cos(rad) * 0.16f, std::sin(rad) * 0.16f + 0.02f}, {0.3f, 0.022f}, 0.5f,
                                       Color::Hex(0x9c2c12).WithAlpha(0.7f)),
                               deg));
  }
  a->parts.push_back(Part(ShapeKind::Ellipse, {-0.1f, 0.14f}, {0.16f, 0.1f}, Color(1, 1, 1, 0.18f)));
  return a;
}

}  // namespace

// ---- Blocks -------------------------------------------------------------------------------

Color BallColor(int id) {
  // The normal palette, whatever the player chose. Code that must follow the high-contrast choice
  // has to ask BlockColor instead.
  static const std::array<Color, kColorCount> kPalette = {
      Color::Hex(0xe8383d),  // 0 red
      Color::Hex(0x2f6fe4),  // 1 blue
      Color::Hex(0x34c25c),  // 2 green
      Color::Hex(0xffd43b),  // 3 yellow
      Color::Hex(0x9b55e6),  // 4 purple
      Color::Hex(0xff8424),  // 5 orange
      Color::Hex(0x4fdcf0),  // 6 cyan
      Color::Hex(0xff70b8),  // 7 pink
      Color::Hex(0x8b5a2b),  // 8 brown
      Color::Hex(0xf4f4f6),  // 9 white
      Color::Hex(0x2b2f3a),  // 10 black
      Color::Hex(0xb6e02c),  // 11 lime
      Color::Hex(0x12806e),  // 12 dark green
      Color::Hex(0x98a2b8),  // 13 grey-blue
  };
  // Ids out of range, negative ones included, get a neutral grey instead of reading past the
  // table.
  if (id < 0 || id >= kColorCount) return Color::Hex(0x9a9a9a);
  return kPalette[size_t(id)];
}

// Reads the player's choice on each call but never repaints a sprite that already holds a picture;
// block_look::Restyle does that after a change.
ArtRef BallArt(int colorId) {
  if (!PlayOptions::HighContrast()) return Cached(gBalls, colorId, MakeBall);
  return Cached(gBallsHighContrast, colorId, [](Color, int slot) {
    // Casting the const away is allowed here because MakeBall has just created this art as a
    // writable object and nobody else holds it yet. The colour argument is ignored, as it comes
    // from the normal palette; the slot finds the high-contrast one, and the extra slot falls
    // through to grey. Dark blocks such as red, at about 0.19, get a white rim, while bright ones
    // such as yellow get a near-black one.
    auto art = std::const_pointer_cast<SpriteArt>(MakeBall(HighContrastColor(slot), slot));
    // A hard edge of its own keeps neighbouring blocks apart whatever their colours.
    art->parts[0].outline = Luminance(HighContrastColor(slot)) < 0.25f ? Color::White() : Color::Hex(0x101010);
    art->parts[0].outlineWidth = 0.07f;
    return ArtRef(art);
  });
}

// The single place where the palette choice is made for trails and auras, so both always match the
// block's picture.
Color BlockColor(int colorId) {
  return PlayOptions::HighContrast() ? HighContrastColor(colorId) : BallColor(colorId);
}

Color TrailColor(int colorId) {
  const Color c = BlockColor(colorId);
  // Normal trails are a quarter of the way to white and less than half opaque, so they stay soft
  // behind the block.
  if (!PlayOptions::HighContrast()) return engine::Lerp(c, Color::White(), 0.25f).WithAlpha(0.45f);
  // A pale wisp would blur the colours apart again; the darkest are lifted off the dark
  // background they fly over.
  return (Luminance(c) < 0.2f ? Lighter(c, 0.4f) : c).WithAlpha(0.85f);
}

Color AuraColor(int colorId) {
  // The aura must show around the block's own colour: a light version of it. In high
  // contrast it stays nearer the colour itself, so the glow says which colour was lifted.
  const Color c = BlockColor(colorId);
  // Both branches lighten dark colours more, since a small lift on a dark colour would hardly show
  // around the block. In the normal palette only black is below 0.35; in high contrast red, purple
  // and black are below 0.2.
  if (PlayOptions::HighContrast()) return Luminance(c) < 0.2f ? Lighter(c, 0.55f) : Lighter(c, 0.15f);
  return Luminance(c) < 0.35f ? Lighter(c, 0.6f) : Lighter(c, 0.45f);
}

ArtRef BallAuraArt() {
  // Five stacked discs shrink from 1.0 to 0.6 while their alpha rises from 0.12 to 0.32, so the
  // glow gathers towards the centre. They are drawn in white because the sprite's colour, set from
  // AuraColor, tints them.
  static const ArtRef soft = [] {
    auto a = NewArt("ball-aura");
    for (int i = 0; i < 5; ++i) {
      float s = 1.0f - 0.1f * float(i);
      a->parts.push_back(Part(ShapeKind::Ellipse, {0, 0}, {s, s}, Color(1, 1, 1, 0.12f + 0.05f * float(i))));
    }
    return ArtRef(a);
  }();
  // Fewer and denser discs, with alphas from 0.3 to 0.66, give a firmer glow than the soft
  // version. Both versions are kept, so a change of the choice only selects the other one.
  static const ArtRef strong = [] {
    auto a = NewArt("ball-aura-contrast");
    for (int i = 0; i < 4; ++i) {
      float s = 0.96f - 0.1f * float(i);
      a->parts.push_back(Part(ShapeKind::Ellipse, {0, 0}, {s, s}, Color(1, 1, 1, 0.3f + 0.12f * float(i))));
    }
    // The rim is not tinted away: black stays black whatever the aura colour.
    a->parts.push_back(Ring({0, 0}, {1, 1}, 0.05f, Color::Hex(0x101010).WithAlpha(0.9f)));
    return ArtRef(a);
  }();
  return PlayOptions::HighContrast() ? strong : soft;
}

ArtRef BallOutlineArt() {
  static ArtRef art = [] {
    auto a = NewArt("ball-outline");
    // A broad near-white ring with a thin warm one inside it; the middle stays empty, so the block
    // is visible through the outline.
    a->parts.push_back(Ring({0, 0}, {1, 1}, 0.11f, Color(1, 1, 1, 0.95f)));
    a->parts.push_back(Ring({0, 0}, {0.9f, 0.9f}, 0.04f, Color::Hex(0xfff2a8).WithAlpha(0.8f)));
    return a;
  }();
  return art;
}

ArtRef HiddenCoverArt() {
  static ArtRef art = [] {
    auto a = NewArt("hidden-cover", true);
    a->shadowOffset = {0.02f, -0.05f};
    // The fill is opaque and the same for each block, so neither the colour nor the mark below can
    // be guessed from the cover.
    a->parts.push_back(Outlined(
        Gradient(Part(ShapeKind::Ellipse, {0, 0}, {1, 1}, Color()), Color::Hex(0x585f86), Color::Hex(0x23263c)),
        Color::Hex(0x9aa3d6), 0.055f));
    a->parts.push_back(Rotated(Gradient(Part(ShapeKind::Ellipse, {-0.15f, 0.22f}, {0.44f, 0.26f}, Color()),
                                        Color(1, 1, 1, 0.35f), Color(1, 1, 1, 0.04f)),
                               22));
    // The question mark: a hook, its stem and the dot.
    Color glyph = Color::Hex(0xffe27a);
    // The hook sweeps 270 degrees, from -81 to 189, and so opens at the lower left. Its lower end
    // lies near the centre line at about -0.05, inside the stem, which spans -0.02 to -0.18; the
    // two therefore join without a gap. The dot begins at -0.24, leaving a clear space below the
    // stem.
    a->parts.push_back(Polygon(ArcBand({0, 0.1f}, 0.15f, 0.1f, -kPi * 0.45f, kPi * 1.05f), glyph));
    a->parts.push_back(Rounded({0.0f, -0.1f}, {0.1f, 0.16f}, 0.3f, glyph));
    a->parts.push_back(Part(ShapeKind::Ellipse, {0, -0.3f}, {0.12f, 0.12f}, glyph));
    return a;
  }();
  return art;
}

ArtRef BallIceArt() {
  static ArtRef art = [] {
    auto a = NewArt("ball-ice");
    // Clear enough that the block's colour still reads through the ice.
    a->parts.push_back(Outlined(
        Gradient(Rounded({0, 0}, {1, 1}, 0.22f, Color()), Color::Hex(0xf2fbff, 0.16f), Color::Hex(0xc8ecff, 0.08f)),
        Color(1, 1, 1, 0.9f), 0.05f));
    // The streaks use different lengths, angles and strengths, so the ice looks cracked instead of
    // striped.
    a->parts.push_back(Rotated(Rounded({-0.2f, 0.24f}, {0.4f, 0.06f}, 0.5f, Color(1, 1, 1, 0.75f)), 35));
    a->parts.push_back(Rotated(Rounded({-0.06f, 0.33f}, {0.16f, 0.04f}, 0.5f, Color(1, 1, 1, 0.65f)), 35));
    a->parts.push_back(Rotated(Rounded({0.22f, -0.2f}, {0.28f, 0.022f}, 0.5f, Color(1, 1, 1, 0.6f)), -50));
    a->parts.push_back(Rotated(Rounded({0.3f, -0.06f}, {0.12f, 0.02f}, 0.5f, Color(1, 1, 1, 0.55f)), 20));
    return a;
  }();
  return art;
}

// ---- Stacks -------------------------------------------------------------------------------

ArtRef TubeArt() {
  // The fill is a dark blue at 0.42 alpha and the white rim is 0.62 opaque, both weaker than in
  // the signal version, so a stack asking for a colour stands out from its neighbours.
  static ArtRef art = MakeTube(Color::White(), Color::Hex(0x0d1430, 0.42f), 0.62f);
  return art;
}

ArtRef TubeBaseArt() {
  static ArtRef art = MakeBase(Color::Hex(0x7182be), Color::Hex(0x39437a));
  return art;
}

ArtRef TubeSignalArt(int colorId) {
  // The fill keeps about a third of the colour, so the well stays dark behind the blocks. Yellow,
  // at roughly (1, 0.83, 0.23), becomes (0.35, 0.29, 0.10). The rim carries the lightened colour
  // at almost full strength.
  return Cached(gTubeSignal, colorId, [](Color c, int) {
    return MakeTube(Lighter(c, 0.25f), Color(c.r * 0.35f, c.g * 0.35f, c.b * 0.45f, 0.5f), 0.95f);
  });
}

ArtRef TubeBaseSignalArt(int colorId) {
  // Same shape as the plain base, so the signal base can take its place without any change of
  // size.
  return Cached(gBaseSignal, colorId, [](Color c, int) { return MakeBase(Lighter(c, 0.2f), Darker(c, 0.55f)); });
}

ArtRef BallSignalArt(int colorId) {
  return Cached(gBallSignal, colorId, [](Color c, int) {
    auto a = NewArt("ball-signal");
    // A ghost of the required block, waiting in the next free slot.
    a->parts.push_back(Part(ShapeKind::Ellipse, {0, 0}, {0.9f, 0.9f}, c.WithAlpha(0.22f)));
    a->parts.push_back(Ring({0, 0}, {0.92f, 0.92f}, 0.09f, Lighter(c, 0.15f).WithAlpha(0.95f)));
    // A chevron pointing down, its tip at about -0.15 in the picture, shows that a block is to be
    // dropped here.
    a->parts.push_back(Polygon({{-0.5f, 0.3f}, {0, -0.3f}, {0.5f, 0.3f}, {0.22f, 0.3f}, {0, 0.04f}, {-0.22f, 0.3f}},
                               Color(1, 1, 1, 0.85f), {0, -0.02f}, {0.34f, 0.42f}));
    return a;
  });
}

ArtRef SortedGlowArt() {
  static ArtRef art = [] {
    auto a = NewArt("sorted-glow");
    Color gold = Color::Hex(0xffd45a);
    // A halo around the glass and a warm light inside it: a finished stack reads as done.
    a->parts.push_back(Rounded({0, 0}, {1, 1}, 0.45f, gold.WithAlpha(0.16f)));
    a->parts.push_back(Rounded({0, 0}, {0.95f, 0.98f}, 0.45f, gold.WithAlpha(0.16f)));
    a->parts.push_back(
        Outlined(Rounded({0, 0}, {0.9f, 0.965f}, 0.45f, gold.WithAlpha(0.1f)), gold.WithAlpha(0.95f), 0.06f));
    // The fill has alpha 0, so only the pale inner rim is added and the stack's blocks are not
    // tinted once more.
    a->parts.push_back(Outlined(Rounded({0, 0}, {0.86f, 0.955f}, 0.45f, Color(1, 1, 1, 0)),
                                Color::Hex(0xfff7d0).WithAlpha(0.9f), 0.025f));
    return a;
  }();
  return art;
}

ArtRef SlotLineArt() {
  static ArtRef art = [] {
    auto a = NewArt("slot-line");
    // At 0.07 alpha and half the sprite's width, the line hints at the slot without competing with
    // the blocks.
    a->parts.push_back(Rounded({0, 0}, {0.5f, 1}, 0.5f, Color(1, 1, 1, 0.07f)));
    return a;
  }();
  return art;
}

ArtRef StorageFrameArt() {
  static ArtRef art = [] {
    auto a = NewArt("storage-frame");
    Color amber = Color::Hex(0xf3a93a);
    a->parts.push_back(Outlined(Rounded({0, 0}, {1, 1}, 0.4f, amber.WithAlpha(0.07f)), amber, 0.085f));
    // A second, darker rim inside the amber one; its fill is transparent so the contents stay
    // visible.
    a->parts.push_back(Outlined(Rounded({0, 0}, {0.84f, 0.96f}, 0.4f, Color(0, 0, 0, 0)),
                                Color::Hex(0x7a4a12).WithAlpha(0.85f), 0.03f));
    // Side rails read as a crate, not a glass.
    a->parts.push_back(Rounded({-0.455f, 0}, {0.05f, 0.9f}, 0.5f, Color::Hex(0xffe2a6, 0.8f)));
    a->parts.push_back(Rounded({0.455f, 0}, {0.05f, 0.9f}, 0.5f, Color::Hex(0xffe2a6, 0.8f)));
    return a;
  }();
  return art;
}

ArtRef SpawnerBodyArt() {
  static ArtRef art = [] {
    auto a = NewArt("spawner-body");
    Color teal = Color::Hex(0x39d2c0);
    // Darker and more opaque than the plain glass, with alphas of 0.7 to 0.8, which tells this
    // stack apart even without its head.
    a->parts.push_back(Outlined(
        Gradient(Rounded({0, 0}, {1, 1}, 0.42f, Color()), Color::Hex(0x123a44, 0.7f), Color::Hex(0x0a1c2a, 0.8f)), teal,
        0.06f));
    a->parts.push_back(Rounded({-0.4f, 0}, {0.05f, 0.9f}, 0.5f, teal.WithAlpha(0.35f)));
    a->parts.push_back(Rounded({0.4f, 0}, {0.05f, 0.9f}, 0.5f, teal.WithAlpha(0.35f)));
    a->parts.push_back(Rounded({-0.28f, 0.03f}, {0.06f, 0.84f}, 0.5f, Color(1, 1, 1, 0.12f)));
    return a;
  }();
  return art;
}

ArtRef SpawnerHeadArt() {
  static ArtRef art = [] {
    auto a = NewArt("spawner-head", true);
    a->shadowOffset = {0.0f, -0.03f};
    Color teal = Color::Hex(0x39d2c0), steel = Color::Hex(0x2b4a5e);
    // The housing: two rails along the stack and a hood on top, open in the middle so the
    // blocks stay visible.
    a->parts.push_back(Gradient(Rounded({-0.47f, -0.02f}, {0.1f, 0.96f}, 0.5f, Color()), Lighter(steel, 0.3f), steel));
    // The rails reach inwards to 0.42 on either side, leaving a middle 0.84 wide for the blocks.
    a->parts.push_back(Gradient(Rounded({0.47f, -0.02f}, {0.1f, 0.96f}, 0.5f, Color()), Lighter(steel, 0.3f), steel));
    a->parts.push_back(
        Outlined(Gradient(Polygon({{-0.56f, 0.5f}, {0.56f, 0.5f}, {0.5f, 0.36f}, {-0.5f, 0.36f}}, Color()),
                          Lighter(steel, 0.35f), steel),
                 teal, 0.04f));
    // A thin bright line along the hood's lower edge marks the opening.
    a->parts.push_back(Rounded({0, 0.37f}, {0.7f, 0.02f}, 0.5f, teal));
    return a;
  }();
  return art;
}

ArtRef ReloaderLineArt() {
  static ArtRef art = [] {
    auto a = NewArt("reloader-line");
    Color cyan = Color::Hex(0x5fe6ff);
    // A faint full-height band under a solid one less than half as high gives the line a glow.
    a->parts.push_back(Rounded({0, 0}, {1, 1}, 0.5f, cyan.WithAlpha(0.35f)));
    a->parts.push_back(Rounded({0, 0}, {0.96f, 0.45f}, 0.5f, cyan));
    for (float x : {-0.3f, 0.0f, 0.3f})
      a->parts.push_back(Polygon({{-0.5f, -0.5f}, {0, 0.5f}, {0.5f, -0.5f}, {0.25f, -0.5f}, {0, 0.0f}, {-0.25f, -0.5f}},
                                 Color::Hex(0x0b3b52), {x, 0}, {0.1f, 0.7f}));
    return a;
  }();
  return art;
}

ArtRef ReloaderShutterArt() {
  static ArtRef art = [] {
    auto a = NewArt("reloader-shutter", true);
    a->shadowOffset = {0.0f, -0.03f};
    Color steel = Color::Hex(0x4a6a8e);
    a->parts.push_back(
        Outlined(Gradient(Rounded({0, 0}, {1, 1}, 0.3f, Color()), Lighter(steel, 0.25f), Darker(steel, 0.6f)),
                 Color::Hex(0x5fe6ff), 0.05f));
    // Seven seams at steps of one eighth, from -0.375 to 0.375, divide the shutter into eight
    // slats. The loop leaves out 0 and 8 because the outline already closes those edges.
    for (int i = 1; i < 8; ++i)
      a->parts.push_back(Part(ShapeKind::Rect, {0, -0.5f + float(i) / 8}, {0.86f, 0.012f}, Color(0, 0, 0, 0.25f)));
    a->parts.push_back(Rounded({0, -0.47f}, {0.96f, 0.05f}, 0.5f, Color::Hex(0x5fe6ff)));
    return a;
  }();
  return art;
}

ArtRef ReloaderGearArt() {
  static ArtRef art = [] {
    auto a = NewArt("reloader-gear", true);
    // Eight points with radii 0.5 and 0.38, close to each other, give short blunt teeth instead of
    // a star.
    a->parts.push_back(
        Outlined(Polygon(StarPoints(8, 0.5f, 0.38f), Color::Hex(0xd7e4f2)), Color::Hex(0x44576e), 0.06f));
    a->parts.push_back(Part(ShapeKind::Ellipse, {0, 0}, {0.34f, 0.34f}, Color::Hex(0x5fe6ff)));
    a->parts.push_back(Part(ShapeKind::Ellipse, {0, 0}, {0.12f, 0.12f}, Color::Hex(0x1c2c40)));
    return a;
  }();
  return art;
}

ArtRef MultiLayerArt() {
  static ArtRef art = [] {
    auto a = NewArt("multi-layer");
    // Cards of further layers peeking out behind the stack.
    a->parts.push_back(Outlined(Rounded({0.2f, 0.035f}, {1, 1}, 0.42f, Color::Hex(0x5fe6ff, 0.08f)),
                                Color::Hex(0x5fe6ff, 0.35f), 0.04f));
    // The nearer card is shifted half as far and is more opaque than the one behind it. The
    // farther card has to be added first, so that the nearer one overlaps it.
    a->parts.push_back(Outlined(Rounded({0.1f, 0.018f}, {1, 1}, 0.42f, Color::Hex(0x5fe6ff, 0.12f)),
                                Color::Hex(0x5fe6ff, 0.6f), 0.045f));
    return a;
  }();
  return art;
}

ArtRef ArrowArt(bool up) {
  // The picture depends on the argument, so one static initialiser would not do: each direction
  // has its own flag and is built once. A thread that arrives during the first build waits in
  // call_once and then reads a finished picture.
  static ArtRef arts[2];
  static std::once_flag once[2];
  const int i = up ? 1 : 0;
  std::call_once(once[i], [&] {
    auto a = NewArt(up ? "arrow-up" : "arrow-down", true);
    // Mirrors the chevron vertically: its tip is at 0.45 for up and at -0.45 for down.
    float s = up ? 1.f : -1.f;
    std::vector<Vec2> chevron = {{-0.5f, -0.15f * s}, {0, 0.45f * s}, {0.5f, -0.15f * s},
                                 {0.5f, -0.45f * s},  {0, 0.12f * s}, {-0.5f, -0.45f * s}};
    a->parts.push_back(Outlined(Gradient(Polygon(chevron, Color()), Color::Hex(0xa6ff8a), Color::Hex(0x2fbf5a)),
                                Color::Hex(0x14502a), 0.06f));
    arts[i] = a;
  });
  return arts[i];
}

ArtRef HighlightArt() {
  static ArtRef art = [] {
    auto a = NewArt("highlight");
    Color glow = Color::Hex(0xfff27a);
    // Four nested rims, each slightly smaller and stronger than the one before, with alphas of
    // 0.2, 0.42, 0.64 and 0.86. The glow is thus brightest inside and fades outwards, and the
    // clear fills leave the stack visible.
    for (int i = 0; i < 4; ++i) {
      float s = 1.0f - 0.035f * float(i);
      a->parts.push_back(Outlined(Rounded({0, 0}, {s, 1.0f - 0.02f * float(i)}, 0.42f, Color(0, 0, 0, 0)),
                                  glow.WithAlpha(0.2f + 0.22f * float(i)), 0.05f));
    }
    return a;
  }();
  return art;
}

ArtRef PlaceableArt() {
  static ArtRef art = [] {
    auto a = NewArt("placeable", true);
    a->parts.push_back(Outlined(Part(ShapeKind::Ellipse, {0, 0}, {1, 1}, Color::Hex(0x34c25c)), Color::White(), 0.08f));
    // A white arrow pointing down into the stack. Shape and colour both differ from the cross of
    // NotPlaceArt, so the answer does not rest on telling green from red.
    a->parts.push_back(Polygon(
        {{-0.5f, 0.15f}, {-0.2f, 0.15f}, {-0.2f, 0.55f}, {0.2f, 0.55f}, {0.2f, 0.15f}, {0.5f, 0.15f}, {0, -0.5f}},
        Color::White(), {0, -0.02f}, {0.5f, 0.6f}));
    return a;
  }();
  return art;
}

ArtRef NotPlaceArt() {
  static ArtRef art = [] {
    auto a = NewArt("not-place", true);
    a->parts.push_back(Outlined(Part(ShapeKind::Ellipse, {0, 0}, {1, 1}, Color::Hex(0xe8383d)), Color::White(), 0.08f));
    // Two equal bars turned 45 degrees either way form the cross.
    a->parts.push_back(Rotated(Rounded({0, 0}, {0.56f, 0.13f}, 0.5f, Color::White()), 45));
    a->parts.push_back(Rotated(Rounded({0, 0}, {0.56f, 0.13f}, 0.5f, Color::White()), -45));
    return a;
  }();
  return art;
}

ArtRef IceTubeArt() {
  static ArtRef art = [] {
    auto a = NewArt("ice-tube");
    // The fill stays at or below 0.16 alpha, so the frozen blocks can still be recognised; the
    // frost is carried by the rim and the streaks.
    a->parts.push_back(Outlined(
        Gradient(Rounded({0, 0}, {1, 1}, 0.42f, Color()), Color::Hex(0xe8f8ff, 0.16f), Color::Hex(0xa8def8, 0.1f)),
        Color::Hex(0xeefaff, 0.95f), 0.08f));
    // Frost gathered inside the rim and at the foot, and a few cracks.
    a->parts.push_back(Part(ShapeKind::Ellipse, {-0.18f, 0.47f}, {0.5f, 0.025f}, Color(1, 1, 1, 0.6f)));
    a->parts.push_back(Part(ShapeKind::Ellipse, {0.16f, -0.47f}, {0.55f, 0.03f}, Color(1, 1, 1, 0.5f)));
    a->parts.push_back(Rotated(Rounded({0.14f, 0.2f}, {0.42f, 0.01f}, 0.5f, Color(1, 1, 1, 0.55f)), 70));
    a->parts.push_back(Rotated(Rounded({-0.16f, -0.22f}, {0.34f, 0.009f}, 0.5f, Color(1, 1, 1, 0.45f)), -72));
    a->parts.push_back(Rounded({-0.36f, 0.02f}, {0.06f, 0.84f}, 0.5f, Color(1, 1, 1, 0.32f)));
    return a;
  }();
  return art;
}

ArtRef CurtainArt(int colorId) {
  return Cached(gCurtain, colorId, [](Color c, int) { return MakeCurtain(c, false); });
}

ArtRef CurtainFlyingArt(int colorId) {
  // The flying curtain is 15 percent lighter than the hanging one of the same colour and needs its
  // own cache, since both are looked up by the same id.
  return Cached(gCurtainFlying, colorId, [](Color c, int) { return MakeCurtain(Lighter(c, 0.15f), true); });
}

ArtRef CurtainSignalArt(int colorId) {
  return Cached(gCurtainSignal, colorId, [](Color c, int) {
    auto a = NewArt("curtain-signal", true);
    // A medal: the colour that opens this curtain, in a gold ring with a ribbon.
    Color ribbon = Darker(c, 0.7f);
    // Both ribbon tails are added before the disc, so that it covers their upper ends.
    a->parts.push_back(Polygon({{-0.3f, 0}, {-0.05f, 0}, {-0.12f, -0.5f}, {-0.22f, -0.4f}, {-0.34f, -0.48f}}, ribbon));
    a->parts.push_back(Polygon({{0.3f, 0}, {0.05f, 0}, {0.12f, -0.5f}, {0.22f, -0.4f}, {0.34f, -0.48f}}, ribbon));
    a->parts.push_back(Outlined(Gradient(Part(ShapeKind::Ellipse, {0, 0.08f}, {0.8f, 0.8f}, Color()),
                                         Color::Hex(0xffe487), Color::Hex(0xc08a1c)),
                                Color::Hex(0x6b4a12), 0.05f));
    // The inner disc shows the colour itself and leaves a gold ring about 0.12 wide around it, so
    // even a gold-like yellow has a dark edge between the two.
    a->parts.push_back(Outlined(
        Gradient(Part(ShapeKind::Ellipse, {0, 0.08f}, {0.56f, 0.56f}, Color()), Lighter(c, 0.25f), Darker(c, 0.6f)),
        Darker(c, 0.45f), 0.05f));
    a->parts.push_back(Rotated(Part(ShapeKind::Ellipse, {-0.09f, 0.2f}, {0.22f, 0.12f}, Color(1, 1, 1, 0.55f)), 22));
    return a;
  });
}

ArtRef LockArt(int picture) {
  // Both locks are built on the first call, whichever is asked for. Picture 0 is the gold one; any
  // other number, negative ones included, gives the smaller steel one.
  static ArtRef top = MakeLock(true), other = MakeLock(false);
  return picture == 0 ? top : other;
}

ArtRef LockFrameArt() {
  static ArtRef art = [] {
    auto a = NewArt("lock-frame");
    Color steel = Color::Hex(0x5d6a85);
    a->parts.push_back(Outlined(
        Gradient(Rounded({0, 0}, {1, 1}, 0.22f, Color()), Color::Hex(0x2c3550, 0.9f), Color::Hex(0x1a2036, 0.92f)),
        Lighter(steel, 0.3f), 0.05f));
    // Bars behind the padlock.
    for (float x : {-0.3f, -0.1f, 0.1f, 0.3f})
      a->parts.push_back(Gradient(Rounded({x, 0}, {0.07f, 0.86f}, 0.5f, Color()), Lighter(steel, 0.4f), steel));
    // The crossbar comes after the upright bars and runs in front of them.
    a->parts.push_back(Rounded({0, 0.0f}, {0.9f, 0.06f}, 0.5f, steel));
    return a;
  }();
  return art;
}

ArtRef MappleLeafArt() {
  static ArtRef art = MakeMapleLeaf();
  return art;
}

// ---- Element visuals --------------------------------------------------------------------

LockerVisual CreateLockerVisual(engine::Node* parent) {
  // The parent must not be null and owns the three new nodes; the returned struct only points at
  // them and is valid as long as they live. Picture 0 is for the top lock and picture 1 for the
  // others, and both are handed over so the caller can swap them.
  LockerVisual v;
  v.sprVisuals = {LockArt(0), LockArt(1)};
  v.frame = parent->AddChild<engine::Sprite>("frame");
  v.frame->art = LockFrameArt();
  v.frame->size = {kTubeWidth * 0.84f, kSlotHeight * 0.92f};
  v.frame->SetLocalPosition({0, kSlotHeight * 0.5f, 0});
  v.frame->sortingLayer = "Ball";
  // The frame at 20 lies above the parts of the blocks, whose orders end at 4, and the padlock at
  // 21 lies above the frame.
  v.frame->sortingOrder = 20;
  v.lockObj = parent->AddChild<engine::Sprite>("mLockObj");
  // Starts as an ordinary lock; the caller has to set the other picture for the top one.
  v.lockObj->art = v.sprVisuals[1];
  v.lockObj->size = {0.62f, 0.62f};
  v.lockObj->SetLocalPosition({0, kSlotHeight * 0.5f, 0});
  v.lockObj->sortingLayer = "Ball";
  v.lockObj->sortingOrder = 21;
  v.fx = parent->AddChild<engine::ParticleBurst>("mFx");
  v.fx->SetLocalPosition({0, kSlotHeight * 0.5f, 0});
  v.fx->count = 16;
  v.fx->lifetimeMin = 0.35f;
  v.fx->lifetimeMax = 0.6f;
  v.fx->speedMin = 1.5f;
  v.fx->speedMax = 3.5f;
  v.fx->startSize = 0.2f;
  v.fx->startColor = Color::Hex(0xffe27a);
  v.fx->endColor = Color::Hex(0xffffff, 0);
  v.fx->shape = engine::ParticleShape::Star;
  v.fx->rotationSpeedMin = -360;
  v.fx->rotationSpeedMax = 360;
  return v;
}

engine::SkeletonAnim* CreateMappleLeafVisual(engine::Node* parent) {
  auto* anim = parent->AddChild<engine::SkeletonAnim>("leaf");
  // Makes the leaf the parent's first child. Code that finds the parent's children by index sees
  // the others move up by one.
  anim->SetSiblingIndex(0);
  // Must remain the first child of the animation node, because both clips fetch their picture with
  // GetChild(0).
  auto* leaf = anim->AddChild<engine::Sprite>("picture");
  leaf->art = MappleLeafArt();
  // Slightly larger than the stack's width and the slot's height, so neighbouring leaves overlap
  // and leave no gap.
  leaf->size = {kTubeWidth * 1.08f, kSlotHeight * 1.12f};
  leaf->SetLocalPosition({0, kSlotHeight * 0.5f, 0});
  leaf->sortingLayer = "Ball";
  leaf->sortingOrder = 40;
  // "click": a quick shiver, so a tap on a covered stack answers without doing anything.
  engine::AnimClip click;
  click.duration = 0.45f;
  click.pose = [](engine::Node& a, float t) {
    auto* pic = a.GetChild(0);
    if (!pic) return;
    // Falls from 1 to 0 over the clip's 0.45 seconds. Rotation and extra scale are multiplied by
    // it, so the leaf ends exactly at rest; a changed duration has to be changed here too.
    float k = 1 - t / 0.45f;
    pic->SetLocalRotation(std::sin(t * 48) * 9 * k);
    pic->SetLocalScale(1 + 0.06f * std::sin(t * 30) * k);
  };
  anim->clips["click"] = click;
  // "end": the leaf lets go, sways down and fades.
  engine::AnimClip end;
  end.duration = 1.1f;
  end.pose = [](engine::Node& a, float t) {
    // The cast to Sprite is needed because the fade writes the colour, which a plain node does not
    // have.
    auto* pic = dynamic_cast<engine::Sprite*>(a.GetChild(0));
    if (!pic) return;
    // Progress from 0 to 1; the divisor has to match the duration set above.
    float u = t / 1.1f;
    // The drop grows with the square of the progress, like a fall: 0.8 units at half time and 3.2
    // at the end, while the sine sways the leaf up to 0.35 to either side.
    pic->SetLocalPosition({std::sin(u * 7) * 0.35f, kSlotHeight * 0.5f - 3.2f * u * u, 0});
    pic->SetLocalRotation(std::sin(u * 6) * 35 + 60 * u);
    // Stays opaque until 45 percent of the clip, then fades evenly: 0.5 at a progress of 0.725 and
    // 0 at the end. Without the lower bound the alpha would start above 1.
    pic->color.a = 1 - std::max(0.f, (u - 0.45f) / 0.55f);
  };
  anim->clips["end"] = end;
  return anim;
}

// ---- Effects ----------------------------------------------------------------------------

Color EffectColor(int effectIndex) {
  static const std::array<Color, kEffectCount> kColors = {
      Color::Hex(0xc77dff),  // 0 violet
      Color::Hex(0xe8ecf5),  // 1 silver
      Color::Hex(0xffb347),  // 2 amber
      Color::Hex(0x7fd8ff),  // 3 sky
      Color::Hex(0xd4ff5a),  // 4 lime
      Color::Hex(0xffd84a),  // 5 gold
  };
  // An unknown index gives white, so the effect still shows.
  if (effectIndex < 0 || effectIndex >= kEffectCount) return Color::White();
  return kColors[size_t(effectIndex)];
}

int HiddenEffectIndex(int colorId) {
  // Several colours share an effect: colours 9 and 10 both use index 1. An id outside the table is
  // returned unchanged, so -1 stays -1 and EffectColor answers it with white.
  static const std::array<int, kColorCount> kMap = {5, 5, 4, 4, 0, 5, 0, 5, 2, 1, 1, 0, 5, 5};
  if (colorId >= 0 && colorId < kColorCount) return kMap[size_t(colorId)];
  return colorId;
}

// Returns a factory, not a node: each call of it builds a new detached burst that the caller owns.
// The index is captured by value, so the factory may be kept after this function has returned.
ObjectTemplate HiddenImpactTemplate(int effectIndex) {
  return [effectIndex]() -> std::unique_ptr<engine::Node> {
    auto fx = std::make_unique<engine::ParticleBurst>("fxImpact_" + std::to_string(effectIndex));
    Color c = EffectColor(effectIndex);
    fx->count = 22;
    // The burst starts by itself once it wakes in the scene, so whoever spawns it needs no Play
    // call.
    fx->playOnAwake = true;
    fx->lifetimeMin = 0.35f;
    fx->lifetimeMax = 0.7f;
    fx->speedMin = 2;
    fx->speedMax = 4.5f;
    fx->drag = 2.5f;
    fx->startSize = 0.26f;
    fx->endSize = 0.02f;
    fx->startColor = Lighter(c, 0.3f);
    fx->endColor = c.WithAlpha(0);
    fx->shape = engine::ParticleShape::Star;
    fx->rotationSpeedMin = -400;
    fx->rotationSpeedMax = 400;
    return fx;
  };
}

ObjectTemplate HiddenFlyTemplate(int effectIndex) {
  return [effectIndex]() -> std::unique_ptr<engine::Node> {
    Color c = EffectColor(effectIndex);
    // A bare node carries both the trail and the spark, so moving this root along the flight path
    // moves the whole effect.
    auto root = std::make_unique<engine::Node>("fxMoveHid_" + std::to_string(effectIndex));
    auto* trail = root->AddChild<engine::ParticleBurst>("trail");
    trail->looping = true;
    trail->playOnAwake = true;
    trail->duration = 0.05f;
    trail->count = 10;
    trail->emitRadius = 0.1f;
    trail->lifetimeMin = 0.2f;
    trail->lifetimeMax = 0.35f;
    trail->speedMin = 0.1f;
    trail->speedMax = 0.6f;
    trail->startSize = 0.36f;
    trail->endSize = 0;
    trail->startColor = c.WithAlpha(0.9f);
    trail->endColor = c.WithAlpha(0);
    // Particles stay behind in the world while the root flies on, which draws the tail.
    trail->simulationSpace = engine::ParticleSpace::World;
    auto* spark = root->AddChild<engine::Sprite>("spark");
    // Built anew with each effect, unlike the cached pictures above, and released together with
    // the last sprite that uses it.
    auto art = std::make_shared<SpriteArt>();
    art->name = "fly-spark";
    art->parts.push_back(Part(ShapeKind::Ellipse, {0, 0}, {1, 1}, c.WithAlpha(0.3f)));
    // Four points with a small inner radius make a thin twinkle, set between a soft disc in the
    // effect's colour and a white core.
    art->parts.push_back(Polygon(StarPoints(4, 0.5f, 0.14f), Lighter(c, 0.6f)));
    art->parts.push_back(Part(ShapeKind::Ellipse, {0, 0}, {0.3f, 0.3f}, Color::White()));
    spark->art = art;
    spark->size = {0.7f, 0.7f};
    spark->sortingLayer = "Effect";
    spark->sortingOrder = 5;
    return root;
  };
}

}  // namespace board_art
