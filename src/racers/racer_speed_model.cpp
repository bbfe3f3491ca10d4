/*
 * Keeps one timer along the acceleration curve and turns it into speed. The other calls only set
 * the timer and the flags; NextStepSpeed acts on them, looking at the release mark first and the
 * ramp flag second. With ramping off it moves the timer to the curve's end, whatever StartRun or
 * Restart had set.
 */
#include "racers/racer_speed_model.h"

#include <cmath>

#include "platform/math/mathf.h"

namespace racers {

float RacerSpeedModel::NextStepSpeed(const platform::AnimationCurve& acceleration, float deltaTime,
                                     const StepFactors& factors) {
  const float fullSpeedTime = acceleration.LastTime();
  if (isDecelerating) {
    // The one step after a release: the timer starts again from the curve's beginning.
    isDecelerating = false;
    accelerationTimer = 0.0f;
  } else if (shouldAccelerate) {
    // The last step may overshoot the end by less than one deltaTime: with the end at 1.0, a timer
    // of 0.99 and a step of 0.02, it stops at 1.01.
    if (accelerationTimer < fullSpeedTime) accelerationTimer += deltaTime;
  } else {
    accelerationTimer = fullSpeedTime;
  }
  const float curveFactor = acceleration.Evaluate(accelerationTimer);
  if (factors.standing) return 0.0f;
  return factors.power * curveFactor * factors.baseSpeed * factors.segmentMultiplier;
}

float RacerSpeedModel::TimeToMoveDistance(const platform::AnimationCurve& acceleration,
                                          float current, float distance, float baseSpeed,
                                          float nodeSpeedMultiplier) const {
  const auto& keys = acceleration.keys();
  const float fullSpeedTime = keys.empty() ? 0.0f : keys.back().time;
  const float fullSpeedValue = keys.empty() ? 0.0f : keys.back().value;
  const float top = baseSpeed * fullSpeedValue * nodeSpeedMultiplier;
  // Written as a negation so that NaN, like a zero or negative top speed, ends here and does not
  // reach the divisions below.
  if (!(top > 0.0f)) return platform::Mathf::Infinity;
  if (accelerationTimer >= fullSpeedTime || distance <= 0.0f) return distance / top;

  // The rest of the ramp, taken as a straight rise from the current speed to the top one.
  const float remaining = fullSpeedTime - accelerationTimer;
  // Mean speed times time. With top 10, current 0 and 2 s remaining, the ramp covers 10. A
  // distance of 30 then takes 2 + 20 / 10 = 4 s; 2.5 lies inside the ramp, where rate 5 gives
  // sqrt(25) / 5 = 1 s.
  const float rampDistance = (current + top) * 0.5f * remaining;
  if (distance >= rampDistance) return remaining + (distance - rampDistance) / top;
  const float rate = (top - current) / remaining;
  // The current speed already equals the top one, and the formula below would divide by zero.
  if (rate == 0.0f) return distance / top;
  // current·t + rate·t²/2 = distance
  return (-current + std::sqrt(current * current + 2.0f * rate * distance)) / rate;
}

void RacerSpeedModel::Press(bool accelerate) {
  isDecelerating = false;
  accelerationTimer = 0.0f;
  shouldAccelerate = accelerate;
}

void RacerSpeedModel::Release(const platform::AnimationCurve& acceleration,
                              const platform::AnimationCurve& deceleration) {
  isDecelerating = true;
  const float accelerationLength = acceleration.LastTime();
  // Keeps the share of the curve passed: 0.5 of a 1 s acceleration becomes 1.0 of a 2 s
  // deceleration. With a zero acceleration length the timer stays as it is.
  if (accelerationLength > 0.0f) accelerationTimer *= deceleration.LastTime() / accelerationLength;
}

// Leaves shouldAccelerate alone, so the last Press or SkipRamp still decides whether the next
// steps ramp up.
void RacerSpeedModel::Restart() {
  isDecelerating = false;
  accelerationTimer = 0.0f;
}

void RacerSpeedModel::StartRun(const platform::AnimationCurve& acceleration, bool atFullSpeed) {
  accelerationTimer = atFullSpeed ? acceleration.LastTime() : 0.0f;
}

void RacerSpeedModel::JumpToFullSpeed(const platform::AnimationCurve& acceleration) {
  accelerationTimer = acceleration.LastTime();
}

}  // namespace racers
