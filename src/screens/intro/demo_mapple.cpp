// Maple leaves: leaves cover a stack, and a tap on it only makes them shiver. Finishing the
// orange stack next to it makes them let go: they sway down and fade, and the stack is free.
#include <array>
#include <cmath>
#include <memory>

#include "board/board_art.h"
#include "screens/intro/intro_demos.h"

using namespace intro;
using engine::Vec3;

namespace {

constexpr int kOrange = 5, kCyan = 6, kPink = 7;
// Sizes the three tubes, the leaf array and both leaf loops. The orange run of 3 and its landing
// slot 3 are literals that assume four slots, so they have to follow a change here.
constexpr int kSlots = 4;
constexpr float kDuration = 5.8f;
constexpr float kTapLeaves = 0.8f, kLift = 1.6f, kFly = 2.2f;
// Three blocks under four leaves: the leaf over slot 3 covers an empty place.
constexpr std::array<int, 3> kCovered = {kCyan, kCyan, kPink};

struct Mapple {
  MiniTube source, oranges, covered;
  std::array<engine::Image*, 3> run{};
  engine::Image* last = nullptr;
  std::array<engine::Image*, kSlots> leaves{};
  Track<Vec3> path;
  Hand hand;
  IntroTrail* trail = nullptr;
};

// The leaf's own motions, as on the board: a shiver when tapped, and the fall.
void PoseLeaf(engine::Image* leaf, Vec3 rest, bool mirrored, float t, float tapped, float falls) {
  // Starts from the resting pose on each call, so a leaf outside both time windows is back in its
  // place, upright and opaque, with nothing carried over from the previous frame.
  Vec3 at = rest;
  float angle = 0, alpha = 1, scale = 1;
  // The shiver dies out linearly over 0.45 s. At k = 0.225 fade is 0.5, so the swing reaches at
  // most 4.5 instead of 9.
  if (float k = t - tapped; k >= 0 && k < 0.45f) {
    float fade = 1 - k / 0.45f;
    angle = std::sin(k * 48) * 9 * fade;
    scale = 1 + 0.06f * std::sin(k * 30) * fade;
  }
  // The fall assigns the angle instead of adding to it, so it would replace a shiver still
  // running. Here the tap's shiver is over at 1.25 s, before the orange block even lifts.
  if (t >= falls) {
    // Clamped at 1, so after 1.1 s the leaf stays 3.2 below its slot with alpha 0 rather than
    // falling on.
    float u = std::min(1.f, (t - falls) / 1.1f);
    // The squared u makes the leaf let go slowly and speed up: halfway through the time it has
    // dropped only 0.8 of the 3.2.
    at = rest + Vec3{std::sin(u * 7) * 0.35f, -3.2f * u * u, 0};
    angle = std::sin(u * 6) * 35 + 60 * u;
    // Opaque until u = 0.45, about half a second into the fall, then fading evenly: at u = 0.725
    // alpha is 0.5.
    alpha = 1 - std::max(0.f, (u - 0.45f) / 0.55f);
  }
  leaf->SetLocalPosition(at);
  // A mirrored leaf is flipped by the negative x scale below, so its angle changes sign too and it
  // tilts as a true mirror image. The sideways sway is the same for both kinds.
  leaf->SetLocalRotation(mirrored ? -angle : angle);
  leaf->SetLocalScale(Vec3{mirrored ? -scale : scale, scale, 1});
  leaf->color.a = alpha;
}

}  // namespace

IntroDemo BuildMappleDemo(engine::Node* stage) {
  MiniBoard b = AddBoard(stage);
  auto s = std::make_shared<Mapple>();
  s->source = AddTube(b, "Source", -2.1f, kSlots);
  s->oranges = AddTube(b, "Oranges", 0, kSlots);
  s->covered = AddTube(b, "Covered", 2.1f, kSlots);

  AddBlock(b, "Under", kCyan, s->source.Slot(0));
  s->last = AddBlock(b, "Last", kOrange, s->source.Slot(1));
  for (int k = 0; k < 3; ++k) s->run[size_t(k)] = AddBlock(b, "Orange" + std::to_string(k), kOrange, s->oranges.Slot(k));
  for (int k = 0; k < 3; ++k) AddBlock(b, "Covered" + std::to_string(k), kCovered[size_t(k)], s->covered.Slot(k));
  for (int k = 0; k < kSlots; ++k)
    s->leaves[size_t(k)] = AddPart(b.front, "Leaf" + std::to_string(k), board_art::MappleLeafArt(),
                                   {board_art::kTubeWidth * 1.08f, 1.12f}, s->covered.Slot(k));

  Flight move = FlightBetween(s->source, 1, s->oranges, 3, kLift, kFly);
  s->path = Track<Vec3>(move.from);
  AddFlight(s->path, move);
  // The last leaf lets go 0.18 s after falls and takes 1.1 s, so the leaves are gone 1.73 s after
  // the landing. That has to stay within kDuration.
  const float lands = move.Lands(), sorted = lands + 0.1f, falls = sorted + 0.35f;

  s->hand = AddHand(b);
  s->hand.Tap(kTapLeaves, s->covered.Slot(2)).Tap(kLift, s->source.Slot(3)).Tap(kFly, s->oranges.Slot(3));
  s->hand.Leave(kFly + 0.3f);
  s->trail = AddTrail(b, s->last, kOrange);

  IntroDemo demo;
  demo.anim = b.anim;
  demo.trails = {s->trail};
  BurstStyle leafy = SparkleStyle(engine::Color::Hex(0xff8a2a));
  leafy.count = 20;
  leafy.radius = 0.8f;
  demo.phaos = {AddBurst(b, "LeavesFall", s->covered.Slot(2), leafy),
                AddBurst(b, "Sorted", s->oranges.Slot(2), SparkleStyle(board_art::BallColor(kOrange)))};

  SetDemoClip(b, kDuration, {{kLift, "start"}, {lands, "end"}, {sorted, "event 1"}, {falls, "event 2"}},
              [s, lands, sorted, falls](float t) {
                s->last->SetLocalPosition(s->path.At(t));
                s->last->SetLocalScale(LandingSquash(t, lands) * SettledScale(t, sorted, 3));
                for (int k = 0; k < 3; ++k) s->run[size_t(k)]->SetLocalScale(SettledScale(t, sorted, k));
                s->oranges.sorted->color.a = SortedAlpha(t, sorted);
                // Leaves let go from the bottom up, 0.06 s apart, and the even ones are mirrored
                // so that neighbours look different. The rest position must be the slot the leaf
                // was built on, since PoseLeaf places it anew each frame.
                for (int k = 0; k < kSlots; ++k)
                  PoseLeaf(s->leaves[size_t(k)], s->covered.Slot(k), k % 2 == 0, t, kTapLeaves, falls + 0.06f * float(k));
                s->hand.Pose(t);
              });
  return demo;
}
