// UiVfxManager: the pooled flying icons, their arrivals and what arrivals do.
#include <gtest/gtest.h>

#include "framework/ui_kit.h"
#include "store/ui_vfx_manager.h"
#include "framework/ui_test_support.h"

namespace {

// Builds the smallest scene a burst needs: a counter to fly to, an icon to copy and a manager with
// a pool of five. The tests look at the icons through the manager's children.
class UiVfxTest : public ui_test::UiTest {
 protected:
  UiVfxTest() {
    counter = canvas->AddChild<engine::Image>("GoldIcon");
    counter->SetLocalPosition({-300, 800, 0});
    auto* icon = canvas->AddChild<ItemUiFx>();
    icon->InitData(ui_kit::CoinArt());
    // The fields are filled in before the canvas adopts the manager, because the pool of maxCoins
    // icons is expected to be there straight afterwards, with no further call.
    auto manager = std::make_unique<UiVfxManager>();
    manager->pointPref = icon;
    manager->maxCoins = 5;
    manager->minAnimDuration = 0.4f;
    manager->maxAnimDuration = 0.6f;
    manager->arcHeight = 150;
    // The canvas takes ownership here; vfx is only a borrowed pointer.
    vfx = static_cast<UiVfxManager*>(canvas->Adopt(std::move(manager)));
  }
  // Pooled icons stay children of the manager and are inactive while they wait, so the active ones
  // are those in flight.
  int Flying() const {
    int n = 0;
    for (auto& c : vfx->Children()) n += c->ActiveSelf();
    return n;
  }
  // A burst lasts the 0.25 s spring plus at most the longest flight.
  void UntilLanded() { h.RunFor(0.25 + 0.6 + 0.05); }

  engine::Image* counter = nullptr;
  UiVfxManager* vfx = nullptr;
};

TEST_F(UiVfxTest, ThePoolIsMadeOnceWhenTheManagerIsCreated) {
  EXPECT_EQ(UiVfxManager::Instance(), vfx);
  EXPECT_EQ(vfx->pointQueue.size(), 5u);
  EXPECT_EQ(vfx->ChildCount(), 5u);
  EXPECT_EQ(Flying(), 0);
}

TEST_F(UiVfxTest, ABurstLargerThanThePoolShowsFewerIconsAndEachArrivalRunsTheBonusAndAPulse) {
  int bonus = 0;
  // Eight icons are asked for and five are in the pool, so three are dropped for good: the bonus
  // runs five times, not eight.
  vfx->AddVisualMove({0, 0, 0}, 8, counter, ui_kit::CoinArt(), 1, engine::OwnedCallback<void()>::Free([&] { ++bonus; }), SoundName::Coin);
  // No frame has run yet, so the icons must leave the queue within the call itself.
  EXPECT_EQ(Flying(), 5);
  EXPECT_TRUE(vfx->pointQueue.empty());
  EXPECT_EQ(vfx->ChildCount(), 5u) << "a burst creates no objects";
  UntilLanded();
  EXPECT_EQ(bonus, 5);
  EXPECT_EQ(Pulses(), 5);
  EXPECT_EQ(native.CallsTo("vibrationTime")[0].args, (std::vector<std::string>{"20", "-1"}));
  EXPECT_EQ(Flying(), 0);
  EXPECT_EQ(vfx->pointQueue.size(), 5u);
  // The last arrival has only just punched the counter; this lets the punch finish before the
  // scale is read.
  h.RunFor(0.15);
  EXPECT_FLOAT_EQ(counter->LocalScale().x, 1) << "the punch ends where it started";
}

TEST_F(UiVfxTest, IconsLeaveFromTheSourceSpringOutAndLandOnTheTarget) {
  engine::Vec3 from{100, -200, 0};
  // A null callback is allowed: the icon flies and lands without a bonus.
  vfx->AddVisualMove(from, 1, counter, ui_kit::CoinArt(), 0.8f, nullptr, SoundName::Coin);
  ItemUiFx* icon = nullptr;
  for (auto& c : vfx->Children())
    if (c->ActiveSelf()) icon = static_cast<ItemUiFx*>(c.get());
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->WorldPosition(), from);
  EXPECT_FLOAT_EQ(icon->LocalScale().x, 0.8f);
  // This is the length of the spring, so the icon is now at its farthest scatter, within spread of
  // the source on each axis.
  h.RunFor(0.25);
  engine::Vec3 out = icon->WorldPosition() - from;
  EXPECT_LE(std::fabs(out.x), vfx->spread + 1e-3);
  EXPECT_LE(std::fabs(out.y), vfx->spread + 1e-3);

