// Storage: the blue block on top of the reds is parked in the storage stack, on a green one
// (a storage stack is never sorted), which frees the reds to be finished.
#include <array>
#include <memory>

#include "board/board_art.h"
#include "screens/intro/intro_demos.h"

using namespace intro;
using engine::Vec3;

namespace {

constexpr int kRed = 0, kBlue = 1, kGreen = 2;
constexpr float kDuration = 5.2f;
// The two moves: blue into storage, then the last red onto the reds.
constexpr float kLiftBlue = 0.9f, kFlyBlue = 1.5f;
// The blue block has to be down before kLiftRed: the red flies into the slot the blue leaves, and
// the single trail changes over to the red at this time.
constexpr float kLiftRed = 2.7f, kFlyRed = 3.3f;

struct Storage {
  MiniTube single, reds, storage;
  engine::Image* blue = nullptr;
  engine::Image* lastRed = nullptr;
  std::array<engine::Image*, 3> redRun{};
  Track<Vec3> bluePath, redPath;
  Flight blueMove, redMove;
  Hand hand;
  IntroTrail* trail = nullptr;
};

}  // namespace

IntroDemo BuildStorageDemo(engine::Node* stage) {
  MiniBoard b = AddBoard(stage);
  auto s = std::make_shared<Storage>();
  s->single = AddTube(b, "Single", -2.1f, 4);
  s->reds = AddTube(b, "Reds", 0, 4);
  s->storage = AddTube(b, "Storage", 2.1f, 4);
  AddPart(b.tubes, "StorageFrame", board_art::StorageFrameArt(), {board_art::kTubeWidth + 0.24f, 4},
          {s->storage.x, kFootY, 0}, true);

  for (int k = 0; k < 3; ++k) s->redRun[size_t(k)] = AddBlock(b, "Red" + std::to_string(k), kRed, s->reds.Slot(k));
  // Takes slot 0 of the storage stack, which is why the blue block's flight ends in slot 1.
  AddBlock(b, "Parked", kGreen, s->storage.Slot(0));
  // Starts in slot 3 of the reds, the very place the last red needs, so the order of the two moves
  // can't be swapped.
  s->blue = AddBlock(b, "Blue", kBlue, s->reds.Slot(3));
  s->lastRed = AddBlock(b, "LastRed", kRed, s->single.Slot(0));

  s->blueMove = FlightBetween(s->reds, 3, s->storage, 1, kLiftBlue, kFlyBlue);
  // Ends in slot 3 of the reds, where the blue flight starts. A different number of reds in the
  // run would change this index, the blue block's slot and the settling index 3 in the callback.
  s->redMove = FlightBetween(s->single, 0, s->reds, 3, kLiftRed, kFlyRed);
  s->bluePath = Track<Vec3>(s->blueMove.from);
  AddFlight(s->bluePath, s->blueMove);
  s->redPath = Track<Vec3>(s->redMove.from);
  AddFlight(s->redPath, s->redMove);

  s->hand = AddHand(b);
  s->hand.Tap(kLiftBlue, s->reds.Slot(3)).Tap(kFlyBlue, s->storage.Slot(3));
  s->hand.Tap(kLiftRed, s->single.Slot(3)).Tap(kFlyRed, s->reds.Slot(3)).Leave(kFlyRed + 0.3f);

  // One trail, behind whichever block is in the air.
  s->trail = AddTrail(b, s->blue, kBlue);
  const float blueLands = s->blueMove.Lands(), redLands = s->redMove.Lands();
  // Counted from the red's landing, not the blue's: parking the blue block finishes nothing.
  const float sorted = redLands + 0.1f;

  IntroDemo demo;
  demo.anim = b.anim;
  demo.trails = {s->trail};
  demo.phaos = {AddBurst(b, "Parked", s->storage.Slot(1), SparkleStyle(board_art::BallColor(kBlue))),
                AddBurst(b, "Sorted", s->reds.Slot(2), SparkleStyle(board_art::BallColor(kRed)))};

  // One clip holds two moves, so the start and end events each occur twice, and the blue's landing
  // raises both an end and event 1 at the same moment.
  SetDemoClip(b, kDuration,
              {{kLiftBlue, "start"}, {blueLands, "end"}, {blueLands, "event 1"},
               {kLiftRed, "start"}, {redLands, "end"}, {sorted, "event 2"}},
              [s, blueLands, redLands, sorted](float t) {
                s->blue->SetLocalPosition(s->bluePath.At(t));
                // Only the squash here, without the settling wave the reds get, because the blue
                // block is not part of the finished stack.
                s->blue->SetLocalScale(LandingSquash(t, blueLands));
                s->lastRed->SetLocalPosition(s->redPath.At(t));
                s->lastRed->SetLocalScale(LandingSquash(t, redLands) * SettledScale(t, sorted, 3));
                for (int k = 0; k < 3; ++k) s->redRun[size_t(k)]->SetLocalScale(SettledScale(t, sorted, k));
                s->reds.sorted->color.a = SortedAlpha(t, sorted);
                // The target and the colour switch on the same test; with different times the
                // trail would follow one block in the other's colour. Between the two flights it
                // stays with the blue block.
                s->trail->follow = t < kLiftRed ? s->blue : s->lastRed;
                s->trail->SetBlockColour(t < kLiftRed ? kBlue : kRed);
                s->hand.Pose(t);
              });
  return demo;
}
