#include "board/tube_template.h"

#include <memory>

#include "board/board_art.h"
#include "board/tube.h"
#include "engine/display.h"
#include "engine/particles.h"
#include "engine/physics.h"
#include "engine/skeleton.h"

namespace {

using engine::Node;
using engine::Sprite;
using engine::Vec2;
using engine::Vec3;

constexpr float kW = board_art::kTubeWidth;
constexpr float kSlot = board_art::kSlotHeight;
// Where the body's glass starts under slot 0; the base hides the joint.
constexpr float kBodyFoot = -0.06f;

// A picture part. Parts that InitData stretches with the stack stand on their foot
// (pivot.y = 0) and start one unit tall.
Sprite* AddSprite(Node* parent, const char* name, engine::ArtRef art, Vec2 size, Vec3 at, const char* layer, int order,
                  bool standing = false) {
  auto* s = parent->AddChild<Sprite>(name);
  s->art = std::move(art);
  s->size = size;
  if (standing) s->pivot = {0.5f, 0};
  s->SetLocalPosition(at);
  s->sortingLayer = layer;
  s->sortingOrder = order;
  return s;
}

Sprite* AddHidden(Sprite* s) {
  s->SetActive(false);
  return s;
}

// The reloader's lid sweeps down over the stack and back; a clip keeps it inside the stack
// while it rests above the rim. The clip follows the mask node's height, which the stack
// sets for its capacity (scaleOfMaskPerBall per slot).
class ReloaderClipSync : public engine::Behaviour {
 public:
  ReloaderClipSync(Node* mask, engine::ClipRect* clip, float maskPerBall)
      : Behaviour("ReloaderClipSync"), mask_(mask), clip_(clip), maskPerBall_(maskPerBall) {}
  void Start() override { Sync(); }
  void Update() override { Sync(); }

