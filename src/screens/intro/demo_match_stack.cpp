// Special colour: the blue stack shows the colour it takes in its next slot. A red block is
// refused (a cross over the stack, and the red drops back with a shake); a blue one is taken
// and finishes the stack.
#include <array>
#include <cmath>
#include <memory>

#include "board/board_art.h"
#include "screens/intro/intro_demos.h"

using namespace intro;
using engine::Vec3;

namespace {

constexpr int kRed = 0, kBlue = 1, kGreen = 2, kYellow = 3;
constexpr float kDuration = 5.4f;
constexpr float kLiftRed = 0.9f, kRefuse = 1.5f, kDropRed = 1.9f;
constexpr float kLiftBlue = 2.7f, kFlyBlue = 3.3f;

struct MatchStack {
  MiniTube redSource, blueSource, colour;
  engine::Image* red = nullptr;
  engine::Image* blue = nullptr;
  engine::Image* marker = nullptr;
  engine::Image* refused = nullptr;
  std::array<engine::Image*, 2> taken{};
  Track<Vec3> redPath, bluePath;
  Flight blueMove;
  Hand hand;
  IntroTrail* trail = nullptr;
};

}  // namespace

IntroDemo BuildMatchStackDemo(engine::Node* stage) {
  MiniBoard b = AddBoard(stage, 0.5f);
  auto s = std::make_shared<MatchStack>();
  s->redSource = AddTube(b, "RedSource", -2.1f, 3);
  s->blueSource = AddTube(b, "BlueSource", 0, 3);
  s->colour = AddTube(b, "ColourStack", 2.1f, 3,
                      {board_art::TubeSignalArt(kBlue), board_art::TubeBaseSignalArt(kBlue)});

  const float ball = board_art::kBallSize;
  // The marker of the required colour waits in the next free slot, over the stack's glass.
  s->marker = AddPart(b.tubes, "Marker", board_art::BallSignalArt(kBlue), {ball, ball}, s->colour.Slot(2));
  for (int k = 0; k < 2; ++k) s->taken[size_t(k)] = AddBlock(b, "Taken" + std::to_string(k), kBlue, s->colour.Slot(k));
  for (int k = 0; k < 2; ++k) {
    AddBlock(b, "UnderRed" + std::to_string(k), kGreen, s->redSource.Slot(k));
    AddBlock(b, "UnderBlue" + std::to_string(k), kYellow, s->blueSource.Slot(k));
  }
  s->red = AddBlock(b, "Red", kRed, s->redSource.Slot(2));
  s->blue = AddBlock(b, "Blue", kBlue, s->blueSource.Slot(2));
  s->refused = AddPart(b.top, "Refused", board_art::NotPlaceArt(), {0.8f, 0.8f}, s->colour.Peak());

  s->redPath = Track<Vec3>(s->redSource.Slot(2));
  AddLiftAndDrop(s->redPath, s->redSource.Slot(2), kLiftRed, kDropRed);
  s->blueMove = FlightBetween(s->blueSource, 2, s->colour, 2, kLiftBlue, kFlyBlue);
  s->bluePath = Track<Vec3>(s->blueMove.from);
  AddFlight(s->bluePath, s->blueMove);

  s->hand = AddHand(b);
  s->hand.Tap(kLiftRed, s->redSource.Slot(2)).Tap(kRefuse, s->colour.Slot(2));
  s->hand.Tap(kLiftBlue, s->blueSource.Slot(2)).Tap(kFlyBlue, s->colour.Slot(2)).Leave(kFlyBlue + 0.3f);

  s->trail = AddTrail(b, s->red, kRed);
  const float redBack = kDropRed + Flight::kLift, blueLands = s->blueMove.Lands();
  const float sorted = blueLands + 0.1f;

  IntroDemo demo;
  demo.anim = b.anim;
  demo.trails = {s->trail};
  demo.phaos = {AddBurst(b, "Taken", s->colour.Slot(2), SparkleStyle(board_art::BallColor(kBlue))),
                AddBurst(b, "Refused", s->colour.Peak(), PuffStyle(board_art::BallColor(kRed)))};

  SetDemoClip(b, kDuration,
              {{kLiftRed, "start"}, {kRefuse, "event 1"}, {redBack, "end"},
               {kLiftBlue, "start"}, {blueLands, "end"}, {blueLands, "event 2"}},
              [s, redBack, blueLands, sorted](float t) {
                // Refused: the lifted red shakes its head, then drops back.
                Vec3 red = s->redPath.At(t);
                float shake = Phase(t, kRefuse, kDropRed);
                if (shake > 0 && shake < 1) red.x += 0.16f * std::sin(shake * 6.2832f * 3) * (1 - shake);
                s->red->SetLocalPosition(red);
                s->red->SetLocalScale(LandingSquash(t, redBack));
                float cross = PopIn(t, kRefuse, 0.25f) * (1 - Phase(t, kDropRed + 0.2f, kDropRed + 0.45f));
                s->refused->SetActive(cross > 0.001f);
                s->refused->SetLocalScale(cross);

                s->blue->SetLocalPosition(s->bluePath.At(t));
                s->blue->SetLocalScale(LandingSquash(t, blueLands) * SettledScale(t, sorted, 2));
                for (int k = 0; k < 2; ++k) s->taken[size_t(k)]->SetLocalScale(SettledScale(t, sorted, k));
                s->colour.sorted->color.a = SortedAlpha(t, sorted);
                // The marker breathes while it waits for its colour and goes when it is taken.
                s->marker->SetLocalScale(1 + 0.06f * std::sin(t * 6.2832f * 1.2f));
                s->marker->color.a = 1 - Phase(t, blueLands - 0.1f, blueLands);

                s->trail->follow = t < kLiftBlue ? s->red : s->blue;
                s->trail->SetBlockColour(t < kLiftBlue ? kRed : kBlue);
                s->hand.Pose(t);
              });
  return demo;
}
