#pragma once
// Keyframed values for the introductions' demonstrations. A clip's pose is a pure function
// of its time, so every part of a demonstration is a track sampled at that time: a loop
// that starts again lands on exactly the pose it began with, at any frame rate.
//
//   Track<Vec3> block;
//   block.Key(0.0f, slot).Key(0.6f, slot).Key(0.8f, peak, Ease::OutQuad);
//   pose: picture->SetLocalPosition(block.At(t));
#include <vector>

#include "engine/ease.h"
#include "engine/math.h"

namespace intro {

template <class T>
class Track {
 public:
  Track() = default;
  explicit Track(T start) { Key(0, start); }

  // The value at time `t`, reached from the previous key along `ease`. Keys are added in
  // time order.
  Track& Key(float t, T value, engine::Ease ease = engine::Ease::InOutQuad) {
    keys_.push_back({t, value, ease});
    return *this;
  }
  // Stays at the last value until `t`.
  Track& Hold(float t) {
    if (!keys_.empty()) keys_.push_back({t, keys_.back().value, engine::Ease::Linear});
    return *this;
  }
  // Jumps to `value` at `t` (a cut, as when a loop resets a part out of sight).
  Track& Cut(float t, T value) {
    Hold(t);
    keys_.push_back({t, value, engine::Ease::Linear});
    return *this;
  }

  T At(float t) const {
    if (keys_.empty()) return T{};
    if (t <= keys_.front().time) return keys_.front().value;
    for (size_t i = 1; i < keys_.size(); ++i) {
      const KeyFrame& b = keys_[i];
      if (t > b.time) continue;
      const KeyFrame& a = keys_[i - 1];
      float span = b.time - a.time;
      if (span <= 0) return b.value;
      return engine::Lerp(a.value, b.value, engine::EvaluateEase(b.ease, (t - a.time) / span));
    }
    return keys_.back().value;
  }

  float EndTime() const { return keys_.empty() ? 0 : keys_.back().time; }

 private:
  struct KeyFrame {
    float time;
    T value;
    engine::Ease ease;
  };
  std::vector<KeyFrame> keys_;
};

// 0 before `from`, 1 after `to`, eased in between.
inline float Phase(float t, float from, float to, engine::Ease ease = engine::Ease::Linear) {
  if (to <= from) return t >= to ? 1.f : 0.f;
  return engine::EvaluateEase(ease, (t - from) / (to - from));
}

}  // namespace intro
