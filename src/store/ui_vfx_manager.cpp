/*
 * Sends pooled icons from a point to a target, such as a counter, and runs a callback as each one
 * lands. Awake fills the pool with hidden clones; AddVisualMove takes icons from its front, and
 * each goes through Launch, Fly and Arrive, which puts it back at the end. The icons of one call
 * share a Burst, kept alive by the tween callbacks that hold it. Target and manager are held
 * weakly, since either can disappear during a flight.
 */
#include "store/ui_vfx_manager.h"

#include "framework/ui_kit.h"
#include "store/item_ui_fx.h"

#include "engine/tween_shortcuts.h"
#include "device/game_helper.h"

namespace {
constexpr float kBurstSeconds = 0.25f;
constexpr int kArrivalsWithSound = 3;
constexpr float kPunch = 0.2f, kPunchSeconds = 0.1f, kPunchElasticity = 0.2f;
}  // namespace

engine::Weak<UiVfxManager> UiVfxManager::instance_;

// What the icons of one call share: where they go and what each arrival does.
struct UiVfxManager::Burst {
  engine::Weak<UiVfxManager> manager;
  // Points at a queue inside the manager, so it may be used only after checking that the manager
  // is still there.
  IconQueue* queue = nullptr;
  engine::Weak<engine::Node> target;
  engine::Vec3 lastTargetPosition;
  engine::OwnedCallback<void()> actBonus;
  SoundName soundName = SoundName::Coin;
  int arrivals = 0;
};

UiVfxManager* UiVfxManager::Instance() {
  UiVfxManager* m = instance_.get();
  return m && !m->IsDestroyed() ? m : nullptr;
}

void UiVfxManager::Awake() {
  instance_ = this;
  rng_.seed(seed);
  if (!pHold) pHold = this;
  if (pointPref) {
    pointPref->SetActive(false);
    PrepareRes(pointPref, pointQueue);
  }
}

void UiVfxManager::OnDestroy() {
  // A newer manager may already have taken the slot in its Awake; only the current holder clears
  // it.
  if (instance_.get() == this) instance_.reset();
}

void UiVfxManager::PrepareRes(ItemUiFx* tmpl, IconQueue& coinsQueue) {
  if (!tmpl) return;
  // The clones go under pHold, so Awake settles pHold before calling this.
  engine::Node* parent = pHold ? pHold : this;
  for (int i = 0; i < maxCoins; ++i) {
    std::unique_ptr<ItemUiFx> copy = tmpl->Clone();
    copy->SetActive(false);
    coinsQueue.push_back(static_cast<ItemUiFx*>(parent->Adopt(std::move(copy))));
  }
}

float UiVfxManager::Uniform(float lo, float hi) {
  // The standard distribution requires lo <= hi; an empty or reversed range simply gives lo.
  if (hi <= lo) return lo;
  return std::uniform_real_distribution<float>(lo, hi)(rng_);
}

void UiVfxManager::AddVisualMove(engine::Vec3 collectedCoinPosition, int amount, engine::Node* targetPoint,
                                 engine::ArtRef spr, float scale, engine::OwnedCallback<void()> actBonus, SoundName soundName) {
  AnimateResChangeImg(collectedCoinPosition, amount, pointQueue, targetPoint, std::move(spr), scale, std::move(actBonus),
                      soundName);
}

void UiVfxManager::AnimateResChangeImg(engine::Vec3 collectedCoinPosition, int amount, IconQueue& coinsQueue,
                                       engine::Node* target, engine::ArtRef spr, float scale,
                                       engine::OwnedCallback<void()> actBonus, SoundName soundName) {
  auto burst = std::make_shared<Burst>();
  burst->manager = this;
  burst->queue = &coinsQueue;
  burst->target = target;
  // Without a target the icons scatter and then return to where they started.
  burst->lastTargetPosition = target ? target->WorldPosition() : collectedCoinPosition;
  burst->actBonus = std::move(actBonus);
  burst->soundName = soundName;
  // The callback runs per landed icon, not per unit of amount: asking for 8 with 5 icons free
  // gives 5 calls, and an amount of 0 gives none.
  for (int i = 0; i < amount; ++i) {
    if (coinsQueue.empty()) continue;  // a burst larger than the pool shows fewer icons
    ItemUiFx* icon = coinsQueue.front();
    coinsQueue.pop_front();
    icon->InitData(spr);
    // Stops any tween still attached to the reused icon, which would otherwise pull it off its new
    // path.
    engine::DOKill(icon);
    icon->SetActive(true);
    icon->SetLocalScale(scale);
    icon->SetAsLastSibling();  // the latest burst flies over earlier ones
    Launch(icon, collectedCoinPosition, burst);
  }
}

