// Curtain: a red curtain hides a stack. The last red finishes the red stack, and every red
// curtain flies up and away, showing the blocks behind it.
#include <array>
#include <cmath>
#include <memory>

#include "board/board_art.h"
#include "screens/intro/intro_demos.h"

using namespace intro;
using engine::Vec3;

namespace {

constexpr int kRed = 0, kGreen = 2, kYellow = 3;
constexpr float kDuration = 5.4f;
constexpr float kLift = 0.9f, kFly = 1.5f;
// Bottom to top, for slots 0 to 2 of the curtained stack. The loop that builds these blocks runs
// to a literal 3, so the array and that loop have to change together.
constexpr std::array<int, 3> kBehind = {kGreen, kYellow, kGreen};

// Everything the pose callback touches after BuildCurtainDemo has returned. The callback captures
// the shared_ptr by value, which keeps these pointers and the path alive for as long as the
// callback itself exists.
struct Curtain {
  MiniTube reds, source, curtained;
  std::array<engine::Image*, 3> redRun{};
  engine::Image* last = nullptr;
  engine::Image* drape = nullptr;
  engine::Image* medal = nullptr;
  engine::Image* flying = nullptr;
  float hangY = 0;
  Track<Vec3> path;
  Hand hand;
  IntroTrail* trail = nullptr;
};

}  // namespace

IntroDemo BuildCurtainDemo(engine::Node* stage) {
  MiniBoard b = AddBoard(stage);
  auto s = std::make_shared<Curtain>();
  s->reds = AddTube(b, "Reds", -2.1f, 4);
  s->source = AddTube(b, "Source", 0, 4);
  s->curtained = AddTube(b, "Curtained", 2.1f, 4);

  // The run fills slots 0 to 2 and leaves slot 3 open, which is where the flight below ends.
  for (int k = 0; k < 3; ++k) s->redRun[size_t(k)] = AddBlock(b, "Red" + std::to_string(k), kRed, s->reds.Slot(k));
  AddBlock(b, "Under", kYellow, s->source.Slot(0));
  s->last = AddBlock(b, "Last", kRed, s->source.Slot(1));
  for (int k = 0; k < 3; ++k) AddBlock(b, "Behind" + std::to_string(k), kBehind[size_t(k)], s->curtained.Slot(k));

  // The curtain hangs from a rod above the stack down over its base; the medal names its colour.
  const float h = float(s->curtained.slots), width = board_art::kTubeWidth + 0.34f;
  s->hangY = kFootY - 0.6f;
  // The drape and its flying copy share one size and one starting place, so swapping one for the
  // other at the opening causes no jump. With four slots both are 4 + 1.75 = 5.75 high.
  s->drape = AddPart(b.front, "sprCurtain", board_art::CurtainArt(kRed), {width, h + 1.75f}, {s->curtained.x, s->hangY, 0}, true);
  s->flying = AddPart(b.front, "sprCurtainVisualFlying", board_art::CurtainFlyingArt(kRed), {width, h + 1.75f},
                      {s->curtained.x, s->hangY, 0}, true);
  s->medal = AddPart(b.front, "sprCurtainId", board_art::CurtainSignalArt(kRed), {0.74f, 0.74f},
                     {s->curtained.x, kFootY + h - 0.7f, 0});

  Flight move = FlightBetween(s->source, 1, s->reds, 3, kLift, kFly);
  s->path = Track<Vec3>(move.from);
  AddFlight(s->path, move);
  // Each beat hangs on the landing, so moving kLift or kFly shifts the finish and the opening with
  // it. The curtain opens 0.55 s after the landing and needs 0.5 s more to fade, so the landing
  // has to come before 4.35 s to fit in kDuration.
  const float lands = move.Lands(), sorted = lands + 0.1f, opens = sorted + 0.45f;

  s->hand = AddHand(b);
  // The taps use the same kLift and kFly as the flight; with separate numbers the hand would drift
  // away from the block it seems to move.
  s->hand.Tap(kLift, s->source.Slot(3)).Tap(kFly, s->reds.Slot(3)).Leave(kFly + 0.3f);
  s->trail = AddTrail(b, s->last, kRed);

  IntroDemo demo;
  demo.anim = b.anim;
  demo.trails = {s->trail};
  BurstStyle cloth = SparkleStyle(board_art::BallColor(kRed));
  cloth.shape = engine::ParticleShape::Square;
  cloth.count = 26;
  cloth.radius = 0.6f;
  demo.phaos = {AddBurst(b, "Opens", s->curtained.Slot(2), cloth),
                AddBurst(b, "Sorted", s->reds.Slot(2), SparkleStyle(board_art::BallColor(kRed)))};

  SetDemoClip(b, kDuration, {{kLift, "start"}, {lands, "end"}, {sorted, "event 1"}, {opens, "event 2"}},
              [s, lands, sorted, opens](float t) {
                s->last->SetLocalPosition(s->path.At(t));
                // The landing squash and the settling wave both want the scale, so they are
                // multiplied rather than set one after the other, which would lose the first. The
                // 3 is the block's slot in the finished stack, following on from 0 to 2 in the
                // loop below.
                s->last->SetLocalScale(LandingSquash(t, lands) * SettledScale(t, sorted, 3));
                for (int k = 0; k < 3; ++k) s->redRun[size_t(k)]->SetLocalScale(SettledScale(t, sorted, k));
                s->reds.sorted->color.a = SortedAlpha(t, sorted);
                // Opening: the curtain and its medal go at once, and a light copy flies up and fades.
                const bool open = t >= opens;
                s->drape->SetActive(!open);
                s->medal->SetActive(!open);
                float fly = Phase(t, opens, opens + 0.5f, engine::Ease::OutQuad);
                // Both tests are needed: fly is also below 1 before the opening, when the copy
                // would otherwise show over the drape. Halfway, at fly = 0.5, it has risen by 1
                // and its alpha is 0.5.
                s->flying->SetActive(open && fly < 1);
                s->flying->SetLocalPosition({s->curtained.x, s->hangY + 2 * fly, 0});
                s->flying->color.a = 1 - fly;
                // 6.2832 is about two pi, so the medal pulses once a second between 0.95 and 1.05
                // of its size.
                s->medal->SetLocalScale(1 + 0.05f * std::sin(t * 6.2832f));
                s->hand.Pose(t);
              });
  return demo;
}
