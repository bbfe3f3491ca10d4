/*
 * Computes the eased fraction for a tween's time. A family of curves is written once in its "in"
 * form, and the Out and InOut wrappers derive the other two by mirroring it; bounce goes the other
 * way round, with its out form as the base. Ease clamps t and then picks the curve by type, so the
 * helpers rely on t lying in 0..1. Nothing here keeps state between calls.
 */
#include "platform/tween/ease.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
constexpr float kPi = 3.14159265358979f;

// Four parabola arcs that join at height 1. At an edge of the second arc the offset is 0.5 / d, so
// n * t * t is 0.25, and 0.25 + 0.75 = 1. This works because n equals d * d; changing one constant
// alone breaks the joins.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

float InOut(float (*in)(float), float t) {
  return t < 0.5f ? in(t * 2.0f) * 0.5f : 1.0f - in((1.0f - t) * 2.0f) * 0.5f;
}
float InQuad(float t) { return t * t; }
float InCubic(float t) { return t * t * t; }
float InQuart(float t) { return t * t * t * t; }
float InQuint(float t) { return t * t * t * t * t; }
float InSine(float t) { return 1.0f - std::cos(t * kPi * 0.5f); }
// The power is about 0.001 at t = 0, so the start is pinned to 0.
float InExpo(float t) { return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f)); }
float InCirc(float t) { return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t)); }
float InBounce(float t) { return 1.0f - OutBounce(1.0f - t); }
float InBack(float t) {
  constexpr float s = 1.70158f;
  // Negative until t passes s / (s + 1), about 0.63, with its lowest point near -0.1.
  return t * t * ((s + 1.0f) * t - s);
}
float InElastic(float t) {
  if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
  constexpr float period = 0.3f;
  // The quarter-period shift puts the sine at -1 when t is 1, so the curve arrives at 1.
  return -std::pow(2.0f, 10.0f * (t - 1.0f)) *
         std::sin((t - 1.0f - period / 4.0f) * (2.0f * kPi) / period);
}
float Out(float (*in)(float), float t) { return 1.0f - in(1.0f - t); }

// Overshoots, rings down and settles on 1.
float Spring(float t) {
  // pow yields NaN for a negative 1 - t, so this depends on the clamp in Ease.
  return (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(1.0f - t, 2.2f) + t) *
         (1.0f + (1.2f * (1.0f - t)));
}
// Swings either side of the start, growing to the end value's size and dying away.
float Shake(float t) { return std::sin(t * kPi * 6.0f) * std::sin(t * kPi); }
// Out to the end value at once, then wobbles back to rest.
float PunchCurve(float t) {
  if (t <= 0.0f || t >= 1.0f) return 0.0f;
  // Two full swings under a falling line: 0.875 at t = 0.125, then -0.625 at t = 0.375.
  return std::sin(t * kPi * 4.0f) * (1.0f - t);
}
}  // namespace

// Step in tween.cpp asks this when a tween finishes, because it then writes a fixed end fraction
// instead of calling Ease.
bool EaseReturnsToStart(EaseType type) {
  return type == EaseType::EaseShake || type == EaseType::Punch;
}

float Ease(EaseType type, float t) {
  if (!(t > 0.0f)) t = 0.0f;  // NaN too
  if (t > 1.0f) t = 1.0f;
  switch (type) {
    case EaseType::NotUsed:
    case EaseType::Linear:
      return t;
    case EaseType::EaseInQuad:
      return InQuad(t);
    case EaseType::EaseOutQuad:
      return Out(InQuad, t);
    case EaseType::EaseInOutQuad:
      return InOut(InQuad, t);
    case EaseType::EaseInCubic:
      return InCubic(t);
    case EaseType::EaseOutCubic:
      return Out(InCubic, t);
    case EaseType::EaseInOutCubic:
      return InOut(InCubic, t);
    case EaseType::EaseInQuart:
      return InQuart(t);
    case EaseType::EaseOutQuart:
      return Out(InQuart, t);
    case EaseType::EaseInOutQuart:
      return InOut(InQuart, t);
    case EaseType::EaseInQuint:
      return InQuint(t);
    case EaseType::EaseOutQuint:
      return Out(InQuint, t);
    case EaseType::EaseInOutQuint:
      return InOut(InQuint, t);
    case EaseType::EaseInSine:
      return InSine(t);
    case EaseType::EaseOutSine:
      return Out(InSine, t);
    case EaseType::EaseInOutSine:
      return InOut(InSine, t);
    case EaseType::EaseInExpo:
      return InExpo(t);
    case EaseType::EaseOutExpo:
      return Out(InExpo, t);
    case EaseType::EaseInOutExpo:
      return InOut(InExpo, t);
    case EaseType::EaseInCirc:
      return InCirc(t);
    case EaseType::EaseOutCirc:
      return Out(InCirc, t);
    case EaseType::EaseInOutCirc:
      return InOut(InCirc, t);
    case EaseType::EaseInBounce:
      return InBounce(t);
    case EaseType::EaseOutBounce:
      return OutBounce(t);
    case EaseType::EaseInOutBounce:
      return InOut(InBounce, t);
    case EaseType::EaseInBack:
      return InBack(t);
    case EaseType::EaseOutBack:
      return Out(InBack, t);
    case EaseType::EaseInOutBack:
      return InOut(InBack, t);
    case EaseType::EaseInElastic:
      return InElastic(t);
    case EaseType::EaseOutElastic:
      return Out(InElastic, t);
    case EaseType::EaseInOutElastic:
      return InOut(InElastic, t);
    case EaseType::EaseSpring:
      return t >= 1.0f ? 1.0f : Spring(t);
    case EaseType::EaseShake:
      // The sine of a rounded multiple of pi is not exactly 0, so the end is pinned.
      return t >= 1.0f ? 0.0f : Shake(t);
    case EaseType::Punch:
      return PunchCurve(t);
  }
  // Reached by a value outside the enum's list, which is eased linearly.
  return t;
}

}  // namespace platform
