/*
 * Checks the scalar maths helpers, mostly through tables of inputs with hand-worked results. The
 * tables favour edges: negative inputs, ties, values out of range and equal end points. The
 * damping tests differ in that they run many frames, carrying position and velocity from one call
 * to the next.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "platform/math/mathf.h"

namespace platform {
namespace {

TEST(MathfTest, ConstantsAndSign) {
  EXPECT_NEAR(180.0f * Mathf::Deg2Rad, Mathf::PI, 1e-6f);
  EXPECT_NEAR(Mathf::PI * Mathf::Rad2Deg, 180.0f, 1e-4f);
  EXPECT_GT(Mathf::Epsilon, 0.0f);
  // Half of the smallest denormal lies midway between it and 0, and rounding to even picks 0. This
  // needs denormals to be enabled; with flush-to-zero the check above could fail.
  EXPECT_EQ(Mathf::Epsilon / 2.0f, 0.0f);  // the smallest positive float
  EXPECT_TRUE(std::isinf(Mathf::Infinity) && Mathf::Infinity > 0);
  EXPECT_EQ(Mathf::NegativeInfinity, -Mathf::Infinity);
  // Zero counts as positive, so Sign gives 1 and not 0.
  EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(3.5f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-0.001f), -1.0f);
}

TEST(MathfTest, RepeatAndPingPong) {
  struct Case {
    float t, length, repeat, pingPong;
  };
  // Repeat rounds the quotient down: -4 / 3 floors to -2, so the result is -4 + 6 = 2, where fmod
  // would give -1. PingPong has a period of twice the length: 4 folds back to 6 - 4 = 2. At t =
  // length, Repeat is already 0 while PingPong is at its top.
  const Case cases[] = {
      {0.0f, 3.0f, 0.0f, 0.0f},    {1.0f, 3.0f, 1.0f, 1.0f},  {3.0f, 3.0f, 0.0f, 3.0f},
      {4.0f, 3.0f, 1.0f, 2.0f},    {5.0f, 3.0f, 2.0f, 1.0f},  {6.0f, 3.0f, 0.0f, 0.0f},
      {7.5f, 3.0f, 1.5f, 1.5f},    {-1.0f, 3.0f, 2.0f, 1.0f}, {-4.0f, 3.0f, 2.0f, 2.0f},
      {0.75f, 0.5f, 0.25f, 0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "t=" << c.t << " length=" << c.length);
    EXPECT_NEAR(Mathf::Repeat(c.t, c.length), c.repeat, 1e-6f);
    EXPECT_NEAR(Mathf::PingPong(c.t, c.length), c.pingPong, 1e-6f);
  }
}

TEST(MathfTest, AnglesTakeTheShortWayRound) {
  struct Case {
    float current, target, delta;
  };
  // Results lie above -180 and up to 180. From 0 to 270 the difference 270 becomes 270 - 360 =
  // -90, and exactly half a turn stays positive.
  const Case cases[] = {
      {0, 90, 90},   {0, 270, -90}, {350, 10, 20}, {10, 350, -20},
      {0, 180, 180}, {720, 45, 45}, {-30, 30, 60}, {45, -315, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.current << " -> " << c.target);
    EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.delta, 1e-4f);
  }
  // The result is not wrapped into 0..360: the short way from 350 to 10 is +20, so halfway is 360.
  EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360.0f, 1e-4f);
  EXPECT_NEAR(Mathf::LerpAngle(350, 10, 2.0f), 370.0f, 1e-4f);  // t clamped to 1
  EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355.0f, 1e-4f);
  // A step of 30 covers the gap of 20, so the target comes back as it was passed, 10 and not 370.
  EXPECT_EQ(Mathf::MoveTowardsAngle(350, 10, 30), 10.0f);
}

TEST(MathfTest, RoundingIsHalfToEvenAndSaturates) {
  struct Case {
    float value;
    int round, floor, ceil;
  };
  // Ties go to the even neighbour, so 1.5 and 2.5 both round to 2. Rounding by adding 0.5 and
  // flooring would turn 2.5 into 3.
  const Case cases[] = {
      {0.5f, 0, 0, 1},     {1.5f, 2, 1, 2},     {2.5f, 2, 2, 3},     {3.5f, 4, 3, 4},
      {-0.5f, 0, -1, 0},   {-1.5f, -2, -2, -1}, {-2.5f, -2, -3, -2}, {2.6f, 3, 2, 3},
      {-2.4f, -2, -3, -2}, {7.0f, 7, 7, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(Mathf::RoundToInt(c.value), c.round);
    EXPECT_EQ(Mathf::FloorToInt(c.value), c.floor);
    EXPECT_EQ(Mathf::CeilToInt(c.value), c.ceil);
    EXPECT_EQ(Mathf::Round(c.value), static_cast<float>(c.round));
  }
  // Casting a float outside the int range, or NaN, is undefined behaviour in C++, so the helpers
  // must handle these inputs before converting.
  EXPECT_EQ(Mathf::RoundToInt(1e20f), INT_MAX);
  EXPECT_EQ(Mathf::FloorToInt(-1e20f), INT_MIN);
  EXPECT_EQ(Mathf::CeilToInt(Mathf::Infinity), INT_MAX);
  EXPECT_EQ(Mathf::RoundToInt(std::nanf("")), 0);
}

TEST(MathfTest, LerpClampsAndInverseLerp) {
  struct Case {
    float t, clamped, unclamped;
  };
  const Case cases[] = {{-1, 10, 0}, {0, 10, 10}, {0.3f, 13, 13}, {1, 20, 20}, {2, 20, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    EXPECT_NEAR(Mathf::Lerp(10, 20, c.t), c.clamped, 1e-5f);
    EXPECT_NEAR(Mathf::LerpUnclamped(10, 20, c.t), c.unclamped, 1e-5f);
  }
  // Equal ends would divide by zero, so the answer is fixed at 0, even for a value far away.
  EXPECT_EQ(Mathf::InverseLerp(5, 5, 5), 0.0f);
  EXPECT_EQ(Mathf::InverseLerp(5, 5, 100), 0.0f);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(0, 10, 5), 0.5f);
  // Reversed ends work too: (2.5 - 10) / (0 - 10) = 0.75.
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 0, 2.5f), 0.75f);
  EXPECT_EQ(Mathf::InverseLerp(0, 10, 20), 1.0f);
  EXPECT_EQ(Mathf::InverseLerp(0, 10, -20), 0.0f);
  EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
  EXPECT_EQ(Mathf::Clamp01(-0.5f), 0.0f);
}

TEST(MathfTest, ApproximatelyIsRelative) {
  struct Case {
    float a, b;
    bool equal;
  };
  const Case cases[] = {
      {1.0f, 1.0f, true},
      {1.0f, 1.0000001f, true},
      {1.0f, 1.00001f, false},
      {1e6f, 1e6f + 0.5f, true},  // within a millionth of the magnitude
      {1e6f, 1e6f + 2.0f, false},
      {0.0f, 0.0f, true},
      {0.0f, 1e-30f, false},  // no absolute tolerance beyond a few denormals
      {0.0f, Mathf::Epsilon, true},
      {-1.0f, 1.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.a << " ~ " << c.b);
    EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.equal);
    // The swapped call shows that the tolerance does not depend on which argument comes first.
    EXPECT_EQ(Mathf::Approximately(c.b, c.a), c.equal);
  }
}

TEST(MathfTest, SmoothStepAndMoveTowards) {
  EXPECT_EQ(Mathf::SmoothStep(2, 4, 0), 2.0f);
  EXPECT_EQ(Mathf::SmoothStep(2, 4, 1), 4.0f);
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(2, 4, 0.5f), 3.0f);
  // 3 * 0.25^2 - 2 * 0.25^3 = 0.1875 - 0.03125 = 0.15625.
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 1, 0.25f), 0.15625f);
  EXPECT_EQ(Mathf::SmoothStep(2, 4, 7), 4.0f);
  // The step is given as a positive size and its direction comes from the target. From 9 a step of
  // 3 would reach 12, so it stops at 10.
  EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
  EXPECT_EQ(Mathf::MoveTowards(0, -10, 3), -3.0f);
  EXPECT_EQ(Mathf::MoveTowards(9, 10, 3), 10.0f);
}

TEST(MathfTest, SmoothDampApproachesWithoutOvershoot) {
  float velocity = 0, x = 0;
  for (int frame = 0; frame < 300; ++frame) {
    // velocity is updated by the call and must be kept between frames. The 300 frames make 5
    // seconds, over sixteen smoothing times, which is ample for settling.
    const float next = Mathf::SmoothDamp(x, 10, velocity, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
    ASSERT_GE(next, x);
    ASSERT_LE(next, 10.0f);
    x = next;
  }
  EXPECT_NEAR(x, 10.0f, 1e-3f);
  EXPECT_NEAR(velocity, 0.0f, 1e-2f);

  // The speed cap: far from the target the value moves at about maxSpeed.
  velocity = 0;
  x = 0;
  for (int frame = 0; frame < 300; ++frame) {
    const float next = Mathf::SmoothDamp(x, 100, velocity, 0.5f, 4.0f, 1.0f / 60.0f);
    // The move per frame times 60 is the speed, allowed 1% above the cap of 4 for rounding.
    ASSERT_LE((next - x) * 60.0f, 4.0f * 1.01f);
    x = next;
  }
  // Five seconds at speed 4 would cover 20; starting from rest loses some of that, so the end lies
  // between 15 and 20.
  EXPECT_GT(x, 15.0f);
  EXPECT_LT(x, 20.0f);
}

TEST(MathfTest, SmoothDampWithoutTimeChangesNothing) {
  // At rest on the target in a paused frame: no NaN velocity.
  float velocity = 0;
  // With a time step of 0, working out velocity as distance over time would be 0 / 0. Position and
  // velocity must both stay as they were, including the moving case below with velocity 2.
  EXPECT_EQ(Mathf::SmoothDamp(5, 5, velocity, 0.3f, Mathf::Infinity, 0.0f), 5.0f);
  EXPECT_EQ(velocity, 0.0f);
  velocity = 2;
  EXPECT_EQ(Mathf::SmoothDamp(1, 5, velocity, 0.3f, Mathf::Infinity, 0.0f), 1.0f);
  EXPECT_EQ(velocity, 2.0f);
  // Arriving stops dead.
  velocity = 0;
  EXPECT_EQ(Mathf::SmoothDamp(5, 5, velocity, 0.3f, Mathf::Infinity, 0.02f), 5.0f);
  EXPECT_EQ(velocity, 0.0f);
}

}  // namespace
}  // namespace platform
