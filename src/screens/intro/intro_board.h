#pragma once
// The little board each introduction plays on: stacks, blocks and special parts made of the
// board's own pictures at the board's own proportions, so a player meets in the popup
// exactly what the level will show. Everything is laid out in board units (one slot is one
// unit) under a root scaled to canvas units.
//
// Drawing order is fixed by layers made up front, back to front: glows and layer cards,
// stack bodies, trails, blocks, parts over the blocks (frames, frost, curtains, leaves), effects and
// the tutorial hand.
#include <string>

#include "engine/display.h"
#include "engine/particles.h"
#include "engine/skeleton.h"
#include "screens/intro/intro_track.h"

namespace intro {

// Canvas units per board unit.
inline constexpr float kUnit = 100;
// Where slot 0 of every stack stands, in board units below the board's middle.
inline constexpr float kFootY = -2.3f;

struct MiniBoard {
  engine::SkeletonAnim* anim = nullptr;  // the board's root and the popup's animation view
  engine::CanvasGroup* fade = nullptr;   // the whole board, faded at the seam of the loop
  engine::Node* back = nullptr;
  engine::Node* tubes = nullptr;
  engine::Node* trails = nullptr;
  engine::Node* blocks = nullptr;
  engine::Node* front = nullptr;
  engine::Node* fx = nullptr;
  engine::Node* top = nullptr;
};
// A board in the middle of `stage`, named "animation view" after its role; `raise` (board
// units) centres boards of shorter stacks.
MiniBoard AddBoard(engine::Node* stage, float raise = 0);

// Pictures of a stack's body and base (an ordinary stack unless told).
struct TubeLook {
  engine::ArtRef body;
  engine::ArtRef base;
};

struct MiniTube {
  engine::Image* body = nullptr;
  engine::Image* base = nullptr;
  engine::Image* sorted = nullptr;  // the sorted glow; transparent until a pose fades it in
  int slots = 4;
  float x = 0;

  float Rim() const { return kFootY + float(slots) + 0.06f; }
  // Centre of the block in slot k.
  engine::Vec3 Slot(int k) const { return {x, kFootY + float(k) + 0.5f, 0}; }
  // The height at which a flying block passes over this stack.
  engine::Vec3 Peak() const { return {x, Rim() + 0.62f, 0}; }
};
MiniTube AddTube(const MiniBoard& board, const std::string& name, float x, int slots, TubeLook look = {});

// A picture in board units; a standing part's position is its foot.
engine::Image* AddPart(engine::Node* layer, const std::string& name, engine::ArtRef art, engine::Vec2 size,
                       engine::Vec3 at, bool standing = false);
engine::Image* AddBlock(const MiniBoard& board, const std::string& name, int colorId, engine::Vec3 at);

// A block's move as the board makes it: lifted one slot when its stack is tapped, then, when
// the destination is tapped at `flyAt`, up to the cruise height, across and down into its slot.
struct Flight {
  engine::Vec3 from, to;
  float cruiseY = 0;
  float liftAt = 0, flyAt = 0;
  engine::Vec3 Lifted() const { return from + engine::Vec3{0, kLiftHeight, 0}; }
  float Lands() const { return flyAt + kUp + kAcross + kDrop; }
  static constexpr float kLiftHeight = 1, kLift = 0.25f, kUp = 0.14f, kAcross = 0.28f, kDrop = 0.2f;
};
Flight FlightBetween(const MiniTube& src, int srcSlot, const MiniTube& dst, int dstSlot, float liftAt, float flyAt);
// Appends the move to a block's track: it rests at `from` until the lift.
void AddFlight(Track<engine::Vec3>& track, const Flight& f);
// Appends a lift and, from `dropAt`, the run dropped back into its slot.
void AddLiftAndDrop(Track<engine::Vec3>& track, engine::Vec3 from, float liftAt, float dropAt);

// The tutorial hand that taps the stacks, and the ring each tap leaves.
struct Hand {
  engine::Node* root = nullptr;  // at the fingertip
  engine::Image* picture = nullptr;
  engine::Image* ring = nullptr;
  Track<engine::Vec3> path;
  Track<float> alpha;
  std::vector<float> taps;
  // Each tap: the hand travels to `at`, presses at `t` and leaves a ring.
  Hand& Tap(float t, engine::Vec3 at);
  // After the last tap: the hand leaves and fades.
  Hand& Leave(float t);
  void Pose(float t) const;
};
Hand AddHand(const MiniBoard& board);

// Effects, in board units.
struct BurstStyle {
  engine::Color from = engine::Color::White();
  engine::Color to = engine::Color::White().WithAlpha(0);
  engine::ParticleShape shape = engine::ParticleShape::Star;
  int count = 18;
  float speedMin = 1.5f, speedMax = 4;
  float sizeFrom = 0.24f, sizeTo = 0.04f;
  float lifeMin = 0.4f, lifeMax = 0.75f;
  float gravity = -4;
  float direction = 90, spread = 360;
  float radius = 0.1f;
};
engine::ParticleBurst* AddBurst(const MiniBoard& board, const std::string& name, engine::Vec3 at, const BurstStyle& style);
BurstStyle SparkleStyle(engine::Color tint);  // gold stars of a finished stack, tinted
BurstStyle PuffStyle(engine::Color tint);     // a soft puff where something is refused
BurstStyle SnowStyle();                       // frost crystals

// A trail behind a flying block: it streams while it is switched on, and is off at first.
// It sits under the blocks' layer and follows its block there.
class IntroTrail : public engine::ParticleBurst {
 public:
  explicit IntroTrail(std::string name = "Trail") : ParticleBurst(std::move(name)) {}
  engine::Node* follow = nullptr;  // a block of the same board
  // Tints the trail for a block of that colour.
  void SetBlockColour(int colorId);
  void OnEnable() override {
    Follow();
    Play();
  }
  void Update() override {
    Follow();
    ParticleBurst::Update();
  }

 private:
  void Follow() {
    if (follow) SetLocalPosition(follow->LocalPosition());
  }
};
IntroTrail* AddTrail(const MiniBoard& board, engine::Image* block, int colorId);

// Alpha of the board at time t of a loop of `duration`: in at the start, out at the end.
float LoopFade(float t, float duration);

}  // namespace intro
