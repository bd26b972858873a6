#pragma once
// UiVfxManager: resources flying across the interface. When the player receives gold,
// boosters or lives, a burst of small icons springs out of where the reward appeared, then
// flies to the counter or button that receives it, which punches on each arrival.
//
// The icons are a fixed pool made once, when the manager is created: a burst creates no
// objects, and a burst larger than the pool shows fewer icons instead of waiting.
#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <random>

#include "engine/behaviour.h"
#include "engine/display.h"
#include "engine/ease.h"
#include "engine/owned_callback.h"
#include "framework/sound_manager.h"
#include "store/item_ui_fx.h"

class UiVfxManager : public engine::Behaviour {
 public:
  using IconQueue = std::deque<ItemUiFx*>;

  explicit UiVfxManager(std::string name = "UiVfxManager") : Behaviour(std::move(name)) {}

  // The manager of the current scene; callers skip the effect when there is none.
  static UiVfxManager* Instance();

  // Scene values.
  ItemUiFx* pointPref = nullptr;  // the icon template
  int maxCoins = 10;
  engine::Node* pHold = nullptr;  // parent of the pooled icons (this node when unset)
  float spread = 110;             // half-width of the burst, in world units
  float minAnimDuration = 0.55f, maxAnimDuration = 0.85f;
  engine::Ease easeType = engine::Ease::OutQuad;
  // How far the flight bows out of the straight line at its middle (0: straight), so that
  // icons swing into their counter rather than slide.
  float arcHeight = 0;
  // Icon pictures by item type id: 0 Back, 1 Key, 2 Hidden booster, 3 gold, 4 unlimited lives.
  std::array<engine::ArtRef, 5> sprs;
  uint32_t seed = 20240611;  // the burst offsets and flight times repeat run after run

  IconQueue pointQueue;

  // The flight of up to `amount` icons from `collectedCoinPosition` to `target`. actBonus
  // runs once per arriving icon while its owner lives (the flight may outlast the panel that
  // asked for it); the first three arrivals play `soundName`.
  void AnimateResChangeImg(engine::Vec3 collectedCoinPosition, int amount, IconQueue& coinsQueue, engine::Node* target,
                           engine::ArtRef spr, float scale, engine::OwnedCallback<void()> actBonus, SoundName soundName);
  // The same with the manager's own pool.
  void AddVisualMove(engine::Vec3 collectedCoinPosition, int amount, engine::Node* targetPoint, engine::ArtRef spr,
                     float scale, engine::OwnedCallback<void()> actBonus, SoundName soundName);
  // Fills a pool with maxCoins inactive copies of the template under pHold.
  void PrepareRes(ItemUiFx* tmpl, IconQueue& coinsQueue);

  void Awake() override;
  void OnDestroy() override;

 private:
  struct Burst;
  void Launch(ItemUiFx* icon, engine::Vec3 from, const std::shared_ptr<Burst>& burst);
  void Fly(ItemUiFx* icon, const std::shared_ptr<Burst>& burst);
  static void Arrive(ItemUiFx* icon, const std::shared_ptr<Burst>& burst);
  float Uniform(float lo, float hi);

  std::mt19937 rng_;
  static engine::Weak<UiVfxManager> instance_;
};

// Icons that fly over every panel of `canvas` (coins, lives, boosters): the pooled icon
// template, their holder drawn above the panels added so far, and the manager with the item
// pictures. Call it after the panels' holders so the icons fly above them.
UiVfxManager* InstallFlyingIcons(engine::Node* canvas, int maxCoins = 10);
