#include "board/ball.h"

#include <algorithm>

#include "board/ball_template.h"
#include "board/board_art.h"
#include "board/game_manager.h"
#include "board/tube.h"
#include "engine/camera.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/tween_shortcuts.h"
#include "framework/sound_manager.h"
#include "device/game_helper.h"

namespace {

constexpr float kMaxLegSeconds = 0.2f;
constexpr float kMinLegDistance = 0.01f;
constexpr float kCoverFadeSeconds = 0.25f;
constexpr float kUncoverFlightSeconds = 0.5f;
constexpr float kImpactLifetime = 2;
const engine::Vec3 kPictureCentre{0, 0.5f, 0};  // the picture stands half a slot above the foot

// Where the uncovering spark starts without a board controller: the bottom of the view,
// where the booster bar sits.
engine::Vec3 FallbackBoosterPoint(const engine::Node& near) {
  if (auto* cam = engine::Camera::main()) {
    engine::Vec3 p = cam->WorldPosition();
    return {p.x, p.y - cam->orthographicSize * 0.8f, 0};
  }
  return near.WorldPosition() + engine::Vec3(0, -4, 0);
}

}  // namespace

// ---- Lifecycle ------------------------------------------------------------------------------

void Ball::Awake() {
  originalScale = LocalScale();
  originalLocalRotation = LocalRotation();
  FindSpriteRenderer();
  if (!_spriteRenderer) engine::Log::Error("Không tìm thấy SpriteRenderer trên GameObject " + Name());
}

void Ball::OnDisable() {
  // A block hidden mid-flight (its layer replaced under it) must stand in its slot when
  // it is shown again, not hang where its routine stopped.
  if (flying_) EndFlightAtOnce(false);
}

void Ball::OnDestroy() {
  // The done effect left the block when it played; it goes with the block.
  if (fxDone && fxDone->Parent() != this) engine::Destroy(fxDone);
}

void Ball::FindSpriteRenderer() {
  if (_spriteRenderer) return;
  if (auto* own = dynamic_cast<engine::Sprite*>(Find("Visual/Sprite"))) {
    _spriteRenderer = own;
    return;
  }
  _spriteRenderer = FindChildOfType<engine::Sprite>();
}

void Ball::SetDrawingLayer(const char* layer) {
  if (sortingGroup) sortingGroup->sortingLayer = layer;
}

// ---- Picture --------------------------------------------------------------------------------

void Ball::SetSprite(engine::ArtRef sprite) {
  FindSpriteRenderer();
  if (!_spriteRenderer)
    engine::Log::Error("Sprite Renderer vẫn là null trên Ball " + Name() + ". Không thể đặt Sprite.");
  else
    _spriteRenderer->art = std::move(sprite);
}

// The trail stays hidden until the block is first picked up, so it is made then: a board of
// a thousand blocks builds without a thousand idle particle systems.
void Ball::EnsureTrail() {
  if (objMoveEff) return;
  std::unique_ptr<engine::Node> trail;
  GameManager* gm = gameManager;
  if (gm && id >= 0 && id < int32_t(gm->moveEffTemplates.size()) && gm->moveEffTemplates[size_t(id)])
    trail = gm->moveEffTemplates[size_t(id)]();
  else
    trail = CreateBallTrail(id);
  if (!trail) return;
  objMoveEff = Adopt(std::move(trail));
  objMoveEff->SetLocalPosition(kPictureCentre);
  objMoveEff->SetActive(false);
}

// ---- Picking up and lowering ------------------------------------------------------------------

void Ball::Select() {
  SetDrawingLayer("ballmove");
  // A block still landing from the last move is put in its slot first, so the lift starts
  // from where the block rests and never fights the flight.
  if (flying_) EndFlightAtOnce(true);
  shakeTween.Kill();
  moveYTween.Kill();
  rotateTween_.Kill();
  AddBallOutline(*this);
  EnsureTrail();
  if (objMoveEff) objMoveEff->SetLocalScale(1);
  moveYTween =
      engine::DOLocalMoveY(this, LocalPosition().y + selectYOffset, selectAnimDuration).SetEase(engine::Ease::OutQuad);
  shakeTween = engine::DOShakeRotation(this, selectShakeDuration, engine::Vec3{0, 0, selectShakeStrength}, 2, 90, false)
                   .SetEase(engine::Ease::OutQuad)
                   .SetLoops(-1, engine::LoopType::Yoyo);
  if (objOutline) objOutline->SetActive(true);
  if (auraLayer) {
    GameManager* gm = gameManager;
    bool listed = gm && id >= 0 && id < int32_t(gm->colorsOut.size());
    auraLayer->color = listed ? gm->colorsOut[size_t(id)] : board_art::AuraColor(id);
  }
  // The trail stays on from the first pick-up: it only shows while the block moves.
  if (objMoveEff) objMoveEff->SetActive(true);
}