  // Mid-flight the icon bows away from the straight line to the counter.
  h.RunFor(0.2);
  // At 0.45 s the icon must still be flying, as the earliest landing is 0.25 + 0.4 = 0.65 s.
  ASSERT_TRUE(icon->ActiveSelf());
  bool punched = false;
  for (int f = 0; f < 40 && !punched; ++f) {
    // The position is read before each frame, because the icon turns inactive in the frame it
    // lands and only the one before shows where it was heading.
    engine::Vec3 last = icon->WorldPosition();
    h.Frames(1);
    if (!icon->ActiveSelf()) {
      // The punch has to be visible in the very frame of the landing; a frame later the loop would
      // no longer look at the icon.
      punched = counter->LocalScale().x != 1;
      EXPECT_LT(engine::Distance(last, counter->WorldPosition()), 200);
    }
  }
  EXPECT_TRUE(punched) << "the counter punches when the icon lands";
}

TEST_F(UiVfxTest, TwoQuickBurstsShareThePool) {
  // Separate counters show that every icon keeps the callback of its own burst: of the seven icons
  // asked for, three go to the first and the remaining two to the second.
  int first = 0, second = 0;
  vfx->AddVisualMove({0, 0, 0}, 3, counter, ui_kit::CoinArt(), 1, engine::OwnedCallback<void()>::Free([&] { ++first; }), SoundName::Coin);
  vfx->AddVisualMove({0, 0, 0}, 4, counter, ui_kit::CoinArt(), 1, engine::OwnedCallback<void()>::Free([&] { ++second; }), SoundName::Coin);
  EXPECT_EQ(Flying(), 5);
  UntilLanded();
  EXPECT_EQ(first, 3);
  EXPECT_EQ(second, 2) << "only what was left in the pool flew";
  vfx->AddVisualMove({0, 0, 0}, 4, counter, ui_kit::CoinArt(), 1, engine::OwnedCallback<void()>::Free([&] { ++second; }), SoundName::Coin);
  EXPECT_EQ(Flying(), 4) << "icons came back to the queue as they arrived";
}

TEST_F(UiVfxTest, WithVibrationOffArrivalsMakeNoPulse) {
  // The setting silences the pulse alone; the bonuses must still run for all three arrivals.
  Prefs().SetInt("mScreenShake", 0);
  int bonus = 0;
  vfx->AddVisualMove({0, 0, 0}, 3, counter, ui_kit::CoinArt(), 1, engine::OwnedCallback<void()>::Free([&] { ++bonus; }), SoundName::Coin);
  UntilLanded();
  EXPECT_EQ(bonus, 3);
  EXPECT_EQ(Pulses(), 0);
}

TEST_F(UiVfxTest, OnlyTheFirstThreeArrivalsOfABurstPlayItsSound) {
  // The device writes into this list through a pointer, so the list is declared before the audio
  // and outlives it.
  std::vector<ui_test::RecordingAudioDevice::Event> events;
  engine::Audio audio(std::make_unique<ui_test::RecordingAudioDevice>(&events));
  ui_test::AddSoundManager(Scene(), audio, {{SoundName::Coin, "coin"}});
  // Drops whatever was recorded during the set-up, so that only the burst is counted.
  events.clear();
  vfx->AddVisualMove({0, 0, 0}, 5, counter, ui_kit::CoinArt(), 1, nullptr, SoundName::Coin);
  UntilLanded();
  int coins = 0;
  for (auto& e : events) coins += e.clip == "coin";
  EXPECT_EQ(coins, 3);
}

}  // namespace
