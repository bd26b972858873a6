/*
 * Assembles the small board an introduction plays on and supplies the motions used to animate it.
 * AddBoard comes first, because tubes, blocks, trails, bursts and the hand are all attached to the
 * layers it makes. Movements are written ahead of time as keys on tracks, appended in time order,
 * and are read back for a given moment. Hand::Pose works only from that moment and the stored
 * keys, so a loop can start over without resetting the hand.
 */
#include "screens/intro/intro_board.h"

#include <algorithm>

#include "board/board_art.h"
#include "screens/intro/intro_art.h"

namespace intro {

using engine::Color;
using engine::Ease;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kW = board_art::kTubeWidth;
constexpr float kBodyFoot = -0.06f;  // the glass starts just under slot 0, as on the board

engine::Node* AddLayer(engine::Node* parent, const char* name) { return parent->AddChild<engine::Node>(name); }

}  // namespace

MiniBoard AddBoard(engine::Node* stage, float raise) {
  MiniBoard b;
  b.anim = stage->AddChild<engine::SkeletonAnim>("animation view");
  b.anim->SetLocalScale(kUnit);
  // The root's position is in the canvas units of the stage, so `raise` has to be scaled here.
  // Everything below the root is placed in plain board units and gets its scale from the root.
  b.anim->SetLocalPosition({0, raise * kUnit, 0});
  b.fade = b.anim->AddChild<engine::CanvasGroup>("Fade");
  b.back = AddLayer(b.fade, "Back");
  b.tubes = AddLayer(b.fade, "Tubes");
  b.trails = AddLayer(b.fade, "Trails");
  b.blocks = AddLayer(b.fade, "Blocks");
  b.front = AddLayer(b.fade, "Front");
  b.fx = AddLayer(b.fade, "Effects");
  b.top = AddLayer(b.fade, "Top");
  return b;
}

engine::Image* AddPart(engine::Node* layer, const std::string& name, engine::ArtRef art, Vec2 size, Vec3 at,
                       bool standing) {
  auto* img = layer->AddChild<engine::Image>(name);
  img->art = std::move(art);
  img->size = size;
  img->raycastTarget = false;  // the demonstration is to be watched; the card takes the taps
  // With the pivot in the middle of the bottom edge, the part grows upwards from `at`, so its
  // height can change without moving its foot.
  if (standing) img->pivot = {0.5f, 0};
  img->SetLocalPosition(at);
  return img;
}

MiniTube AddTube(const MiniBoard& board, const std::string& name, float x, int slots, TubeLook look) {
  MiniTube t;
  t.slots = slots;
  t.x = x;
  const float h = float(slots);
  // The glow reaches just past the glass at both ends. For 4 slots it runs from -2.42 to 1.83,
  // while the body runs from -2.36 to 1.76.
  t.sorted = AddPart(board.back, name + "Sorted", board_art::SortedGlowArt(), {kW + 0.3f, h + 0.25f},
                     {x, kFootY - 0.12f, 0}, true);
  t.sorted->color.a = 0;
  // The body's top edge has to agree with MiniTube::Rim(): for 4 slots, -2.36 + 4.12 = 1.76, the
  // same as -2.3 + 4 + 0.06. A look without a picture falls back to the ordinary one.
  t.body = AddPart(board.tubes, name, look.body ? look.body : board_art::TubeArt(), {kW, h + 0.12f},
                   {x, kFootY + kBodyFoot, 0}, true);
  // The line joins the centres of the lowest and the highest slot, hence one unit less than the
  // stack: for 4 slots, from -1.8 to 1.2.
  AddPart(board.tubes, name + "Line", board_art::SlotLineArt(), {0.12f, h - 1}, {x, kFootY + 0.5f, 0}, true);
  t.base = AddPart(board.tubes, name + "Base", look.base ? look.base : board_art::TubeBaseArt(), {kW + 0.3f, 0.3f},
                   {x, kFootY - 0.15f, 0});
  return t;
}

engine::Image* AddBlock(const MiniBoard& board, const std::string& name, int colorId, Vec3 at) {
  const float s = board_art::kBallSize;
  return AddPart(board.blocks, name, board_art::BallArt(colorId), {s, s}, at);
}

void AddFlight(Track<Vec3>& track, const Flight& f) {
  // With liftAt 1 and flyAt 1.6 the block is up at 1.25, waits until 1.6, reaches the cruise
  // height at 1.74, is across at 2.02 and lands at 2.22. The second `lifted` key makes it wait;
  // without it the block would creep upwards from 1.25 on. flyAt must be at least kLift after
  // liftAt to keep the keys in order.
  const Vec3 lifted = f.Lifted();
  track.Key(f.liftAt, f.from)
      .Key(f.liftAt + Flight::kLift, lifted, Ease::OutQuad)
      .Key(f.flyAt, lifted)
      .Key(f.flyAt + Flight::kUp, {f.from.x, f.cruiseY, 0}, Ease::OutQuad)
      .Key(f.flyAt + Flight::kUp + Flight::kAcross, {f.to.x, f.cruiseY, 0}, Ease::InOutSine)
      .Key(f.Lands(), f.to, Ease::InQuad);
}

