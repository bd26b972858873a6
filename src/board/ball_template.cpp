#include "board/ball_template.h"

#include <memory>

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

  void OnEnable() override { last_ = WorldPosition(); }

  void Update() override {
    Vec3 now = WorldPosition();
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

Sprite* AddPicture(engine::Node* parent, const char* name, engine::ArtRef art, float size, int order) {
  auto* s = parent->AddChild<Sprite>(name);
  s->art = std::move(art);
  s->size = {size, size};
  s->sortingLayer = "Ball";
  s->sortingOrder = order;
  return s;
}

engine::ParticleBurst* AddDoneEffect(engine::Node* parent, int colorId) {
  auto* fx = parent->AddChild<engine::ParticleBurst>("fxDone");
  fx->SetLocalPosition({0, kPictureY, 0});
  engine::Color c = board_art::BallColor(colorId);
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
  return fx;
}

}  // namespace

std::unique_ptr<engine::Node> CreateBallTrail(int colorId) {
  auto trail = std::make_unique<BallTrail>();
  engine::Color c = board_art::BallColor(colorId);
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
  trail->startColor = engine::Lerp(c, engine::Color::White(), 0.25f).WithAlpha(0.45f);
  trail->endColor = c.WithAlpha(0);
  trail->simulationSpace = engine::ParticleSpace::World;
  // Above the blocks at rest, under the flying ones.
  trail->sortingLayer = "ballmove";
  trail->sortingOrder = -1;
  return trail;
}

Ball* CreateBall(engine::Node* parent, int colorId) {
  if (!parent) return nullptr;
  // Built detached and adopted last, so the block wakes up with every part in place.
  auto ball = std::make_unique<Ball>("Ball");
  ball->id = colorId;

  auto* group = ball->AddChild<engine::SortingGroup>("Visual");
  group->sortingLayer = "Ball";
  ball->sortingGroup = group;

  const float s = board_art::kBallSize;
  ball->_spriteRenderer = AddPicture(group, "Sprite", board_art::BallArt(colorId), s, 0);
  ball->_spriteRenderer->SetLocalPosition({0, kPictureY, 0});

  auto* outline = group->AddChild<engine::Node>("Outline");
  outline->SetLocalPosition({0, kPictureY, 0});
  ball->auraLayer = AddPicture(outline, "Aura", board_art::BallAuraArt(), s * 1.45f, -2);
  ball->auraLayer->color = board_art::AuraColor(colorId);
  AddPicture(outline, "Ring", board_art::BallOutlineArt(), s * 1.1f, 4);
  outline->SetActive(false);
  ball->objOutline = outline;

  auto* ice = AddPicture(group, "Ice", board_art::BallIceArt(), s * 1.1f, 2);
  ice->SetLocalPosition({0, kPictureY, 0});
  ice->SetActive(false);
  ball->objIce = ice;

  auto* cover = AddPicture(group, "Hidden", board_art::HiddenCoverArt(), s * 1.02f, 3);
  cover->SetLocalPosition({0, kPictureY, 0});
  cover->SetActive(false);
  ball->hiddenLayer = cover;

  ball->fxDone = AddDoneEffect(ball.get(), colorId);
  return static_cast<Ball*>(parent->Adopt(std::move(ball)));
}
