/*
 * Pins down the conventions of the quaternion type: left-handed axes, angles in degrees, and
 * products whose right factor acts first. Rotations are judged mainly by what they do to known
 * axis vectors, or through the SameRotation matcher, because two quaternions with different
 * components can stand for the same rotation. Exact equality is asked for where a fallback or an
 * end point has to be returned as it is. Conversions are tested as round trips, first on chosen
 * angles and then on random rotations, and the interpolation tests measure progress as an angle
 * along the arc.
 */
#include <gtest/gtest.h>

#include <random>

#include "platform/math/math_matchers.h"
#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"

namespace platform {
namespace {

// Each angle equal modulo 360.
::testing::AssertionResult SameAngles(Vector3 actual, Vector3 expected, float eps) {
  for (int i = 0; i < 3; ++i) {
    // DeltaAngle takes the short way round, so 359.999 and 0 count as close, where a plain
    // subtraction would give nearly 360.
    if (std::fabs(Mathf::DeltaAngle(actual[i], expected[i])) > eps)
      return ::testing::AssertionFailure()
             << ::testing::PrintToString(actual) << " vs " << ::testing::PrintToString(expected);
  }
  return ::testing::AssertionSuccess();
}

TEST(QuaternionTest, RotationsFollowTheLeftHandedAxes) {
  struct Case {
    Quaternion rotation;
    Vector3 input, expected;
  };
  // Positive yaw turns forward to the right, positive pitch turns it down, and positive roll turns
  // right to up. The row with axis {0, 10, 0} shows that the axis need not have unit length.
  const Case cases[] = {
      {Quaternion::Euler(0, 90, 0), Vector3::Forward(), Vector3::Right()},
      {Quaternion::AngleAxis(90, Vector3::Up()), Vector3::Forward(), Vector3::Right()},
      {Quaternion::AngleAxis(-90, Vector3::Up()), Vector3::Forward(), Vector3::Left()},
      {Quaternion::Euler(0, 180, 0), Vector3::Forward(), Vector3::Back()},
      {Quaternion::Euler(90, 0, 0), Vector3::Forward(), Vector3::Down()},
      {Quaternion::Euler(90, 0, 0), Vector3::Up(), Vector3::Forward()},
      {Quaternion::Euler(0, 0, 90), Vector3::Right(), Vector3::Up()},
      {Quaternion::AngleAxis(90, {0, 10, 0}), Vector3::Forward(), Vector3::Right()},
      {Quaternion::Identity(), {1, 2, 3}, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.rotation) + " * " + ::testing::PrintToString(c.input));
    EXPECT_TRUE(Near(c.rotation * c.input, c.expected));
  }
  // A zero axis gives nothing to turn about, so the angle is ignored and the result is exactly
  // identity.
  EXPECT_EQ(Quaternion::AngleAxis(45, Vector3::Zero()), Quaternion::Identity());
}

TEST(QuaternionTest, EulerAppliesZThenXThenY) {
  // Pitch down first, then yaw: forward ends pointing down, up ends pointing right.
  const Quaternion q = Quaternion::Euler(90, 90, 0);
  EXPECT_TRUE(Near(q * Vector3::Forward(), Vector3::Down()));
  // The pitch takes up to forward, and the yaw then takes forward to right.
  EXPECT_TRUE(Near(q * Vector3::Up(), Vector3::Right()));
  const Vector3 triples[] = {{30, 60, 90}, {-45, 10, 200}, {80, -170, 15}};
  for (const Vector3& e : triples) {
    SCOPED_TRACE(::testing::PrintToString(e));
    // The rightmost factor acts first, so the factors stand in the reverse of the order in which
    // the angles are applied.
    const Quaternion expected = Quaternion::AngleAxis(e.y, Vector3::Up()) *
                                Quaternion::AngleAxis(e.x, Vector3::Right()) *
                                Quaternion::AngleAxis(e.z, Vector3::Forward());
    EXPECT_TRUE(SameRotation(Quaternion::Euler(e), expected));
  }
}

TEST(QuaternionTest, ProductComposesRightToLeft) {
  const Quaternion yaw = Quaternion::AngleAxis(90, Vector3::Up());
  const Quaternion pitch = Quaternion::AngleAxis(90, Vector3::Right());
  // yaw * pitch: pitch first (forward -> down), then yaw (down stays down).
  EXPECT_TRUE(Near((yaw * pitch) * Vector3::Forward(), Vector3::Down()));
  // pitch * yaw: yaw first (forward -> right), then pitch (right stays right).
  EXPECT_TRUE(Near((pitch * yaw) * Vector3::Forward(), Vector3::Right()));

  const Quaternion a = Quaternion::Euler(12, 250, -40);
  const Quaternion b = Quaternion::Euler(-70, 33, 5);
  const Vector3 v(0.3f, -2, 1.5f);
  // Rotating by the product must equal rotating by b and then by a. The angles are unrelated, so a
  // swapped order would show.
  EXPECT_TRUE(Near((a * b) * v, a * (b * v), 1e-5f));
  EXPECT_TRUE(Near(Quaternion::Inverse(a) * (a * v), v, 1e-5f));
  EXPECT_TRUE(SameRotation(a * Quaternion::Inverse(a), Quaternion::Identity()));
}

TEST(QuaternionTest, EulerAnglesRoundTrip) {
  struct Case {
    Vector3 in, out;
  };
  // Negative angles come back with 360 added, and 450 loses a full turn to become 90. A pitch of
  // 300 equals -60, still within a quarter turn of level, so y and z keep their values. At pitch
  // 90 yaw and roll merge into y - z, 30 - 20 = 10, and at -90 into y + z, 30 + 20 = 50.
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{10, 20, 30}, {10, 20, 30}},
      {{-10, -20, -30}, {350, 340, 330}},
      {{45, 270, 359}, {45, 270, 359}},
      {{0, 450, 0}, {0, 90, 0}},
      {{89.5f, 10, 20}, {89.5f, 10, 20}},
      {{300, 180, 90}, {300, 180, 90}},
      // Pitch beyond 90 comes back as the equivalent (180 - x, y + 180, z + 180).
      {{120, 0, 0}, {60, 180, 180}},
      // Straight down or up: y and z turn about the same axis, z is reported as 0.
      {{90, 30, 20}, {90, 10, 0}},
      {{-90, 30, 20}, {270, 50, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.in));
    const Quaternion q = Quaternion::Euler(c.in);
    const Vector3 angles = q.EulerAngles();
    EXPECT_TRUE(SameAngles(angles, c.out, 2e-3f));
    // SameAngles accepts whole turns of difference, so the range from 0 up to but not including
    // 360 needs its own check.
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(angles[i], 0.0f);
      EXPECT_LT(angles[i], 360.0f);
    }
    // Rebuilding the quaternion proves that rows which come back in another form, such as {120, 0,
    // 0} as {60, 180, 180}, still mean the same rotation.
    EXPECT_TRUE(SameRotation(Quaternion::Euler(angles), q, 1e-4f));
  }
}

