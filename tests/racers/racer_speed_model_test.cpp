// The speed model on its own: the acceleration timer through presses, steps and
// releases, and a step's speed from its factors.
#include "racers/racer_speed_model.h"

#include <gtest/gtest.h>

namespace {
using platform::AnimationCurve;
using platform::Keyframe;
using racers::RacerSpeedModel;

// Linear from 0 to 1 over one second; the deceleration is half as long.
const AnimationCurve kAcceleration({Keyframe{0.0f, 0.0f, 1.0f, 1.0f},
                                    Keyframe{1.0f, 1.0f, 1.0f, 1.0f}});
// Half the acceleration's length gives the release test a ratio other than 1, so a timer that was
// not rescaled would show.
const AnimationCurve kDeceleration({Keyframe{0.0f, 1.0f, 0.0f, 0.0f},
                                    Keyframe{0.5f, 0.0f, 0.0f, 0.0f}});
// Four steps cover the acceleration curve, and quarters are exact in binary, so the timer gathers
// no rounding error.
constexpr float kDt = 0.25f;

TEST(RacerSpeedModelTest, APressRampsUpOrRunsAtFullSpeedAtOnce) {
  struct Case {
    const char* name;
    bool accelerate;
    float firstStep;  // the first step's speed at base speed 8
    float timerAfterSixSteps;
  };
  // The timer moves before the curve is read: a first step of 0.25 s gives 0.25 × 8 = 2. Without a
  // ramp the first step is already at 8. Six steps make 1.5 s, which is held at the curve's 1 s.
  for (const Case c :
       {Case{"ramping up", true, 8.0f * 0.25f, 1.0f}, Case{"without a ramp", false, 8.0f, 1.0f}}) {
    RacerSpeedModel model;
    model.Press(c.accelerate);
    RacerSpeedModel::StepFactors factors;
    factors.baseSpeed = 8.0f;
    EXPECT_NEAR(model.NextStepSpeed(kAcceleration, kDt, factors), c.firstStep, 1e-5f) << c.name;
    for (int i = 0; i < 5; ++i) model.NextStepSpeed(kAcceleration, kDt, factors);
    EXPECT_FLOAT_EQ(model.AccelerationTimer(), c.timerAfterSixSteps)
        << c.name << ": the timer stops at the curve's end";
  }
}

TEST(RacerSpeedModelTest, AReleaseRescalesTheTimerAndItsOneStepStartsAgainFromZero) {
  RacerSpeedModel model;
  model.Press(true);
  RacerSpeedModel::StepFactors factors;
  model.NextStepSpeed(kAcceleration, kDt, factors);
  model.NextStepSpeed(kAcceleration, kDt, factors);
  ASSERT_FLOAT_EQ(model.AccelerationTimer(), 0.5f);

  // Both curves are needed because the timer keeps its share of the way: halfway through 1 s
  // becomes halfway through 0.5 s.
  model.Release(kAcceleration, kDeceleration);
  EXPECT_TRUE(model.IsDecelerating());
  EXPECT_FLOAT_EQ(model.AccelerationTimer(), 0.25f) << "0.5 s × (0.5 s / 1 s)";
  EXPECT_FLOAT_EQ(model.NextStepSpeed(kAcceleration, kDt, factors), 0.0f)
      << "the step after the release runs from the curve's start";
  // Taking the step is what ends the deceleration; the test makes no other call for it.
  EXPECT_FALSE(model.IsDecelerating());
  EXPECT_FLOAT_EQ(model.AccelerationTimer(), 0.0f);
}

TEST(RacerSpeedModelTest, AStepsSpeedMultipliesItsFactorsAndIsZeroStanding) {
  RacerSpeedModel model;
  // Starting without a ramp holds the curve at 1, so the result is the factors alone: 1.5 × 8 ×
  // 0.5 = 6.
  model.Press(false);
  RacerSpeedModel::StepFactors factors;
  factors.power = 1.5f;
  factors.baseSpeed = 8.0f;
  factors.segmentMultiplier = 0.5f;
  EXPECT_FLOAT_EQ(model.NextStepSpeed(kAcceleration, kDt, factors), 6.0f);
  factors.standing = true;
  EXPECT_FLOAT_EQ(model.NextStepSpeed(kAcceleration, kDt, factors), 0.0f);

  // Pressing again restarts the timer from zero, and `standing` is still set, so one step must
  // leave exactly kDt.
  model.Press(true);
  model.NextStepSpeed(kAcceleration, kDt, factors);
  EXPECT_FLOAT_EQ(model.AccelerationTimer(), kDt) << "standing still, the timer runs on";
}

}  // namespace
