/*
 * Chooses the builder for an introduction's demonstration and installs the clip that the builder
 * prepares. A builder puts its board on the stage and hands its events and pose to SetDemoClip,
 * which stores them under PopupIntro::kAnimation without starting playback.
 */
#include "screens/intro/intro_demos.h"

#include <algorithm>

IntroDemo BuildIntroDemo(IntroKind kind, engine::Node* stage) {
  switch (kind) {
    case IntroKind::Storage: return BuildStorageDemo(stage);
    case IntroKind::MatchStack: return BuildMatchStackDemo(stage);
    case IntroKind::Spawner: return BuildSpawnerDemo(stage);
    case IntroKind::Refresh: return BuildRefreshDemo(stage);
    case IntroKind::Ice: return BuildIceDemo(stage);
    case IntroKind::Curtain: return BuildCurtainDemo(stage);
    case IntroKind::Mapple: return BuildMappleDemo(stage);
  }
  // A value outside the enumeration yields an empty demo with a null `anim`.
  return {};
}

namespace intro {

void SetDemoClip(const MiniBoard& board, float duration, std::vector<engine::AnimEvent> events,
                 std::function<void(float t)> pose) {
  // A stable sort keeps events with equal times in the order the builder listed them.
  std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
  engine::AnimClip clip;
  clip.duration = duration;
  clip.events = std::move(events);
  engine::CanvasGroup* fade = board.fade;
  // Captures the fade node itself, not `board`, which may be gone when the clip plays. The node
  // must live as long as the clip.
  clip.pose = [fade, duration, pose = std::move(pose)](engine::Node&, float t) {
    fade->alpha = LoopFade(t, duration);
    pose(t);
  };
  board.anim->clips[std::string(PopupIntro::kAnimation)] = std::move(clip);
}

}  // namespace intro