TEST(QuaternionTest, EulerAnglesOfAnyRotationRebuildIt) {
  // The fixed seed repeats the same sequence on each run, so a failing rotation can be reproduced.
  std::mt19937 rng(1234);
  std::uniform_real_distribution<float> component(-1.0f, 1.0f);
  for (int i = 0; i < 200; ++i) {
    // Four components between -1 and 1 have no particular length; normalising turns them into a
    // rotation.
    const Quaternion q =
        Quaternion(component(rng), component(rng), component(rng), component(rng)).Normalized();
    SCOPED_TRACE(::testing::PrintToString(q));
    EXPECT_TRUE(SameRotation(Quaternion::Euler(q.EulerAngles()), q, 1e-4f));
  }
}

TEST(QuaternionTest, LookRotationFacesForwardAndKeepsUp) {
  const Quaternion east = Quaternion::LookRotation({1, 0, 0});
  EXPECT_TRUE(Near(east * Vector3::Forward(), {1, 0, 0}));
  EXPECT_TRUE(Near(east * Vector3::Up(), Vector3::Up()));
  EXPECT_TRUE(SameRotation(east, Quaternion::Euler(0, 90, 0)));

  const Vector3 directions[] = {{1, 1, 1}, {0, -0.3f, -2}, {-5, 0.1f, 0.2f}, {0, 0, 1}};
  for (const Vector3& d : directions) {
    SCOPED_TRACE(::testing::PrintToString(d));
    const Quaternion q = Quaternion::LookRotation(d);
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    EXPECT_TRUE(Near(q * Vector3::Forward(), d.Normalized()));
    // Up stays in the vertical plane through forward, on the upper side; right stays level.
    const Vector3 up = q * Vector3::Up();
    EXPECT_GT(up.y, 0.0f);
    // Cross(Up, d) is the horizontal normal of the vertical plane through d, so a zero dot product
    // keeps up inside that plane. No direction in the list may be vertical, as the cross product
    // would then be zero and the check would prove nothing.
    EXPECT_NEAR(Vector3::Dot(up, Vector3::Cross(Vector3::Up(), d).Normalized()), 0.0f, 1e-5f);
    EXPECT_NEAR((q * Vector3::Right()).y, 0.0f, 1e-5f);
  }

  // A custom up: looking forward with the head tilted to the right.
  const Quaternion rolled = Quaternion::LookRotation(Vector3::Forward(), {1, 1, 0});
  // The up {1, 1, 0} leans 45 degrees from up towards right. Positive roll goes the other way,
  // from right to up, so the lean is a roll of -45.
  EXPECT_TRUE(SameRotation(rolled, Quaternion::Euler(0, 0, -45)));
}

