/*
 * Computes easing fractions. EvaluateEase settles progress at or beyond either end itself and
 * passes the open range between 0 and 1 to Curve, which picks a formula by enumerator. Short
 * curves are written in that switch, while two-piece and bounce curves have helpers. Nothing here
 * keeps state, so a result depends on the arguments alone.
 */
#include "engine/ease.h"

#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kBackOvershoot = 1.70158f;
// The in-out back curve overshoots by the same visible amount on each half.
constexpr float kBackInOutOvershoot = kBackOvershoot * 1.525f;
constexpr float kElasticPeriod = 2 * kPi / 3;
constexpr float kElasticInOutPeriod = 2 * kPi / 4.5f;

// Four parabolas whose peaks all reach 1. Since n equals d * d, the first gets there at t = 1 / d;
// the second is centred on 1.5 / d, so at its edges it gives 0.25 + 0.75 = 1. Changing n, d or an
// offset alone opens a jump between arcs.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
  if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

float InOutQuad(float t) { return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.f) / 2; }
float InOutCubic(float t) { return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.f) / 2; }

// Both halves meet at 0.5, but at t = 0 the formula gives 2^-10 / 2, about 0.0005, so it relies on
// the caller's pinned ends.
float InOutExpo(float t) {
  return t < 0.5f ? std::pow(2.f, 20 * t - 10) / 2 : (2 - std::pow(2.f, -20 * t + 10)) / 2;
}

float InOutBack(float t) {
  constexpr float c = kBackInOutOvershoot;
  if (t < 0.5f) return (std::pow(2 * t, 2.f) * ((c + 1) * 2 * t - c)) / 2;
  return (std::pow(2 * t - 2, 2.f) * ((c + 1) * (t * 2 - 2) + c) + 2) / 2;
}

float InOutElastic(float t) {
  // At t = 0.5 the angle is -1.125 * 2π / 4.5 = -π/2, so s is -1 and both branches give 0.5.
  float s = std::sin((20 * t - 11.125f) * kElasticInOutPeriod);
  if (t < 0.5f) return -(std::pow(2.f, 20 * t - 10) * s) / 2;
  return std::pow(2.f, -20 * t + 10) * s / 2 + 1;
}

float Curve(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad: return InOutQuad(t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - std::pow(1 - t, 3.f);
    case Ease::InOutCubic: return InOutCubic(t);
    case Ease::InExpo: return std::pow(2.f, 10 * t - 10);
    case Ease::OutExpo: return 1 - std::pow(2.f, -10 * t);
    case Ease::InOutExpo: return InOutExpo(t);
    case Ease::InBack: return (kBackOvershoot + 1) * t * t * t - kBackOvershoot * t * t;
    case Ease::OutBack: {
      // u runs from -1 to 0; the curve peaks near 1.1 around t = 0.58, then settles back to 1.
      float u = t - 1;
      return 1 + (kBackOvershoot + 1) * u * u * u + kBackOvershoot * u * u;
    }
    case Ease::InOutBack: return InOutBack(t);
    case Ease::InElastic: return -std::pow(2.f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * kElasticPeriod);
    case Ease::OutElastic: return std::pow(2.f, -10 * t) * std::sin((t * 10 - 0.75f) * kElasticPeriod) + 1;
    case Ease::InOutElastic: return InOutElastic(t);
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    // Each half is a bounce at half size: t = 0.25 gives (1 - OutBounce(0.5)) / 2, about 0.117.
    case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  // Reached only by a value that is no enumerator, which is then treated as linear.
  return t;
}

}  // namespace

// A NaN fails the t > 0 test and so yields 0.
float EvaluateEase(Ease ease, float t) {
  // The ends are pinned rather than computed: several curves miss 0 or 1 by a rounding
  // error there, and a tween must land exactly on its end value.
  if (!(t > 0)) return 0;
  if (t >= 1) return 1;
  return Curve(ease, t);
}

}  // namespace engine
