// Spawner: its run of greens goes out onto the green stack, which is finished; the empty
// spawner then hands out its next layer and its count of layers left goes down.
#include <array>
#include <memory>

#include "board/board_art.h"
#include "engine/display.h"
#include "screens/intro/intro_demos.h"

using namespace intro;
using engine::Vec3;

namespace {

constexpr int kGreen = 2, kYellow = 3, kPurple = 4;
constexpr int kRun = 3;
constexpr float kDuration = 5.0f;
constexpr float kLift = 0.9f, kFly = 1.5f;
constexpr float kBetweenBlocks = 0.09f;  // the run leaves block by block
constexpr std::array<int, 3> kNextLayer = {kPurple, kYellow, kPurple};

struct Spawner {
  MiniTube spawner, target;
  std::array<engine::Image*, kRun> run{};
  std::array<Track<Vec3>, kRun> paths;
  std::array<float, kRun> lands{};
  std::array<engine::Image*, 3> next{};
  engine::Image* waiting = nullptr;
  engine::TextLabel* count = nullptr;
  engine::Node* countHolder = nullptr;
  Hand hand;
};

}  // namespace

IntroDemo BuildSpawnerDemo(engine::Node* stage) {
  MiniBoard b = AddBoard(stage);
  auto s = std::make_shared<Spawner>();
  const float kW = board_art::kTubeWidth;
  s->spawner = AddTube(b, "Spawner", -1.2f, 3, {board_art::SpawnerBodyArt(), nullptr});
  s->spawner.base->SetActive(false);  // a spawner stands in its housing, without a base
  s->target = AddTube(b, "Target", 1.2f, 4);

  s->waiting = AddBlock(b, "Waiting", kGreen, s->target.Slot(0));
  for (int k = 0; k < kRun; ++k) s->run[size_t(k)] = AddBlock(b, "Green" + std::to_string(k), kGreen, s->spawner.Slot(k));
  for (int k = 0; k < 3; ++k)
    s->next[size_t(k)] = AddBlock(b, "Next" + std::to_string(k), kNextLayer[size_t(k)], s->spawner.Slot(k));

  // The housing over the blocks, and the count of layers still to come in its hood.
  const float h = float(s->spawner.slots);
  AddPart(b.front, "Head", board_art::SpawnerHeadArt(), {kW + 0.26f, h + 0.82f}, {s->spawner.x, kFootY - 0.06f, 0}, true);
  s->countHolder = b.front->AddChild<engine::Node>("SpawnerText");
  s->countHolder->SetLocalPosition({s->spawner.x, kFootY + h + 0.5f, 0});
  s->count = s->countHolder->AddChild<engine::TextLabel>("txtSpawnerRemaining");
  s->count->fontSize = 0.46f;
  s->count->bold = true;
  s->count->color = engine::Color::Hex(0xeafffb);
  s->count->outlineWidth = 0.05f;
  s->count->outlineColor = engine::Color::Hex(0x0a2a30);

  // The top block leaves first and lands lowest.
  IntroDemo demo;
  for (int i = 0; i < kRun; ++i) {
    int from = kRun - 1 - i, to = 1 + i;
    Flight f = FlightBetween(s->spawner, from, s->target, to, kLift, kFly + kBetweenBlocks * float(i));
    s->paths[size_t(from)] = Track<Vec3>(f.from);
    AddFlight(s->paths[size_t(from)], f);
    s->lands[size_t(from)] = f.Lands();
    demo.trails.push_back(AddTrail(b, s->run[size_t(from)], kGreen));
  }
  const float lastLands = s->lands[0];
  const float sorted = lastLands + 0.1f, handsOut = sorted + 0.55f;

  s->hand = AddHand(b);
  s->hand.Tap(kLift, s->spawner.Slot(2)).Tap(kFly, s->target.Slot(3)).Leave(kFly + 0.3f);

  demo.anim = b.anim;
  demo.phaos = {AddBurst(b, "Sorted", s->target.Slot(2), SparkleStyle(board_art::BallColor(kGreen))),
                AddBurst(b, "HandsOut", s->spawner.Slot(1), SparkleStyle(engine::Color::Hex(0x39d2c0)))};

  SetDemoClip(b, kDuration, {{kLift, "start"}, {lastLands, "end"}, {sorted, "event 1"}, {handsOut, "event 2"}},
              [s, sorted, handsOut](float t) {
                for (int k = 0; k < kRun; ++k) {
                  s->run[size_t(k)]->SetLocalPosition(s->paths[size_t(k)].At(t));
                  int slot = kRun - k;  // where it lands in the target
                  s->run[size_t(k)]->SetLocalScale(LandingSquash(t, s->lands[size_t(k)]) * SettledScale(t, sorted, slot));
                }
                s->waiting->SetLocalScale(SettledScale(t, sorted, 0));
                s->target.sorted->color.a = SortedAlpha(t, sorted);
                // The next layer grows into the empty spawner, one block after another.
                for (int k = 0; k < 3; ++k) {
                  float grow = PopIn(t, handsOut + 0.07f * float(k), 0.3f);
                  s->next[size_t(k)]->SetActive(grow > 0.001f);
                  s->next[size_t(k)]->SetLocalScale(grow);
                }
                s->count->text = t < handsOut ? "2" : "1";
                float punch = Phase(t, handsOut, handsOut + 0.1f) - Phase(t, handsOut + 0.1f, handsOut + 0.3f);
                s->countHolder->SetLocalScale(1 + 0.35f * punch);
                s->hand.Pose(t);
              });
  return demo;
}
