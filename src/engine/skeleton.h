#pragma once
// SkeletonAnim stands in for a skeletal-animation runtime: named clips with a length and
// timed events ("click", "end", "st2", ...). The pose of a clip is drawn by a function the
// scene gives it (moving, scaling or fading the anim's child nodes), so animations stay
// procedural like the rest of the art.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/behaviour.h"

namespace engine {

struct AnimEvent {
  float time = 0;
  std::string name;
};

struct AnimClip {
  float duration = 1;
  std::vector<AnimEvent> events;  // in time order
  // Sets the pose at `t` seconds into the clip (0..duration).
  std::function<void(Node& anim, float t)> pose;
};

class SkeletonAnim : public Behaviour {
 public:
  explicit SkeletonAnim(std::string name = "SkeletonAnim") : Behaviour(std::move(name)) {}

  std::map<std::string, AnimClip> clips;
  float timeScale = 1;
  // Called for every event a clip passes, and with "complete" at the end of each pass.
  std::function<void(const std::string& clip, const std::string& event)> onEvent;

  // Start a clip from its beginning. Unknown names are logged and leave the anim as it was.
  bool SetAnimation(const std::string& clip, bool loop);
  void Stop();
  const std::string& CurrentClip() const { return current_; }
  float ClipTime() const { return t_; }
  bool IsPlaying() const { return playing_; }
  float Duration(const std::string& clip) const;

  void Update() override;
  // Advance by `dt` seconds (Update uses the frame's scaled time).
  void Advance(float dt);

 private:
  std::string current_;
  float t_ = 0;
  bool loop_ = false;
  bool playing_ = false;
};

}  // namespace engine
