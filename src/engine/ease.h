#pragma once
// Easing curves: map a tween's linear progress (0..1) to the fraction of the way between
// its start and end values. Every curve returns exactly 0 at 0 and exactly 1 at 1, so a
// finished tween lands on its end value whatever the curve; back and elastic curves leave
// 0..1 in between on purpose.
#include <functional>

namespace engine {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InExpo, OutExpo, InOutExpo,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

// What a tween uses unless told otherwise.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// A curve of the game's own (a designer's shape); it should also map 0 to 0 and 1 to 1.
using EaseCurve = std::function<float(float)>;

// `t` outside 0..1 is clamped.
float EvaluateEase(Ease ease, float t);

}  // namespace engine