 private:
  void Sync() {
    if (!mask_ || !clip_ || maskPerBall_ <= 0) return;
    // Scale per slot over the mask's share gives the slots' height; the rim adds a little.
    float slotsHeight = mask_->LocalScale().y / maskPerBall_ * kSlot;
    float top = slotsHeight + kRim;
    // Centred on the stack's foot: reaching as far below as above costs nothing, since the
    // lid never goes lower than the base.
    clip_->size = {kW + 0.5f, top * 2};
  }
  static constexpr float kRim = 0.3f;
  Node* mask_;
  engine::ClipRect* clip_;
  float maskPerBall_;
};

// A part that grows and shrinks as a whole (a scale tween on it) while its picture fades:
// the picture is a child, so stopping the picture's fades never stops the part's scale. The
// stack sizes the part; the picture takes the part's size.
class FittedPart : public engine::Behaviour {
 public:
  explicit FittedPart(const char* name) : Behaviour(name) {}
  Sprite* picture = nullptr;
  void Start() override { Fit(); }
  void Update() override { Fit(); }
  void Fit() {
    if (!picture) return;
    picture->size = size;
    picture->pivot = pivot;
  }
};

FittedPart* AddFitted(Node* parent, const char* name, engine::ArtRef art, Vec2 size, Vec3 at, const char* layer,
                      int order) {
  auto* part = parent->AddChild<FittedPart>(name);
  part->size = size;
  part->pivot = {0.5f, 0};
  part->SetLocalPosition(at);
  part->picture = AddSprite(part, "Picture", std::move(art), size, {}, layer, order, true);
  part->picture->anchor = part->pivot;  // stands on the part's foot, not on its middle
  part->SetActive(false);
  return part;
}

engine::SkeletonAnim* AddReloaderGear(Node* lid) {
  // Anchored to the middle of the lid, so the gear turns in the middle of the stack while
  // the lid covers it, whatever its height.
  auto* anim = lid->AddChild<engine::SkeletonAnim>("Anim");
  anim->anchor = {0.5f, 0.5f};
  AddSprite(anim, "Gear", board_art::ReloaderGearArt(), {0.5f, 0.5f}, {0, 0, 0}, "Ball", 62);
  engine::AnimClip spin;
  spin.duration = 0.9f;
  spin.pose = [](Node& a, float t) { a.SetLocalRotation(-t * 800); };
  anim->clips["animation"] = spin;
  return anim;
}

void BuildReloader(Tube* tube) {
  auto* mask = tube->AddChild<Node>("mVisualReloaderMask");
  mask->size = {kW, kSlot / tube->scaleOfMaskPerBall};
  mask->SetActive(false);
  tube->mVisualReloaderMask = mask;

  auto* clip = tube->AddChild<engine::ClipRect>("ReloaderClip");
  tube->AddChild<ReloaderClipSync>(mask, clip, tube->scaleOfMaskPerBall);
  auto* lid = AddHidden(AddSprite(clip, "mVisualReloader", board_art::ReloaderShutterArt(), {kW + 0.12f, 1},
                                  {0, kSlot, 0}, "Ball", 60, true));
  AddReloaderGear(lid);  // child 0: the anim the transition restarts and turns back
  tube->mVisualReloader = lid;

  tube->objReloaderLine = AddHidden(
      AddSprite(tube, "objReloaderLine", board_art::ReloaderLineArt(), {kW + 0.02f, 0.11f}, {0, -0.15f, 0}, "Tube", 4));
}

void BuildMultiLayerMarks(Tube* tube) {
  tube->visualMultiLayerReloader = AddHidden(AddSprite(tube, "visualMultiLayerReloader", board_art::MultiLayerArt(),
                                                       {kW, 1}, {0, kBodyFoot, 0}, "Tube", -4, true));
  tube->arrowUp = AddHidden(
      AddSprite(tube, "arrowUp", board_art::ArrowArt(true), {0.5f, 0.34f}, {0, 4 * kSlot + 0.35f, 0}, "Tube", 6));
  tube->arrowDown =
      AddHidden(AddSprite(tube, "arrowDown", board_art::ArrowArt(false), {0.4f, 0.27f}, {0, -0.52f, 0}, "Tube", 6));
}

void BuildSpawner(Tube* tube) {
  auto* head =
      AddFitted(tube, "objHeadSpawner", board_art::SpawnerHeadArt(), {kW + 0.26f, 1}, {0, kBodyFoot, 0}, "Ball", 55);
  tube->objHeadSpawner = head;
  tube->sprVisualSpawner = head->picture;
  tube->spriteTubeSpawner = board_art::SpawnerBodyArt();

  auto* holder = tube->AddChild<Node>("SpawnerText");
  holder->SetLocalPosition({0, 4 * kSlot + 0.5f, 0});
  holder->SetActive(false);
  auto* text = holder->AddChild<engine::TextLabel>("txtSpawnerRemaining");
  text->fontSize = 0.46f;
  text->bold = true;
  text->color = engine::Color::Hex(0xeafffb);
  text->outlineWidth = 0.05f;
  text->outlineColor = engine::Color::Hex(0x0a2a30);
  text->sortingLayer = "Ball";
  text->sortingOrder = 71;
  tube->txtSpawnerRemaining = text;
}

void BuildCurtain(Tube* tube) {
  // The curtain hangs from a rod above the stack and reaches down over its base.
  const Vec3 hang{0, -0.6f, 0};
  tube->sprCurtain = AddHidden(AddSprite(tube, "sprCurtain", nullptr, {kW + 0.34f, 1}, hang, "Ball", 50, true));
  tube->sprCurtainVisualFlying =
      AddHidden(AddSprite(tube, "sprCurtainVisualFlying", nullptr, {kW + 0.34f, 1}, hang, "Ball", 51, true));
  tube->sprCurtainId = AddHidden(AddSprite(tube, "sprCurtainId", nullptr, {0.74f, 0.74f}, {0, 3.3f, 0}, "Ball", 52));
}

void BuildIce(Tube* tube) {
  auto* ice = tube->AddChild<Node>("objIce");
  ice->SetActive(false);
  tube->objIce = ice;
  tube->sprIceVisual =
      AddSprite(ice, "sprIceVisual", board_art::IceTubeArt(), {kW, 1}, {0, kBodyFoot, 0}, "Ball", 30, true);

  auto* snow = tube->AddChild<engine::ParticleBurst>("ppSnow");
  snow->count = 26;
  snow->lifetimeMin = 0.7f;
  snow->lifetimeMax = 1.2f;
  snow->speedMin = 0.4f;
  snow->speedMax = 1.6f;
  snow->direction = 90;
  snow->spread = 150;
  snow->emitRadius = kW * 0.45f;
  snow->gravity = {0, -2.6f};
  snow->drag = 0.8f;
  snow->startSize = 0.13f;
  snow->endSize = 0.05f;
  snow->startColor = engine::Color::Hex(0xffffff);
  snow->endColor = engine::Color::Hex(0xcfeeff, 0);
  snow->shape = engine::ParticleShape::Star;
  snow->rotationSpeedMin = -180;
  snow->rotationSpeedMax = 180;
  snow->sortingLayer = "Effect";
  snow->SetActive(false);
  tube->ppSnow = snow;
}

void BuildHighlightsAndMarkers(Tube* tube) {
  // The two highlights are made for the only capacities the lessons point at.
  tube->objHighlight = AddHidden(AddSprite(tube, "objHighlight", board_art::HighlightArt(),
                                           {kW + 0.55f, 4 * kSlot + 0.75f}, {0, -0.38f, 0}, "Tube", -6, true));
  tube->objHighlight2 = AddHidden(AddSprite(tube, "objHighlight2", board_art::HighlightArt(),
                                            {kW + 0.55f, 3 * kSlot + 0.75f}, {0, -0.38f, 0}, "Tube", -6, true));
  // The markers stand on the peak point, over every stack part but under a block in flight.
  tube->objPlaceable =
      AddHidden(AddSprite(tube, "objPlaceable", board_art::PlaceableArt(), {0.62f, 0.62f}, {}, "ballmove", -2));
  tube->objNotPlace =
      AddHidden(AddSprite(tube, "objNotPlace", board_art::NotPlaceArt(), {0.62f, 0.62f}, {}, "ballmove", -2));
}

void BuildSignal(Tube* tube) {
  // The marker is placed at a slot's foot, like a block; its picture stands where a block's
  // would, half a slot higher.
  const float size = board_art::kBallSize;
  auto* signal = AddHidden(AddSprite(tube, "sprSpecialColor", nullptr, {size, size}, {}, "Ball", -1));
  signal->pivot = {0.5f, (size / 2 - kSlot / 2) / size};
  tube->sprSpecialColor = signal;
}

void BuildBody(Tube* tube) {
  tube->spriteTubeNormal = board_art::TubeArt();
  tube->spriteDeNormal = board_art::TubeBaseArt();
  tube->mVisualSorted =
      AddSprite(tube, "mVisualSorted", board_art::SortedGlowArt(), {kW + 0.3f, 1}, {0, -0.12f, 0}, "Tube", -2, true);
  tube->mVisualSorted->color.a = 0;  // fades in when the stack is done
  tube->mVisual = AddSprite(tube, "mVisual", tube->spriteTubeNormal, {kW, 1}, {0, kBodyFoot, 0}, "Tube", 0, true);
  tube->visualLine =
      AddSprite(tube, "visualLine", board_art::SlotLineArt(), {0.12f, kSlot}, {0, kSlot / 2, 0}, "Tube", 1, true);
  tube->botVisual = AddSprite(tube, "botVisual", tube->spriteDeNormal, {kW + 0.3f, 0.3f}, {0, -0.15f, 0}, "Tube", 3);
  tube->objStorage = AddFitted(tube, "objStorage", board_art::StorageFrameArt(), {kW + 0.24f, 1}, {0, 0, 0}, "Tube", 5);
}

}  // namespace

Tube* CreateTube(Node* parent, const std::string& name) {
  if (!parent) return nullptr;
  // Built detached and adopted last, so the stack wakes up with every part assigned.
  auto tube = std::make_unique<Tube>(name);
  Tube* t = tube.get();
  auto* box = t->AddChild<engine::BoxCollider2D>("box2d");
  box->size = {kW + 0.42f, 1};
  t->box2d = box;

  BuildHighlightsAndMarkers(t);
  BuildMultiLayerMarks(t);
  BuildBody(t);
  BuildSignal(t);
  BuildReloader(t);
  BuildSpawner(t);
  BuildIce(t);
  BuildCurtain(t);

  auto* holder = t->AddChild<Node>("mappleHolder");
  holder->SetActive(false);
  t->mappleHolder = holder;

  return static_cast<Tube*>(parent->Adopt(std::move(tube)));
}
