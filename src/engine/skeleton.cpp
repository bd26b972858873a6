/*
 * Runs one named clip at a time on its own clock: SetAnimation resets the clock, and Advance moves
 * it, reports the events passed, then draws the pose.
 */
#include "engine/skeleton.h"

#include "engine/log.h"
#include "engine/time.h"

namespace engine {

bool SkeletonAnim::SetAnimation(const std::string& clip, bool loop) {
  auto it = clips.find(clip);
  if (it == clips.end()) {
    Log::Warning("SkeletonAnim " + Name() + ": no animation named \"" + clip + "\"");
    return false;
  }
  current_ = clip;
  loop_ = loop;
  t_ = 0;
  playing_ = true;
  if (it->second.pose) it->second.pose(*this, 0);
  return true;
}

void SkeletonAnim::Stop() { playing_ = false; }

float SkeletonAnim::Duration(const std::string& clip) const {
  auto it = clips.find(clip);
  return it == clips.end() ? 0 : it->second.duration;
}

void SkeletonAnim::Update() { Advance(float(Time::deltaTime()) * timeScale); }

void SkeletonAnim::Advance(float dt) {
  if (!playing_ || dt <= 0) return;
  auto it = clips.find(current_);
  if (it == clips.end()) return;
  std::string clip = current_;  // a callback may switch clips
  const AnimClip& c = it->second;
  float from = t_, to = t_ + dt;
  // Open at from, closed at to: an event at 0.3 fires in the step from 0.2 to 0.3 and not in the
  // next.
  for (const auto& ev : c.events)
    if (ev.time > from && ev.time <= to && onEvent) {
      onEvent(clip, ev.name);
      if (current_ != clip || !playing_) return;
    }
  if (to >= c.duration) {
    if (loop_ && c.duration > 0) {
      // The overshoot carries into the next pass: a 1 s clip at 0.95 with dt 0.1 goes on from
      // 0.05.
      t_ = to - c.duration;
      if (c.pose) c.pose(*this, t_);
    } else {
      t_ = c.duration;
      playing_ = false;
      if (c.pose) c.pose(*this, t_);
    }
    if (onEvent) onEvent(clip, "complete");
    return;
  }
  t_ = to;
  if (c.pose) c.pose(*this, t_);
}

}  // namespace engine