void UiVfxManager::Launch(ItemUiFx* icon, engine::Vec3 from, const std::shared_ptr<Burst>& burst) {
  icon->SetWorldPosition(from);
  // Each icon first hops to a random point within spread on both axes, so the icons separate
  // before they fly.
  engine::Vec3 out = from + engine::Vec3{Uniform(-spread, spread), Uniform(-spread, spread), 0};
  engine::DOMove(icon, out, kBurstSeconds).SetEase(easeType).OnComplete([icon, burst] {
    if (UiVfxManager* m = burst->manager.get()) m->Fly(icon, burst);
    else icon->SetActive(false);
  });
}

void UiVfxManager::Fly(ItemUiFx* icon, const std::shared_ptr<Burst>& burst) {
  // The target is looked up again as the flight starts, in case it moved during the hop. If it is
  // gone, the icon flies to its last known position.
  if (engine::Node* t = burst->target.get()) burst->lastTargetPosition = t->WorldPosition();
  engine::Vec3 from = icon->WorldPosition();
  engine::Vec3 to = burst->lastTargetPosition;
  // The bow leans to the side that points up the screen, so every icon swings the same way.
  engine::Vec3 d = to - from;
  // The step turned by a quarter. For a step of (300, 400) this is (-400, 300), of length 500, and
  // an arcHeight of 170 scales it to a bow of (-136, 102).
  engine::Vec3 normal{-d.y, d.x, 0};
  if (normal.y < 0) normal = -normal;
  float len = normal.Length();
  // A step of almost no length has no direction to bow in, and dividing by it would blow up, so
  // the path stays straight.
  engine::Vec3 bow = len > 1e-3f ? normal * (arcHeight / len) : engine::Vec3{};
  engine::Ease ease = easeType;
  auto progress = std::make_shared<float>(0.f);
  engine::Tweens()
      .To([progress] { return *progress; },
          [icon, from, to, bow, ease, progress](float t) {
            *progress = t;
            // The ease is applied here and the tween itself runs linearly; otherwise it would
            // count twice. The factor 4k(1-k) is 0 at both ends and 1 halfway, so the icon starts
            // and lands exactly on its points and is a full arcHeight off the line in the middle.
            float k = engine::EvaluateEase(ease, t);
            icon->SetWorldPosition(engine::Lerp(from, to, k) + bow * (4 * k * (1 - k)));
          },
          1.f, Uniform(minAnimDuration, maxAnimDuration))
      .SetEase(engine::Ease::Linear)
      .SetTarget(icon)
      .OnComplete([icon, burst] { Arrive(icon, burst); });
}

void UiVfxManager::Arrive(ItemUiFx* icon, const std::shared_ptr<Burst>& burst) {
  burst->actBonus();
  GameHelper::Vibration(20, -1);
  // Only the first three landings of a burst play the sound, so a large burst does not stack it.
  if (++burst->arrivals <= kArrivalsWithSound) PlaySfx(burst->soundName, GM_SoundManager::PlayType::Duplicate);
  icon->SetActive(false);
  // The pool may belong to a manager that left with its scene; then the icon stays out.
  if (burst->manager) burst->queue->push_back(icon);
  // Fetched after the callback has run, so a target destroyed by it is skipped.
  if (engine::Node* target = burst->target.get()) {
    engine::DOKill(target);
    // A landing can interrupt the punch of the one before; resetting the scale keeps the leftovers
    // from adding up. The target is therefore expected to rest at scale 1.
    target->SetLocalScale(1.f);
    engine::DOPunchScale(target, {kPunch, kPunch, kPunch}, kPunchSeconds, 1, kPunchElasticity).OnComplete([target] {
      target->SetLocalScale(1.f);
    });
  }
}

UiVfxManager* InstallFlyingIcons(engine::Node* canvas, int maxCoins) {
  auto* icon = canvas->AddChild<ItemUiFx>(engine::Vec2{92, 92}, "CoinIcon");
  icon->InitData(ui_kit::CoinArt());
  // Added after the canvas's present children, so the icons fly over them; children added later
  // are drawn above the icons.
  auto* flying = canvas->AddChild<engine::Node>("FlyingIcons");
  auto vfx = std::make_unique<UiVfxManager>();
  vfx->pointPref = icon;
  vfx->pHold = flying;
  // Set before Adopt, like the fields around it, because Awake sizes the pool by it. The returned
  // manager belongs to the canvas.
  vfx->maxCoins = maxCoins;
  vfx->arcHeight = 170;
  for (int i = 0; i < 5; ++i) vfx->sprs[size_t(i)] = ui_kit::ItemIconArt(i);
  return static_cast<UiVfxManager*>(canvas->Adopt(std::move(vfx)));
}
