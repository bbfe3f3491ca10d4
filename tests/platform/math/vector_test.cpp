/*
 * Checks the vector types with small inputs that can be worked by hand, chiefly the
 * three-component one. The two-component type is tested beside it for operations both offer, and
 * two short tests at the end cover conversions, indexing and the fourth component. Exact equality
 * is used where a result must be a fixed value or the arithmetic does not round, and the Near
 * matcher where roots or divisions may. Much of the weight is on edges: vectors of zero length,
 * factors outside 0 to 1, and steps longer than the remaining distance.
 */
#include <gtest/gtest.h>

#include "platform/math/math_matchers.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/math/vector4.h"

namespace platform {
namespace {

TEST(Vector3Test, CrossIsTheUsualComponentForm) {
  struct Case {
    Vector3 a, b, expected;
  };
  // The first row by hand is (2 * 6 - 3 * 5, 3 * 4 - 1 * 6, 1 * 5 - 2 * 4) = (-3, 6, -3). Parallel
  // inputs give zero.
  const Case cases[] = {
      {{1, 2, 3}, {4, 5, 6}, {-3, 6, -3}},
      {{2, -1, 0.5f}, {0, 3, -2}, {0.5f, 4, 6}},
      // The game's "right" of a direction is Cross(direction, Up): for +Z that is -X.
      {Vector3::Forward(), Vector3::Up(), {-1, 0, 0}},
      {Vector3::Up(), Vector3::Forward(), Vector3::Right()},
      {Vector3::Right(), Vector3::Up(), Vector3::Forward()},
      {Vector3::Forward(), Vector3::Forward(), Vector3::Zero()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.a) + " x " + ::testing::PrintToString(c.b));
    EXPECT_EQ(Vector3::Cross(c.a, c.b), c.expected);
    // Swapping the operands flips the sign. The zero row passes as well, because -0 and 0 compare
    // equal.
    EXPECT_EQ(Vector3::Cross(c.b, c.a), -c.expected);
  }
  EXPECT_EQ(Vector3::Cross(Vector3::Forward(), Vector3::Up()), Vector3::Left());
}

TEST(Vector3Test, DirectionConstants) {
  EXPECT_EQ(Vector3::Left(), Vector3(-1, 0, 0));
  EXPECT_EQ(Vector3::Forward(), Vector3(0, 0, 1));
  EXPECT_EQ(Vector3::Back(), -Vector3::Forward());
  EXPECT_EQ(Vector3::Down(), -Vector3::Up());
  EXPECT_EQ(Vector3(2, 3), Vector3(2, 3, 0));
}

TEST(Vector3Test, NormalizedKeepsTinyVectorsZero) {
  EXPECT_TRUE(Near(Vector3(3, 0, 4).Normalized(), {0.6f, 0, 0.8f}));
  EXPECT_NEAR(Vector3(-2, 7, 1).Normalized().Magnitude(), 1.0f, 1e-6f);
  // A length this small counts as zero, so rounding noise is not blown up into a full-length
  // direction.
  EXPECT_EQ(Vector3(1e-6f, 0, 0).Normalized(), Vector3::Zero());
  EXPECT_EQ(Vector3::Zero().Normalized(), Vector3::Zero());
  Vector3 v(0, -5, 0);
  v.Normalize();
  EXPECT_EQ(v, Vector3::Down());
  EXPECT_EQ(Vector2(1e-6f, 1e-6f).Normalized(), Vector2::Zero());
  EXPECT_TRUE(Near(Vector2(0, 2).Normalized(), Vector2::Up()));
}

TEST(Vector3Test, LerpClampsAndLerpUnclampedExtrapolates) {
  const Vector3 a(1, 2, 3), b(5, -2, 3);
  struct Case {
    float t;
    Vector3 clamped, unclamped;
  };
  // With b - a = (4, -4, 0), t = 1.5 adds (6, -6, 0) and gives (7, -4, 3), and t = -0.5 gives (-1,
  // 4, 3). The clamped form stops at a or b instead.
  const Case cases[] = {
      {-0.5f, a, {-1, 4, 3}}, {0.0f, a, a},          {0.25f, {2, 1, 3}, {2, 1, 3}},
      {1.0f, b, b},           {1.5f, b, {7, -4, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    EXPECT_TRUE(Near(Vector3::Lerp(a, b, c.t), c.clamped));
    EXPECT_TRUE(Near(Vector3::LerpUnclamped(a, b, c.t), c.unclamped));
    // The same rows serve Vector2 by dropping z. Converting back fills z with 0, so the 3 of the
    // table is not expected here.
    EXPECT_TRUE(Near(static_cast<Vector3>(Vector2::Lerp(Vector2(a), Vector2(b), c.t)),
                     {c.clamped.x, c.clamped.y, 0}));
    EXPECT_TRUE(Near(Vector2::LerpUnclamped(Vector2(a), Vector2(b), c.t), Vector2(c.unclamped)));
  }
}

TEST(Vector3Test, AnglesAreDegreesAndSignedAboutTheAxis) {
  EXPECT_NEAR(Vector3::Angle(Vector3::Forward(), Vector3::Right()), 90.0f, 1e-5f);
  EXPECT_NEAR(Vector3::Angle(Vector3::Forward(), Vector3::Back()), 180.0f, 1e-5f);
  EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {1, 1, 0}), 45.0f, 1e-4f);
  // A zero vector has no direction, and the angle is then defined as 0.
  EXPECT_EQ(Vector3::Angle(Vector3::Zero(), Vector3::Up()), 0.0f);
  // A small angle stays accurate.
  EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {1, 1e-4f, 0}), 1e-4f * Mathf::Rad2Deg, 1e-6f);
  // Turning from forward to right is clockwise seen from above: positive about Up.
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::Forward(), Vector3::Right(), Vector3::Up()), 90.0f,
              1e-5f);
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::Forward(), Vector3::Left(), Vector3::Up()), -90.0f,
              1e-5f);
  // Reversing the axis reverses the sense of the turn, so the same pair changes sign.
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::Forward(), Vector3::Right(), Vector3::Down()), -90.0f,
              1e-5f);

  EXPECT_NEAR(Vector2::Angle(Vector2::Right(), Vector2::Up()), 90.0f, 1e-5f);
  // In two dimensions there is no axis to choose: from right to up, counter-clockwise, is
  // positive.
  EXPECT_NEAR(Vector2::SignedAngle(Vector2::Right(), Vector2::Up()), 90.0f, 1e-5f);
  EXPECT_NEAR(Vector2::SignedAngle(Vector2::Up(), Vector2::Right()), -90.0f, 1e-5f);
  EXPECT_EQ(Vector2::Angle(Vector2::Zero(), Vector2::Up()), 0.0f);
}

