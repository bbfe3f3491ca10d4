#pragma once
// RacerSpeedModel: how fast a racer runs along its path, from its acceleration curve.
//
// A press starts the acceleration timer at 0 and, when it should ramp up, the timer
// advances with each step until the curve's last key (full speed); a press that should
// not ramp up runs at the curve's end value at once. A release from holding marks the
// racer as decelerating and rescales the timer by the deceleration curve's length over
// the acceleration curve's; the one step that runs after the release clears the mark and
// starts the timer again from 0.
//
// A step's speed is power factor × curve(timer) × base speed × the speed multiplier of
// the segment; 0 for a racer standing idle. Every evaluation advances the timer, so a
// racer evaluates it once per movement step.
#include "platform/math/animation_curve.h"

namespace racers {

class RacerSpeedModel {
 public:
  // What a step's speed depends on besides the curve.
  struct StepFactors {
    float power = 1.0f;
    float baseSpeed = 1.0f;
    float segmentMultiplier = 1.0f;
    bool standing = false;  // idle: the timer still advances, the speed is 0
  };

  // The speed of the next step (advances the timer by `deltaTime`).
  float NextStepSpeed(const platform::AnimationCurve& acceleration, float deltaTime,
                      const StepFactors& factors);
  // Seconds to cover `distance` from `current` speed (this step's, already evaluated),
  // ramping up along the rest of the acceleration (taken as linear) to the top speed on
  // a segment of the given multiplier. Infinity when the top speed is 0.
  float TimeToMoveDistance(const platform::AnimationCurve& acceleration, float current,
                           float distance, float baseSpeed, float nodeSpeedMultiplier) const;

  // A fresh press: the timer from 0, ramping up when `accelerate`.
  void Press(bool accelerate);
  // A release from holding: one more step, the timer rescaled to the deceleration.
  void Release(const platform::AnimationCurve& acceleration,
               const platform::AnimationCurve& deceleration);
  // Standing again (respawn, reset): not decelerating, the timer at 0.
  void Restart();
  // Entering a run: the timer at 0, or at full speed at once.
  void StartRun(const platform::AnimationCurve& acceleration, bool atFullSpeed);
  // The timer at the curve's end (a jump lands at full speed).
  void JumpToFullSpeed(const platform::AnimationCurve& acceleration);
  // The next steps run at full speed without ramping up.
  void SkipRamp() { shouldAccelerate = false; }

  float AccelerationTimer() const { return accelerationTimer; }
  bool IsDecelerating() const { return isDecelerating; }
  bool ShouldAccelerate() const { return shouldAccelerate; }

 private:
  float accelerationTimer = 0.0f;
  bool isDecelerating = false;
  bool shouldAccelerate = false;
};

}  // namespace racers
