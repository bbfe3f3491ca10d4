/*
 * Checks direction helpers against axes worked out by hand, then the replacement of single
 * components. Directions are compared approximately through one helper that prints both vectors on
 * failure, while replaced components must match exactly.
 */
#include "core/vector_helper.h"

#include <gtest/gtest.h>

namespace {

using core::VectorHelper;
using platform::Vector3;

void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_TRUE(Vector3::Approximately(actual, expected))
      << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs (" << expected.x << ", "
      << expected.y << ", " << expected.z << ")";
}

TEST(VectorHelper, DirectionsFromAFacing) {
  struct Case {
    Vector3 facing;
    Vector3 forward, right, up;
  };
  // The facings of length 5 and 2 show that forward comes out at unit length. Right is the facing
  // crossed with world up: (0,0,1) x (0,1,0) gives (-1,0,0).
  const Case cases[] = {
      {{0, 0, 1}, {0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
      {{0, 0, 5}, {0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
      {{1, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 0, -2}, {0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    // The four facings have different z values (1, 5, 0, -2), so z alone names the failing case.
    SCOPED_TRACE(c.facing.z);
    ExpectNear(VectorHelper::GetForward(c.facing), c.forward);
    ExpectNear(VectorHelper::GetBack(c.facing), -c.forward);
    ExpectNear(VectorHelper::GetRight(c.facing), c.right);
    ExpectNear(VectorHelper::GetLeft(c.facing), -c.right);
    ExpectNear(VectorHelper::GetUp(c.facing), c.up);
    ExpectNear(VectorHelper::GetDown(c.facing), -c.up);
  }
}

TEST(VectorHelper, RightIsNotRenormalised) {
  // Facing up-and-forward at 45 degrees: the cross product with up has length sin 45.
  const Vector3 right = VectorHelper::GetRight({0, 1, 1});
  EXPECT_NEAR(right.Magnitude(), 0.70710678f, 1e-5f);
  // The facing is first scaled to (0, 0.707, 0.707), and crossing that with up leaves -0.707 on x.
  ExpectNear(right, {-0.70710678f, 0, 0});
}

TEST(VectorHelper, WithReplacesOneComponent) {
  const Vector3 v{1, 2, 3};
  EXPECT_EQ(VectorHelper::WithX(v, 9), (Vector3{9, 2, 3}));
  EXPECT_EQ(VectorHelper::WithY(v, 9), (Vector3{1, 9, 3}));
  EXPECT_EQ(VectorHelper::WithZ(v, 9), (Vector3{1, 2, 9}));
}

}  // namespace
