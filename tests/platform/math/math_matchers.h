/*
 * Gives the maths tests readable failure output and tolerant comparisons. The PrintTo overloads
 * are picked up by GoogleTest when it prints a value, and the comparison helpers use them through
 * PrintToString. Those helpers return an AssertionResult, so a test wraps them in EXPECT_TRUE and
 * still sees both values on failure.
 */
#pragma once
// Comparison helpers and printers for the maths tests.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "platform/math/math.h"

namespace platform {

// GoogleTest finds PrintTo through the namespace of the printed type, so these overloads need to
// stay in platform.
inline void PrintTo(const Vector2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(const Vector3& v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline void PrintTo(const Vector4& v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}
inline void PrintTo(const Quaternion& q, std::ostream* os) {
  *os << "Quaternion(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
inline void PrintTo(const Color& c, std::ostream* os) {
  *os << "Color(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

inline ::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float eps = 1e-5f) {
  // The limit holds per axis and is inclusive, not a distance: with eps 0.1 a difference of 0.09
  // on all three axes passes, though its length is about 0.156. A NaN component makes its
  // comparison false, so the result is a failure.
  if (std::fabs(actual.x - expected.x) <= eps && std::fabs(actual.y - expected.y) <= eps &&
      std::fabs(actual.z - expected.z) <= eps)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << " is not within "
                                       << eps << " of " << ::testing::PrintToString(expected);
}

inline ::testing::AssertionResult Near(Vector2 actual, Vector2 expected, float eps = 1e-5f) {
  if (std::fabs(actual.x - expected.x) <= eps && std::fabs(actual.y - expected.y) <= eps)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << " is not within "
                                       << eps << " of " << ::testing::PrintToString(expected);
}

// Same rotation (q or -q) within eps per component.
inline ::testing::AssertionResult SameRotation(Quaternion actual, Quaternion expected,
                                               float eps = 1e-5f) {
  // eps is handed on to Quaternion::Approximately, so what counts as the same rotation is decided
  // there and not in this header.
  if (Quaternion::Approximately(actual, expected, eps)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << ::testing::PrintToString(actual) << " is not the rotation "
         << ::testing::PrintToString(expected);
}

}  // namespace platform
