/*
 * Holds the 2D vector operations that need a square root, an angle or a clamp, each a pure
 * function of its arguments built on the inline operators.
 */
#include "platform/math/vector2.h"

#include "platform/math/mathf.h"

namespace platform {

Vector2 Vector2::Normalized() const {
  const float magnitude = Magnitude();
  return magnitude > 1e-5f ? *this / magnitude : Zero();
}

float Vector2::Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
  const Vector2 toTarget = target - current;
  const float sqrDistance = toTarget.SqrMagnitude();
  // Equal points return before the division by distance. Squaring hides the sign, so a negative
  // delta is excluded here and moves away from target instead. From (0, 0) to (3, 4) with delta 2
  // the result is (1.2, 1.6).
  if (sqrDistance == 0.0f ||
      (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
    return target;
  return current + toTarget / std::sqrt(sqrDistance) * maxDistanceDelta;
}

float Vector2::Angle(Vector2 from, Vector2 to) {
  const double sqrProduct = static_cast<double>(from.SqrMagnitude()) * to.SqrMagnitude();
  if (sqrProduct < 1e-30) return 0.0f;
  // atan2 of sine and cosine keeps small and near-straight angles accurate.
  const double cross = static_cast<double>(from.x) * to.y - static_cast<double>(from.y) * to.x;
  const double dot = static_cast<double>(from.x) * to.x + static_cast<double>(from.y) * to.y;
  return static_cast<float>(std::atan2(std::fabs(cross), dot) * (180.0 / 3.14159265358979323846));
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
  // The 2D cross product supplies the sign: Right to Up gives 1, hence +90.
  return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
  // Comparing squares spares vectors already within the limit a square root.
  if (v.SqrMagnitude() > maxLength * maxLength) return v.Normalized() * maxLength;
  return v;
}

}  // namespace platform
