/*
 * Builds a block's node tree in two stages: the bare block with its picture, and the parts added
 * when they are first needed. CreateBall works on a detached block, hangs the picture under a
 * sorting group, has block_look dress it and only then hands it to the parent. The AddBall
 * functions return at once when their field is already set, so a repeated call leaves a single
 * part. The outline's aura and the done effect take their colour from ball.id when built, so the
 * id must be set first.
 */
#include "board/ball_template.h"

#include <memory>

#include "board/block_look.h"
#include "board/board_art.h"
#include "engine/display.h"
#include "engine/particles.h"

namespace {

using engine::Sprite;
using engine::Vec3;

constexpr float kPictureY = board_art::kSlotHeight * 0.5f;

// A trail flows only while its block moves, the way a trail renderer draws nothing behind
// a block at rest; it stays switched on once the block was first picked up.
class BallTrail : public engine::ParticleBurst {
 public:
  BallTrail() : ParticleBurst("MoveEff") {}

  // Takes the current place as the starting point, so a jump made while the trail was off is not
  // read as movement on the first update.
  void OnEnable() override { last_ = WorldPosition(); }

  void Update() override {
    Vec3 now = WorldPosition();
    // Movement is measured per update, not per second: a shift of 0.003 units between two updates
    // counts as rest, a shift of 0.01 as flight.
    bool moving = engine::Distance(now, last_) > kStillDistance;
    last_ = now;
    if (moving && !IsEmitting())
      Play();
    else if (!moving && IsEmitting())
      Stop();
    ParticleBurst::Update();
  }

 private:
  static constexpr float kStillDistance = 0.004f;
  Vec3 last_{};
};

// Orders used inside one block: aura -2, picture 0, colour symbol 1, ice 2, hidden cover 3, ring
// 4. A new part has to fit between these.
Sprite* AddPicture(engine::Node* parent, const char* name, engine::ArtRef art, float size, int order) {
  auto* s = parent->AddChild<Sprite>(name);
  s->art = std::move(art);
  s->size = {size, size};
  s->sortingLayer = "Ball";
  s->sortingOrder = order;
  return s;
}

// Where a block's parts go: inside its sorting group, so they move between drawing layers
// with the block.
engine::Node* PartsRoot(Ball& ball) {
  if (ball.sortingGroup) return ball.sortingGroup;
  return &ball;
}

}  // namespace

// Particles end in the block's own colour at alpha 0, so they fade out instead of vanishing at
// full strength.
void ColourBallTrail(engine::ParticleBurst& trail, int colorId) {
  trail.startColor = board_art::TrailColor(colorId);
  trail.endColor = board_art::BlockColor(colorId).WithAlpha(0);
}

std::unique_ptr<engine::Node> CreateBallTrail(int colorId) {
  auto trail = std::make_unique<BallTrail>();
  ColourBallTrail(*trail, colorId);
  trail->looping = true;
  trail->duration = 0.05f;
  trail->count = 6;
  trail->maxParticles = 64;
  trail->lifetimeMin = 0.14f;
  trail->lifetimeMax = 0.24f;
  trail->speedMin = 0;
  trail->speedMax = 0.3f;
  trail->emitRadius = 0.16f;
  trail->startSize = board_art::kBallSize * 0.6f;
  trail->endSize = 0.04f;
  // In world space the particles stay where they were emitted; in local space they would travel
  // with the block and leave no tail.
  trail->simulationSpace = engine::ParticleSpace::World;
  // Above the blocks at rest, under the flying ones.
  trail->sortingLayer = "ballmove";
  trail->sortingOrder = -1;
  return trail;
}

void AddBallOutline(Ball& ball) {
  if (ball.objOutline) return;
  const float size = board_art::kBallSize;
  auto* outline = PartsRoot(ball)->AddChild<engine::Node>("Outline");
  outline->SetLocalPosition({0, kPictureY, 0});
  ball.auraLayer = AddPicture(outline, "Aura", board_art::BallAuraArt(), size * 1.45f, -2);
  ball.auraLayer->color = board_art::AuraColor(ball.id);
  AddPicture(outline, "Ring", board_art::BallOutlineArt(), size * 1.1f, 4);
  // Switching off the common parent hides aura and ring together, so showing the selection takes
  // one call.
  outline->SetActive(false);
  ball.objOutline = outline;
}

void AddBallCover(Ball& ball) {
  if (ball.hiddenLayer) return;
  auto* cover = AddPicture(PartsRoot(ball), "Hidden", board_art::HiddenCoverArt(), board_art::kBallSize * 1.02f, 3);
  cover->SetLocalPosition({0, kPictureY, 0});
  cover->SetActive(false);
  ball.hiddenLayer = cover;
}

void AddBallIce(Ball& ball) {
  if (ball.objIce) return;
  auto* ice = AddPicture(PartsRoot(ball), "Ice", board_art::BallIceArt(), board_art::kBallSize * 1.1f, 2);
  ice->SetLocalPosition({0, kPictureY, 0});
  ice->SetActive(false);
  ball.objIce = ice;
}

void AddBallDoneEffect(Ball& ball) {
  if (ball.fxDone) return;
  // Hung on the block itself and not on its sorting group, so the burst keeps its own "Effect"
  // layer.
  auto* fx = ball.AddChild<engine::ParticleBurst>("fxDone");
  fx->SetLocalPosition({0, kPictureY, 0});
  engine::Color c = board_art::BallColor(ball.id);
  fx->count = 14;
  fx->lifetimeMin = 0.35f;
  fx->lifetimeMax = 0.65f;
  fx->speedMin = 1.6f;
  fx->speedMax = 3.2f;
  fx->drag = 3;
  fx->emitRadius = 0.2f;
  fx->startSize = 0.24f;
  fx->endSize = 0.02f;
  fx->startColor = engine::Lerp(c, engine::Color::White(), 0.45f);
  fx->endColor = c.WithAlpha(0);
  fx->shape = engine::ParticleShape::Star;
  fx->rotationSpeedMin = -300;
  fx->rotationSpeedMax = 300;
  fx->sortingLayer = "Effect";
  ball.fxDone = fx;
}

Ball* CreateBall(engine::Node* parent, int colorId) {
  if (!parent) return nullptr;
  // Built detached and adopted last, so the block wakes up with its picture in place.
  auto ball = std::make_unique<Ball>("Ball");
  // Must come before Dress, which picks the picture and the symbol by this id.
  ball->id = colorId;
  auto* group = ball->AddChild<engine::SortingGroup>("Visual");
  group->sortingLayer = "Ball";
  ball->sortingGroup = group;
  ball->_spriteRenderer = AddPicture(group, "Sprite", board_art::BallArt(colorId), board_art::kBallSize, 0);
  ball->_spriteRenderer->SetLocalPosition({0, kPictureY, 0});
  block_look::Dress(*ball);
  // The parent now owns the block; the caller gets a plain pointer to it.
  return static_cast<Ball*>(parent->Adopt(std::move(ball)));
}
