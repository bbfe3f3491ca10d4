/*
 * Scalar helpers built on one another: PingPong and DeltaAngle fold their input with Repeat, and
 * the angle versions of moving and blending work from DeltaAngle's short way round. No state is
 * kept here; SmoothDamp's velocity belongs to the caller and must be passed back on each call.
 */
#include "platform/math/mathf.h"

#include <climits>

namespace platform {
namespace Mathf {

namespace {
// float -> int without undefined behaviour for NaN or values out of range.
int SaturatingInt(float f) {
  if (std::isnan(f)) return 0;
  // INT_MAX itself has no exact float, so the test is against 2^31, the first value that no longer
  // fits.
  if (f >= 2147483648.0f) return INT_MAX;
  if (f <= -2147483648.0f) return INT_MIN;
  return static_cast<int>(f);
}
}  // namespace

int FloorToInt(float f) { return SaturatingInt(std::floor(f)); }
int CeilToInt(float f) { return SaturatingInt(std::ceil(f)); }
int RoundToInt(float f) { return SaturatingInt(std::nearbyint(f)); }

float Repeat(float t, float length) {
  // Rounding can push the difference slightly outside the range, so it is clamped; the result may
  // equal length itself.
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  // PingPong(7, 3) wraps to 1 in a period of 6, then 3 - |1 - 3| gives 1.
  return length - std::fabs(t - length);
}

float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  // From 10 to 350 the wrapped difference is 340, which becomes -20.
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
  const float delta = DeltaAngle(current, target);
  if (-maxDelta < delta && delta < maxDelta) return target;
  // The result is not wrapped: 350 towards 20 by at most 15 gives 365, not 5.
  return MoveTowards(current, current + delta, maxDelta);
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
  if (!(deltaTime > 0.0f)) return current;
  smoothTime = Max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // Polynomial approximation of exp(-x): x = 1 gives about 0.368.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float originalTarget = target;
  const float maxChange = maxSpeed * smoothTime;
  const float change = Clamp(current - target, -maxChange, maxChange);
  // Limiting the distance caps the speed: the spring aims at a nearer, temporary target. The real
  // one is kept for the arrival test below.
  target = current - change;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // Arrived or overshot: stop exactly at the target.
  if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
    output = originalTarget;
    velocity = 0.0f;
  }
  return output;
}

}  // namespace Mathf
}  // namespace platform
