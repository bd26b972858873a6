// Ice: a blue block dropped on the ice stack freezes where it lands; tapping the ice stack
// afterwards lifts nothing, it only shivers and snows.
#include <cmath>
#include <memory>

#include "board/board_art.h"
#include "screens/intro/intro_demos.h"

using namespace intro;
using engine::Vec3;

namespace {

constexpr int kBlue = 1, kPurple = 4;
constexpr float kDuration = 5.0f;
constexpr float kLift = 0.9f, kFly = 1.5f, kTapIce = 3.2f;

struct Ice {
  MiniTube source, ice;
  engine::Image* block = nullptr;
  engine::Image* frost = nullptr;
  engine::Image* frozen = nullptr;
  Track<Vec3> path;
  Hand hand;
  IntroTrail* trail = nullptr;
};

}  // namespace

IntroDemo BuildIceDemo(engine::Node* stage) {
  MiniBoard b = AddBoard(stage);
  auto s = std::make_shared<Ice>();
  const float ball = board_art::kBallSize;
  s->source = AddTube(b, "Source", -1.2f, 4);
  s->ice = AddTube(b, "Ice", 1.2f, 4);

  AddBlock(b, "Under", kPurple, s->source.Slot(0));
  s->block = AddBlock(b, "Blue", kBlue, s->source.Slot(1));
  s->frozen = AddBlock(b, "Frozen", kBlue, s->ice.Slot(0));
  // Frost over each frozen block, then the frosted glass over the whole stack.
  AddPart(b.front, "FrozenIce", board_art::BallIceArt(), {ball * 1.08f, ball * 1.08f}, s->ice.Slot(0));
  s->frost = AddPart(b.front, "BlueIce", board_art::BallIceArt(), {ball * 1.08f, ball * 1.08f}, s->ice.Slot(1));
  AddPart(b.front, "IceGlass", board_art::IceTubeArt(), {board_art::kTubeWidth, float(s->ice.slots) + 0.12f},
          {s->ice.x, kFootY - 0.06f, 0}, true);

  Flight move = FlightBetween(s->source, 1, s->ice, 1, kLift, kFly);
  s->path = Track<Vec3>(move.from);
  AddFlight(s->path, move);
  const float lands = move.Lands(), freezes = lands + 0.05f;

  s->hand = AddHand(b);
  s->hand.Tap(kLift, s->source.Slot(3)).Tap(kFly, s->ice.Slot(3)).Tap(kTapIce, s->ice.Slot(3)).Leave(kTapIce + 0.3f);
  s->trail = AddTrail(b, s->block, kBlue);

  IntroDemo demo;
  demo.anim = b.anim;
  demo.trails = {s->trail};
  BurstStyle snow = SnowStyle();
  snow.direction = 90;
  snow.spread = 150;
  snow.gravity = -2.6f;
  demo.phaos = {AddBurst(b, "Freeze", s->ice.Slot(1), SnowStyle()),
                AddBurst(b, "Snow", Vec3{s->ice.x, s->ice.Rim(), 0}, snow)};

  SetDemoClip(b, kDuration, {{kLift, "start"}, {lands, "end"}, {freezes, "event 1"}, {kTapIce, "event 2"}},
              [s, lands, freezes](float t) {
                s->block->SetLocalPosition(s->path.At(t));
                s->block->SetLocalScale(LandingSquash(t, lands));
                // The frost closes over the block as it lands.
                float ice = Phase(t, freezes, freezes + 0.3f, engine::Ease::OutQuad);
                s->frost->SetActive(ice > 0.001f);
                s->frost->color.a = ice;
                s->frost->SetLocalScale(1.25f - 0.25f * ice);
                // A tap on the ice lifts nothing: the frozen blocks only shiver.
                float shiver = Phase(t, kTapIce, kTapIce + 0.4f);
                float angle = shiver > 0 && shiver < 1 ? 7 * std::sin(shiver * 6.2832f * 3) * (1 - shiver) : 0;
                s->block->SetLocalRotation(angle);
                s->frost->SetLocalRotation(angle);
                s->frozen->SetLocalRotation(-angle * 0.6f);
                s->hand.Pose(t);
              });
  return demo;
}