TEST(Vector3Test, MoveTowardsStepsWithoutOvershoot) {
  const Vector3 from(0, 0, 0), to(3, 4, 0);
  // The target is 5 away, so a step of 1 covers a fifth of (3, 4, 0). A step of 5 or more has to
  // land on the target itself, which is why those checks are exact.
  EXPECT_TRUE(Near(Vector3::MoveTowards(from, to, 1.0f), {0.6f, 0.8f, 0}));
  EXPECT_EQ(Vector3::MoveTowards(from, to, 5.0f), to);
  EXPECT_EQ(Vector3::MoveTowards(from, to, 100.0f), to);
  // With no distance left there is no direction to step along, and the target comes back.
  EXPECT_EQ(Vector3::MoveTowards(to, to, 1.0f), to);
  EXPECT_TRUE(Near(Vector2::MoveTowards({1, 1}, {1, 11}, 2.5f), {1, 3.5f}));
  EXPECT_EQ(Vector2::MoveTowards({1, 1}, {1, 11}, 20.0f), Vector2(1, 11));
}

TEST(Vector3Test, ProjectionsReflectionAndClamp) {
  // The length of the second vector must not matter: the dot product is 10, and 10 / 25 * 5 = 2.
  EXPECT_TRUE(Near(Vector3::Project({1, 2, 3}, {0, 5, 0}), {0, 2, 0}));
  EXPECT_TRUE(Near(Vector3::Project({2, 0, 0}, {1, 1, 0}), {1, 1, 0}));
  // The squared length used as divisor would be 0 here, so zero is returned instead.
  EXPECT_EQ(Vector3::Project({1, 2, 3}, Vector3::Zero()), Vector3::Zero());
  EXPECT_TRUE(Near(Vector3::ProjectOnPlane({1, 2, 3}, {0, 5, 0}), {1, 0, 3}));
  EXPECT_TRUE(Near(Vector3::Reflect({1, -1, 0}, Vector3::Up()), {1, 1, 0}));
  EXPECT_TRUE(Near(Vector3::ClampMagnitude({0, 0, 10}, 2.0f), {0, 0, 2}));
  // Its length, about 1.41, is under the limit, so the vector comes back unchanged.
  EXPECT_EQ(Vector3::ClampMagnitude({1, 1, 0}, 2.0f), Vector3(1, 1, 0));
  EXPECT_TRUE(Near(Vector2::ClampMagnitude({6, 8}, 5.0f), {3, 4}));
}