void Ball::Deselect() {
  SetDrawingLayer("Ball");
  // The lift is finished before the tweens stop, so the block stands at its lifted height
  // until whoever lowered it places it or starts its flight.
  moveYTween.Complete();
  shakeTween.Kill();
  engine::DOKill(this);
  rotateTween_ = engine::DOLocalRotate(this, originalLocalRotation, selectAnimDuration).SetEase(engine::Ease::OutQuad);
  scaleTween_ = engine::DOScale(this, originalScale, selectAnimDuration);
  if (objOutline) objOutline->SetActive(false);
}

void Ball::StopSelectionEffectsInstantly() {
  shakeTween.Complete();
  shakeTween.Kill();
  moveYTween.Complete();
  moveYTween.Kill();
  rotateTween_.Kill();
  scaleTween_.Kill();
  SetLocalRotation(originalLocalRotation);
  SetLocalScale(originalScale);
}

// ---- Flight ---------------------------------------------------------------------------------

float Ball::LegDuration(float distance) const {
  if (moveSpeed <= 0) return kMaxLegSeconds;
  return std::min(std::max(distance, kMinLegDistance) / moveSpeed, kMaxLegSeconds);
}

void Ball::MoveTo(engine::Vec3 targetPosition, Tube* sourceTube, Tube* destinationTube) {
  if (!destinationTube) {
    engine::Log::Error("Lỗi: destinationTube là null khi gọi MoveTo cho bóng " + std::to_string(id));
    SetLocalPosition({0, 0, 0});
    return;
  }
  SetDrawingLayer("ballmove");
  StopSelectionEffectsInstantly();
  if (flight_) StopCoroutine(flight_);  // the new flight replaces one still running
  flight_ = {};
  SetParent(destinationTube, true);
  moveYTween.Complete();
  moveYTween.Kill();
  engine::DOKill(this);
  SetLocalScale(originalScale);
  PlaySfx(SoundName::TouchHandle2, GM_SoundManager::PlayType::Duplicate);

  engine::Vec3 endTop = destinationTube->GetPeakPosition();
  engine::Vec3 startTop = sourceTube ? sourceTube->GetPeakPosition() : endTop;
  flying_ = true;
  flightTarget_ = targetPosition;
  flightDestination_ = destinationTube;
  flight_ = StartCoroutine(MoveSequence(startTop, endTop, targetPosition, destinationTube));
  // A hidden block cannot run routines; it simply arrives.
  if (!flight_ && flying_) EndFlightAtOnce(false);
}

engine::Routine Ball::MoveSequence(engine::Vec3 startTubeTop, engine::Vec3 endTubeTop, engine::Vec3 finalPosition,
                                   Tube* destinationTube) {
  engine::Weak<Tube> destination(destinationTube);
  // Rising to the higher of the two peaks first keeps the block clear of both stacks.
  const float cruise = std::max(startTubeTop.y, endTubeTop.y);
  engine::Vec3 here = WorldPosition();
  co_await MoveToPosition({here.x, cruise, here.z});
  co_await MoveToPosition({endTubeTop.x, cruise, endTubeTop.z});
  co_await MoveToPosition(finalPosition);
  flight_ = {};
  Land(destination.get(), true);
}

engine::Routine Ball::MoveToPosition(engine::Vec3 targetPosition) {
  const engine::Vec3 from = WorldPosition();
  const float duration = LegDuration(engine::Distance(targetPosition, from));
  float elapsed = 0;
  while (elapsed < duration) {
    float t = engine::Clamp01(elapsed / duration);
    SetWorldPosition(from + (targetPosition - from) * t);
    elapsed += float(engine::Time::deltaTime());
    co_await engine::NextFrame();
  }
  SetWorldPosition(targetPosition);
}

void Ball::EndFlightAtOnce(bool felt) {
  if (flight_) StopCoroutine(flight_);
  flight_ = {};
  SetWorldPosition(flightTarget_);
  Land(flightDestination_.get(), felt);
}

void Ball::Land(Tube* destinationTube, bool felt) {
  flying_ = false;
  SetLocalRotation(originalLocalRotation);
  if (felt) GameHelper::Vibration(20, -1);
  SetDrawingLayer("Ball");
  // Frozen exactly when it came to rest in ice: blocks dropped in freeze, blocks taken out
  // by undo thaw.
  SetFrozen(destinationTube && destinationTube->tubeType == TubeType::Ice);
}

