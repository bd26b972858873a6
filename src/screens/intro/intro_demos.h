#pragma once
// The demonstrations of the introductions, one file each (demo_*.cpp). Each builds its little
// board on the card's stage and gives the board's SkeletonAnim one looping clip named
// "animation": a pose for every moment and the events the popup answers ("start" and "end"
// around each flight, "event 1" and "event 2" at the two moments worth a burst, or the one
// "event" of the reloader).
#include <functional>
#include <vector>

#include "screens/intro/intro_board.h"
#include "screens/intro/popup_intro.h"

struct IntroDemo {
  engine::SkeletonAnim* anim = nullptr;
  std::vector<engine::Node*> trails;
  std::vector<engine::ParticleBurst*> phaos;
};

IntroDemo BuildIntroDemo(IntroKind kind, engine::Node* stage);

IntroDemo BuildStorageDemo(engine::Node* stage);
IntroDemo BuildMatchStackDemo(engine::Node* stage);
IntroDemo BuildSpawnerDemo(engine::Node* stage);
IntroDemo BuildRefreshDemo(engine::Node* stage);
IntroDemo BuildIceDemo(engine::Node* stage);
IntroDemo BuildCurtainDemo(engine::Node* stage);
IntroDemo BuildMappleDemo(engine::Node* stage);

namespace intro {

// Gives the board its clip "animation" of `duration` seconds: the events (in any order) and
// the pose, which also fades the whole board in and out at the seam of the loop.
void SetDemoClip(const MiniBoard& board, float duration, std::vector<engine::AnimEvent> events,
                 std::function<void(float t)> pose);

// A finished stack, from `at`: its glow fades in and its blocks settle one after another.
inline float SortedAlpha(float t, float at) { return Phase(t, at, at + 0.35f); }
inline float SettledScale(float t, float at, int slot) {
  float from = at + 0.08f * float(slot);
  return 1 - 0.07f * Phase(t, from, from + 0.2f, engine::Ease::OutQuad);
}
// A part that pops into view at `at` (0 before, overshooting to 1).
inline float PopIn(float t, float at, float duration = 0.3f) {
  return t < at ? 0 : engine::EvaluateEase(engine::Ease::OutBack, (t - at) / duration);
}
// A landing block squashes a little and springs back.
inline engine::Vec3 LandingSquash(float t, float landed) {
  float k = Phase(t, landed, landed + 0.08f) - Phase(t, landed + 0.08f, landed + 0.22f, engine::Ease::OutQuad);
  return {1 + 0.08f * k, 1 - 0.1f * k, 1};
}

}  // namespace intro