void AddLiftAndDrop(Track<Vec3>& track, Vec3 from, float liftAt, float dropAt) {
  // The block ends exactly where it began, at dropAt + kLift, so a later move can be appended from
  // the same slot. dropAt must not come before liftAt + kLift.
  const Vec3 lifted = from + Vec3{0, Flight::kLiftHeight, 0};
  track.Key(liftAt, from)
      .Key(liftAt + Flight::kLift, lifted, Ease::OutQuad)
      .Key(dropAt, lifted)
      .Key(dropAt + Flight::kLift, from, Ease::InQuad);
}

Flight FlightBetween(const MiniTube& src, int srcSlot, const MiniTube& dst, int dstSlot, float liftAt, float flyAt) {
  Flight f;
  // `from` is set before cruiseY because Lifted() reads it. The taller stack decides the height:
  // between two stacks of 4 the peak is 2.38, above the 2.2 of a block lifted out of the top slot.
  f.from = src.Slot(srcSlot);
  f.to = dst.Slot(dstSlot);
  f.cruiseY = std::max({src.Peak().y, dst.Peak().y, f.Lifted().y});
  f.liftAt = liftAt;
  f.flyAt = flyAt;
  return f;
}

// ---- The hand ---------------------------------------------------------------------------

namespace {
constexpr float kPress = 0.09f;    // down, and as long again back up
constexpr float kTravel = 0.35f;   // from one stack to the next, arriving before the press
constexpr float kRingLife = 0.45f;
const Vec3 kRest{0.9f, -1.3f, 0};  // where the hand comes from and goes to, below its target
}  // namespace

Hand& Hand::Tap(float t, Vec3 at) {
  // The first tap brings the hand in from kRest: it sets off and starts to appear 0.6 s before
  // `t`, is opaque at 0.35 s before and arrives 0.1 s before. `t` should therefore be at least
  // 0.6, or these keys would precede the one at 0.
  if (taps.empty()) {
    path.Key(0, at + kRest).Key(t - kTravel - 0.25f, at + kRest).Key(t - 0.1f, at, Ease::OutCubic);
    alpha.Key(0, 0).Key(t - kTravel - 0.25f, 0).Key(t - kTravel, 1);
  } else {
    // The hand may not set off until the previous press is released. After a tap at 1, a tap at
    // 1.3 departs at 1.18 rather than 0.85 and arrives at 1.2. Taps less than 0.28 s apart would
    // put the arrival before the departure.
    path.Key(std::max(taps.back() + kPress * 2, t - kTravel - 0.1f), path.At(taps.back()))
        .Key(t - 0.1f, at, Ease::InOutCubic);
  }
  // Holds the hand still through the press and release. The next Tap or Leave continues from this
  // key.
  path.Key(t + kPress * 2, at);
  taps.push_back(t);
  return *this;
}

Hand& Hand::Leave(float t) {
  // The last position is keyed again at `t` so that the hand waits there instead of drifting off
  // early. Call this after the last Tap, with `t` no earlier than that tap's release.
  Vec3 last = path.At(path.EndTime());
  path.Key(t, last).Key(t + 0.4f, last + kRest, Ease::InCubic);
  alpha.Key(t + 0.1f, 1).Key(t + 0.4f, 0);
  return *this;
}

void Hand::Pose(float t) const {
  float a = alpha.At(t);
  root->SetActive(a > 0.001f);
  root->SetLocalPosition(path.At(t));
  float press = 0, age = -1;  // age: of the newest tap's ring, 0..1
  for (float tap : taps) {
    // Each tap adds a rise before it and takes away a fall after it, giving 0, then 1 at the tap
    // itself, then 0 again. The maximum lets the tap in progress win over the idle ones.
    press = std::max(press, Phase(t, tap - kPress, tap, Ease::OutQuad) - Phase(t, tap, tap + kPress, Ease::InQuad));
    // Later taps overwrite earlier ones, so when two rings would overlap the single ring node
    // shows the newer. An age of -1 means there is no ring to show.
    if (t >= tap && t < tap + kRingLife) age = (t - tap) / kRingLife;
  }
  picture->color.a = a;
  picture->SetLocalScale(1 - 0.12f * press);
  ring->SetActive(age >= 0);
  if (age >= 0) {
    ring->SetLocalScale(0.35f + 0.75f * engine::EvaluateEase(Ease::OutCubic, age));
    ring->color.a = a * (1 - age);
  }
}

Hand AddHand(const MiniBoard& board) {
  Hand h;
  h.root = board.top->AddChild<engine::Node>("Hand");
  // The ring is added before the picture so that it lies under the hand.
  h.ring = AddPart(h.root, "TapRing", intro_art::TapRingArt(), {0.9f, 0.9f}, {});
  const float size = 1.15f;
  // The picture stands so that its fingertip is at the hand's position.
  h.picture = AddPart(h.root, "Picture", intro_art::HandArt(), {size, size}, {});
  // Pivots count from the picture's corner and kFingertip from its middle, hence the 0.5: the
  // pivot is (0.36, 0.97). The tilt and the shrinking of a press then turn around the fingertip,
  // which stays on its target.
  h.picture->pivot = {0.5f + intro_art::kFingertip.x, 0.5f + intro_art::kFingertip.y};
  h.picture->SetLocalRotation(-12);
  h.root->SetActive(false);
  return h;
}