TEST(Vector3Test, ComponentwiseHelpersAndOperators) {
  EXPECT_EQ(Vector3::Scale({1, 2, 3}, {4, 5, 6}), Vector3(4, 10, 18));
  EXPECT_EQ(Vector3::Min({1, 5, 3}, {4, 2, 3}), Vector3(1, 2, 3));
  EXPECT_EQ(Vector3::Max({1, 5, 3}, {4, 2, 3}), Vector3(4, 5, 3));
  EXPECT_FLOAT_EQ(Vector3::Dot({1, 2, 3}, {4, -5, 6}), 12.0f);
  EXPECT_FLOAT_EQ(Vector3::Distance({1, 1, 1}, {1, 4, 5}), 5.0f);

  Vector3 v(1, 2, 3);
  // The value runs through (2, 3, 4), (4, 6, 8) and (4, 6, 0) to (2, 3, 0).
  v += {1, 1, 1};
  v *= 2.0f;
  v -= {0, 0, 8};
  v /= 2.0f;
  EXPECT_EQ(v, Vector3(2, 3, 0));
  EXPECT_EQ(2.0f * v, v * 2.0f);
  // The comparison operators are exact, so even 1e-7 makes a difference; tolerance is left to
  // Approximately below.
  EXPECT_NE(v, Vector3(2, 3, 1e-7f));
  v[2] = 9.0f;
  EXPECT_EQ(v[0], 2.0f);
  EXPECT_EQ(v.z, 9.0f);

  EXPECT_TRUE(Vector3::Approximately({1, 2, 3}, {1, 2, 3.000001f}));
  EXPECT_FALSE(Vector3::Approximately({1, 2, 3}, {1, 2, 3.001f}));
  EXPECT_TRUE(Vector3::Approximately({1, 2, 3}, {1, 2, 3.001f}, 0.01f));
}

TEST(Vector2Test, PerpendicularConversionsAndIndexing) {
  // A quarter turn counter-clockwise takes (x, y) to (-y, x).
  EXPECT_EQ(Vector2::Perpendicular({1, 0}), Vector2(0, 1));
  EXPECT_EQ(Vector2::Perpendicular({2, 3}), Vector2(-3, 2));
  EXPECT_EQ(Vector2::Scale({2, 3}, {4, -1}), Vector2(8, -3));
  EXPECT_EQ(Vector2::Min({2, 3}, {4, -1}), Vector2(2, -1));
  EXPECT_EQ(Vector2::Max({2, 3}, {4, -1}), Vector2(4, 3));
  EXPECT_EQ(static_cast<Vector2>(Vector3(1, 2, 3)), Vector2(1, 2));
  EXPECT_EQ(Vector3(Vector2(1, 2)), Vector3(1, 2, 0));
  Vector2 v(5, 6);
  v[1] = -1.0f;
  EXPECT_EQ(v, Vector2(5, -1));
  EXPECT_EQ(v[0], 5.0f);
  EXPECT_EQ(-v / 5.0f, Vector2(-1, 0.2f));
}

TEST(Vector4Test, HomogeneousPartsAndOperators) {
  const Vector4 p(Vector3(1, 2, 3), 1.0f);
  EXPECT_EQ(p, Vector4(1, 2, 3, 1));
  EXPECT_EQ(static_cast<Vector3>(p), Vector3(1, 2, 3));
  EXPECT_EQ(p + Vector4(1, 1, 1, 1), Vector4(2, 3, 4, 2));
  EXPECT_EQ(p * 2.0f - p, p);
  // The sum is 1 + 2 + 3 + 1, so w takes part in the dot product.
  EXPECT_FLOAT_EQ(Vector4::Dot(p, {1, 1, 1, 1}), 7.0f);
  EXPECT_EQ(p[3], 1.0f);
}

}  // namespace
}  // namespace platform
