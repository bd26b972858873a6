// Reloader: the last orange finishes its layer; the reloader's lid sweeps down over it, the
// gear turns, and the lid lifts on the next layer, ready to be sorted in turn.
#include <array>
#include <cmath>
#include <memory>

#include "board/board_art.h"
#include "screens/intro/intro_demos.h"

using namespace intro;
using engine::Vec3;

namespace {

constexpr int kOrange = 5, kCyan = 6, kPink = 7;
constexpr float kDuration = 5.4f;
constexpr float kLift = 0.9f, kFly = 1.5f;
constexpr std::array<int, 4> kNextLayer = {kCyan, kPink, kPink, kCyan};

struct Refresh {
  MiniTube reloader, source;
  std::array<engine::Image*, 3> oranges{};
  engine::Image* last = nullptr;
  std::array<engine::Image*, 4> next{};
  engine::Image* lid = nullptr;
  engine::Image* gear = nullptr;
  engine::Image* arrowUp = nullptr;
  engine::Image* arrowDown = nullptr;
  float arrowUpY = 0, arrowDownY = 0;
  Track<Vec3> lastPath;
  Track<float> lidY;
  float restY = 0;
  Hand hand;
  IntroTrail* trail = nullptr;
};

}  // namespace

IntroDemo BuildRefreshDemo(engine::Node* stage) {
  MiniBoard b = AddBoard(stage);
  auto s = std::make_shared<Refresh>();
  const float kW = board_art::kTubeWidth;
  s->reloader = AddTube(b, "Reloader", -1.1f, 4);
  s->source = AddTube(b, "Source", 1.3f, 4);
  const float h = float(s->reloader.slots), x = s->reloader.x;

  // Cards of the layers still to come peek out behind the stack; the arrows say it reloads.
  AddPart(b.back, "Layers", board_art::MultiLayerArt(), {kW, h + 0.35f}, {x, kFootY - 0.06f, 0}, true);
  s->arrowUpY = kFootY + h + 0.35f;
  s->arrowDownY = kFootY - 0.52f;
  s->arrowUp = AddPart(b.front, "ArrowUp", board_art::ArrowArt(true), {0.5f, 0.34f}, {x, s->arrowUpY, 0});
  s->arrowDown = AddPart(b.front, "ArrowDown", board_art::ArrowArt(false), {0.4f, 0.27f}, {x, s->arrowDownY, 0});

  for (int k = 0; k < 3; ++k) s->oranges[size_t(k)] = AddBlock(b, "Orange" + std::to_string(k), kOrange, s->reloader.Slot(k));
  for (int k = 0; k < 4; ++k)
    s->next[size_t(k)] = AddBlock(b, "Next" + std::to_string(k), kNextLayer[size_t(k)], s->reloader.Slot(k));
  AddBlock(b, "Under", kPink, s->source.Slot(0));
  s->last = AddBlock(b, "Last", kOrange, s->source.Slot(1));

  // The lid rests above the rim, outside the clip that keeps it to the stack.
  auto* clip = b.front->AddChild<engine::ClipRect>("ReloaderClip");
  const float clipTop = h + 0.3f, clipBottom = -0.35f;
  clip->size = {kW + 0.5f, clipTop - clipBottom};
  clip->SetLocalPosition({x, kFootY + (clipTop + clipBottom) / 2, 0});
  const float lidHeight = h + 0.25f;
  s->restY = clipTop - (clipTop + clipBottom) / 2 + 0.2f;  // the lid and its shadow above the clip
  s->lid = AddPart(clip, "mVisualReloader", board_art::ReloaderShutterArt(), {kW + 0.12f, lidHeight}, {0, s->restY, 0}, true);
  s->gear = AddPart(clip, "Gear", board_art::ReloaderGearArt(), {0.6f, 0.6f}, {});

  Flight move = FlightBetween(s->source, 1, s->reloader, 3, kLift, kFly);
  s->lastPath = Track<Vec3>(move.from);
  AddFlight(s->lastPath, move);
  const float lands = move.Lands(), sorted = lands + 0.1f;
  const float sweep = sorted + 0.55f, covered = sweep + 0.35f, lifts = covered + 0.25f;
  const float downY = -0.2f - (clipTop + clipBottom) / 2;
  s->lidY = Track<float>(s->restY);
  s->lidY.Key(sweep, s->restY).Key(covered, downY, engine::Ease::OutQuad).Key(lifts, downY).Key(lifts + 0.5f, s->restY);

  s->hand = AddHand(b);
  s->hand.Tap(kLift, s->source.Slot(3)).Tap(kFly, s->reloader.Slot(3)).Leave(kFly + 0.3f);
  s->trail = AddTrail(b, s->last, kOrange);

  IntroDemo demo;
  demo.anim = b.anim;
  demo.trails = {s->trail};
  demo.phaos = {AddBurst(b, "NextLayer", s->reloader.Slot(2), SparkleStyle(engine::Color::Hex(0x5fe6ff)))};

  SetDemoClip(b, kDuration, {{kLift, "start"}, {lands, "end"}, {covered, "event"}},
              [s, lands, sorted, sweep, covered, lifts, lidHeight](float t) {
                const bool swapped = t >= covered;
                s->last->SetLocalPosition(s->lastPath.At(t));
                s->last->SetLocalScale(LandingSquash(t, lands) * SettledScale(t, sorted, 3));
                s->last->SetActive(!swapped);
                for (int k = 0; k < 3; ++k) {
                  s->oranges[size_t(k)]->SetLocalScale(SettledScale(t, sorted, k));
                  s->oranges[size_t(k)]->SetActive(!swapped);
                }
                for (auto* n : s->next) n->SetActive(swapped);
                s->reloader.sorted->color.a = swapped ? 0 : SortedAlpha(t, sorted);

                const float y = s->lidY.At(t);
                s->lid->SetLocalPosition({0, y, 0});
                s->gear->SetLocalPosition({0, y + lidHeight / 2, 0});
                // The gear spins while the lid works, and turns back to rest before it lifts.
                float spin = Phase(t, sweep, covered) * 360 - Phase(t, covered, lifts, engine::Ease::OutQuad) * 360;
                s->gear->SetLocalRotation(-spin * 2);
                // The arrows keep saying that more layers are to come.
                float bob = 0.06f * std::sin(t * 6.2832f * 1.2f);
                s->arrowUp->SetLocalPosition({s->reloader.x, s->arrowUpY + bob, 0});
                s->arrowDown->SetLocalPosition({s->reloader.x, s->arrowDownY - bob, 0});
                s->hand.Pose(t);
              });
  return demo;
}