TEST(QuaternionTest, LookRotationDegenerateInputs) {
  EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity());
  // Forward parallel to up: still faces forward, finite and normalised.
  const Vector3 vertical[] = {{0, 1, 0}, {0, -3, 0}};
  for (const Vector3& d : vertical) {
    SCOPED_TRACE(::testing::PrintToString(d));
    const Quaternion q = Quaternion::LookRotation(d, Vector3::Up());
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    EXPECT_TRUE(Near(q * Vector3::Forward(), d.Normalized()));
    // A zero up says no more about roll than a parallel one, so only the facing is fixed here.
    EXPECT_TRUE(
        Near(Quaternion::LookRotation(d, Vector3::Zero()) * Vector3::Forward(), d.Normalized()));
  }
  // With up left at its default the roll is pinned too: the result is a plain pitch, negative
  // because positive pitch looks down.
  EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::Up()), Quaternion::Euler(-90, 0, 0)));
}

TEST(QuaternionTest, FromToRotationTurnsOneDirectionOntoAnother) {
  struct Case {
    Vector3 from, to;
  };
  // The opposite pairs are the hard rows: the cross product of from and to is zero there, so the
  // axis has to come from somewhere else. Lengths do not matter, and {0, 0, 2} to {0, 0, 5} needs
  // no turn.
  const Case cases[] = {
      {Vector3::Forward(), Vector3::Right()},
      {{1, 2, 3}, {-2, 0.5f, 1}},
      {Vector3::Forward(), Vector3::Back()},
      {Vector3::Up(), Vector3::Down()},
      {{0, 0, 2}, {0, 0, 5}},
      {{1, 1, 0}, {-1, -1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.from) + " -> " + ::testing::PrintToString(c.to));
    const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    EXPECT_TRUE(Near(q * c.from.Normalized(), c.to.Normalized()));
    // The rotation has to be as small as possible. Unless the directions are opposite, extra twist
    // about the target would make its angle larger than the angle between them.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), q), Vector3::Angle(c.from, c.to), 1e-2f);
  }
  // Turning around horizontally is a half turn about up, which keeps up up.
  EXPECT_TRUE(Near(Quaternion::FromToRotation(Vector3::Forward(), Vector3::Back()) * Vector3::Up(),
                   Vector3::Up()));
}

TEST(QuaternionTest, ToAngleAxisInvertsAngleAxis) {
  float angle = 0;
  Vector3 axis;
  Quaternion::AngleAxis(70, {1, 2, 3}).ToAngleAxis(angle, axis);
  EXPECT_NEAR(angle, 70.0f, 1e-4f);
  EXPECT_TRUE(Near(axis, Vector3(1, 2, 3).Normalized()));
  // An angle beyond 180 is kept as 270 about up and not turned into the equal 90 about down.
  Quaternion::AngleAxis(270, Vector3::Up()).ToAngleAxis(angle, axis);
  EXPECT_NEAR(angle, 270.0f, 1e-3f);
  EXPECT_TRUE(Near(axis, Vector3::Up()));
  // Identity has no axis of its own, so a fixed unit axis is reported along with the zero angle.
  Quaternion::Identity().ToAngleAxis(angle, axis);
  EXPECT_EQ(angle, 0.0f);
  EXPECT_EQ(axis, Vector3::Right());
}

TEST(QuaternionTest, AngleBetweenRotations) {
  const Quaternion q = Quaternion::Euler(10, 20, 30);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::AngleAxis(90, {1, 1, 0})),
              90.0f, 1e-3f);
  // The extra turn is multiplied on the right, so it acts before q, and the angle between the two
  // is still the 25 degrees added.
  EXPECT_NEAR(Quaternion::Angle(q, q * Quaternion::AngleAxis(25, Vector3::Up())), 25.0f, 1e-2f);
  EXPECT_EQ(Quaternion::Angle(q, q), 0.0f);
  // Negating all four components leaves the rotation unchanged. Angle and Approximately therefore
  // see no difference, while operator!= compares the components and does.
  const Quaternion negated(-q.x, -q.y, -q.z, -q.w);
  EXPECT_EQ(Quaternion::Angle(q, negated), 0.0f);
  EXPECT_TRUE(Quaternion::Approximately(q, negated));
  EXPECT_NE(q, negated);
  EXPECT_FALSE(Quaternion::Approximately(q, Quaternion::Euler(10, 20, 30.1f)));
}