// ---- Hidden cover ---------------------------------------------------------------------------

bool Ball::IsCovered() const { return hiddenLayer && hiddenLayer->ActiveSelf(); }

void Ball::SetCovered(bool covered) {
  if (covered) AddBallCover(*this);
  if (!hiddenLayer) return;
  engine::DOKill(hiddenLayer);
  uncovering_ = false;
  hiddenLayer->color.a = 1;
  hiddenLayer->SetActive(covered);
}

void Ball::BreakHidden(bool withEff) {
  if (!IsCovered() || uncovering_) return;
  uncovering_ = true;
  if (!withEff) {
    FadeCoverOut(false);
    return;
  }
  GameManager* gm = gameManager;
  ObjectTemplate flyTemplate =
      gm ? gm->GetObjMoveHid(id) : board_art::HiddenFlyTemplate(board_art::HiddenEffectIndex(id));
  engine::Vec3 start = gm ? gm->GetPosStartMoveHid() : FallbackBoosterPoint(*this);
  engine::Node* fly = nullptr;
  if (flyTemplate)
    if (auto node = flyTemplate()) fly = AdoptEffect(std::move(node), start);
  PlaySfx(SoundName::HammerFly, GM_SoundManager::PlayType::Single);
  engine::Weak<Ball> self(this);
  engine::Weak<engine::Node> flyRef(fly);
  engine::DOMove(fly, WorldPosition(), kUncoverFlightSeconds).OnComplete([self, flyRef] {
    if (engine::Node* f = flyRef.get()) engine::Destroy(f);
    if (Ball* b = self.get()) b->StrikeCover();
  });
}

void Ball::StrikeCover() {
  GameManager* gm = gameManager;
  ObjectTemplate impactTemplate =
      gm ? gm->GetObjImpact(id) : board_art::HiddenImpactTemplate(board_art::HiddenEffectIndex(id));
  if (impactTemplate) {
    if (auto node = impactTemplate()) {
      engine::Node* impact = AdoptEffect(std::move(node), WorldPosition() + kPictureCentre);
      engine::Destroy(impact, kImpactLifetime);
    }
  }
  FadeCoverOut(true);
}

void Ball::FadeCoverOut(bool hitSound) {
  if (!hiddenLayer) {
    uncovering_ = false;
    return;
  }
  engine::Weak<Ball> self(this);
  engine::DOFade(hiddenLayer, 0, kCoverFadeSeconds).OnComplete([self, hitSound] {
    Ball* b = self.get();
    if (!b) return;
    b->hiddenLayer->SetActive(false);
    b->hiddenLayer->color.a = 1;
    b->uncovering_ = false;
    if (hitSound) PlaySfx(SoundName::HammerHit, GM_SoundManager::PlayType::Single);
  });
}

// ---- Ice and the done effect ------------------------------------------------------------------

void Ball::SetFrozen(bool frozen) {
  if (frozen) AddBallIce(*this);
  if (objIce) objIce->SetActive(frozen);
}

bool Ball::IsFrozen() const { return objIce && objIce->ActiveSelf(); }

void Ball::PlayDone() {
  AddBallDoneEffect(*this);
  if (fxDone) {
    engine::Vec3 at = WorldPosition() + kPictureCentre;
    // Detached, so that the sparks stay when the finished layer is hidden.
    if (fxDone->Parent() == this) {
      if (OwnerScene())
        fxDone->SetParent(nullptr, true);
      else if (engine::Node* root = TopAncestor(); root != this)
        fxDone->SetParent(root, true);
    }
    fxDone->SetWorldPosition(at);
    fxDone->Play();
  }
  GameHelper::Vibration(10, -1);
}

// ---- Effects ----------------------------------------------------------------------------------

engine::Node* Ball::TopAncestor() {
  engine::Node* n = this;
  while (n->Parent()) n = n->Parent();
  return n;
}

engine::Node* Ball::AdoptEffect(std::unique_ptr<engine::Node> effect, engine::Vec3 at) {
  // Effects live in the world, not under the block: they must outlive a hidden layer. They
  // are placed before they wake, since a burst that plays on waking emits where it stands.
  if (engine::Scene* scene = OwnerScene()) {
    effect->SetLocalPosition(at);
    return scene->AdoptRoot(std::move(effect));
  }
  engine::Node* root = TopAncestor();
  effect->SetLocalPosition(root->InverseTransformPoint(at));
  return root->Adopt(std::move(effect));
}