// ---- Effects ----------------------------------------------------------------------------

engine::ParticleBurst* AddBurst(const MiniBoard& board, const std::string& name, Vec3 at, const BurstStyle& s) {
  auto* fx = board.fx->AddChild<engine::ParticleBurst>(name);
  fx->SetLocalPosition(at);
  fx->simulationSpace = engine::ParticleSpace::Local;  // in board units, like the board's own effects
  fx->count = s.count;
  // Room for two full bursts, and never less than 32: a count of 14 gives 32, a count of 22 gives
  // 44.
  fx->maxParticles = std::max(32, s.count * 2);
  fx->lifetimeMin = s.lifeMin;
  fx->lifetimeMax = s.lifeMax;
  fx->speedMin = s.speedMin;
  fx->speedMax = s.speedMax;
  fx->direction = s.direction;
  fx->spread = s.spread;
  fx->emitRadius = s.radius;
  fx->gravity = {0, s.gravity};
  fx->drag = 1.6f;
  fx->startSize = s.sizeFrom;
  fx->endSize = s.sizeTo;
  fx->startColor = s.from;
  fx->endColor = s.to;
  fx->shape = s.shape;
  fx->rotationSpeedMin = -420;
  fx->rotationSpeedMax = 420;
  fx->seed = 11;  // the same burst every loop
  return fx;
}

BurstStyle SparkleStyle(Color tint) {
  BurstStyle s;
  s.from = engine::Lerp(tint, Color::White(), 0.45f);
  s.to = tint.WithAlpha(0);
  s.count = 22;
  s.speedMin = 2;
  s.speedMax = 5;
  s.sizeFrom = 0.3f;
  s.radius = 0.3f;
  return s;
}

BurstStyle PuffStyle(Color tint) {
  // Unlike the other two styles, the puff grows as it fades and has no gravity, so it spreads in
  // place instead of falling.
  BurstStyle s;
  s.from = tint.WithAlpha(0.85f);
  s.to = Color::White().WithAlpha(0);
  s.shape = engine::ParticleShape::Circle;
  s.count = 14;
  s.speedMin = 0.8f;
  s.speedMax = 2.2f;
  s.sizeFrom = 0.22f;
  s.sizeTo = 0.5f;
  s.lifeMin = 0.3f;
  s.lifeMax = 0.55f;
  s.gravity = 0;
  s.radius = 0.2f;
  return s;
}

BurstStyle SnowStyle() {
  BurstStyle s;
  s.from = Color::White();
  s.to = Color::Hex(0xbfe9ff, 0);
  s.count = 26;
  s.speedMin = 1;
  s.speedMax = 3.2f;
  s.sizeFrom = 0.2f;
  s.sizeTo = 0.06f;
  s.lifeMin = 0.6f;
  s.lifeMax = 1.0f;
  s.gravity = -3;
  s.radius = 0.35f;
  return s;
}

IntroTrail* AddTrail(const MiniBoard& board, engine::Image* block, int colorId) {
  auto* trail = board.trails->AddChild<IntroTrail>(block->Name() + "Trail");
  trail->follow = block;
  // The block's own trail, as a picked-up block leaves it on the board, at canvas scale:
  // a trail's particles stay where they were born, in the canvas.
  trail->simulationSpace = engine::ParticleSpace::World;
  trail->looping = true;
  trail->duration = 0.04f;
  trail->count = 5;
  trail->maxParticles = 64;
  trail->lifetimeMin = 0.16f;
  trail->lifetimeMax = 0.28f;
  trail->speedMin = 0;
  // World-space particles do not take on the root's scale, so lengths and speeds are multiplied by
  // kUnit here. AddBurst simulates in local space and uses plain board units.
  trail->speedMax = 0.3f * kUnit;
  trail->emitRadius = 0.16f * kUnit;
  trail->startSize = board_art::kBallSize * 0.62f * kUnit;
  trail->endSize = 0.04f * kUnit;
  trail->SetBlockColour(colorId);
  // Switching the trail on later runs OnEnable, which first moves it to its block and then starts
  // it.
  trail->SetActive(false);
  return trail;
}

void IntroTrail::SetBlockColour(int colorId) {
  const Color c = board_art::BlockColor(colorId);  // the board's palette, high contrast too
  startColor = engine::Lerp(c, Color::White(), 0.3f).WithAlpha(0.5f);
  endColor = c.WithAlpha(0);
}

// The smaller of the fade-in and the fade-out wins. For a duration of 6 the board is clear at 0,
// full from 0.3 to 5.7 and clear again at 6, which hides the jump back to the start. A loop
// shorter than 0.6 never becomes fully opaque.
float LoopFade(float t, float duration) {
  constexpr float kSeam = 0.3f;
  return std::min(Phase(t, 0, kSeam), 1 - Phase(t, duration - kSeam, duration));
}

}  // namespace intro