TEST(QuaternionTest, SlerpEndpointsMidpointAndClamping) {
  const Quaternion a = Quaternion::Euler(0, 30, 0);
  // The arc from a to b is 100 degrees by construction, so t = 0.25 and t = 0.5 must lie 25 and 50
  // degrees along it.
  const Quaternion b = Quaternion::Euler(0, 30, 0) * Quaternion::AngleAxis(100, {1, 1, 0});
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.0f), a));
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 1.0f), b));
  const Quaternion mid = Quaternion::Slerp(a, b, 0.5f);
  EXPECT_NEAR(Quaternion::Angle(a, mid), 50.0f, 1e-2f);
  EXPECT_NEAR(Quaternion::Angle(mid, b), 50.0f, 1e-2f);
  EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, b, 0.25f)), 25.0f, 1e-2f);
  // t is clamped; the unclamped form carries on along the same arc.
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 1.7f), b));
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, -2.0f), a));
  // One and a half times 100 is 150 degrees from a and 50 past b. It stays under 180, beyond which
  // the measured angle would shrink again.
  const Quaternion beyond = Quaternion::SlerpUnclamped(a, b, 1.5f);
  EXPECT_NEAR(Quaternion::Angle(a, beyond), 150.0f, 1e-2f);
  EXPECT_NEAR(Quaternion::Angle(b, beyond), 50.0f, 1e-2f);
}

TEST(QuaternionTest, SlerpAndLerpTakeTheShortestPath) {
  const Quaternion start = Quaternion::Identity();
  const Quaternion end = Quaternion::AngleAxis(270, Vector3::Up());  // the same as -90
  // The middle of the short way from 0 to -90 is -45; the long way through 270 would give 135.
  const Vector3 expected = Quaternion::AngleAxis(-45, Vector3::Up()) * Vector3::Forward();
  EXPECT_TRUE(Near(Quaternion::Slerp(start, end, 0.5f) * Vector3::Forward(), expected));
  EXPECT_TRUE(Near(Quaternion::Lerp(start, end, 0.5f) * Vector3::Forward(), expected));
  const Quaternion lerped = Quaternion::Lerp(start, Quaternion::Euler(0, 80, 0), 0.3f);
  // Blending components shortens a quaternion between its end points, so Lerp has to normalise the
  // result.
  EXPECT_NEAR(Quaternion::Dot(lerped, lerped), 1.0f, 1e-5f);
  EXPECT_TRUE(SameRotation(Quaternion::Lerp(start, end, 3.0f), end));
  EXPECT_TRUE(SameRotation(Quaternion::Lerp(start, end, -1.0f), start));
}

TEST(QuaternionTest, RotateTowardsStepsByAtMostTheLimit) {
  const Quaternion from = Quaternion::Euler(0, 10, 0);
  const Quaternion to = Quaternion::Euler(0, 100, 0);
  // The two yaws are 90 degrees apart, so a limit of 30 stops at 10 + 30 = 40. A limit of 120
  // covers the whole gap and must return the target itself, without rounding.
  const Quaternion step = Quaternion::RotateTowards(from, to, 30.0f);
  EXPECT_NEAR(Quaternion::Angle(from, step), 30.0f, 1e-2f);
  EXPECT_TRUE(SameRotation(step, Quaternion::Euler(0, 40, 0), 1e-4f));
  EXPECT_EQ(Quaternion::RotateTowards(from, to, 120.0f), to);
  EXPECT_EQ(Quaternion::RotateTowards(to, to, 5.0f), to);
}

TEST(QuaternionTest, NormalizedAndInverse) {
  // Scaled to unit length this is (0, 0.7071, 0, 0.7071), the sine and cosine of 45 degrees, half
  // of the 90 degree yaw.
  EXPECT_TRUE(SameRotation(Quaternion(0, 2, 0, 2).Normalized(), Quaternion::Euler(0, 90, 0)));
  EXPECT_EQ(Quaternion(0, 0, 0, 0).Normalized(), Quaternion::Identity());
  const Quaternion q = Quaternion::Euler(40, -20, 75);
  EXPECT_TRUE(SameRotation(Quaternion::Inverse(q) * q, Quaternion::Identity()));
  // A non-unit quaternion still inverts its own product.
  const Quaternion scaled(q.x * 2, q.y * 2, q.z * 2, q.w * 2);
  // Doubling the components makes the squared length 4, so Inverse has to divide by it; the
  // conjugate alone would give a product with w = 4.
  EXPECT_TRUE(SameRotation(scaled * Quaternion::Inverse(scaled), Quaternion::Identity()));
}

}  // namespace
}  // namespace platform
