/*
 * Holds the 3D vector operations that need a square root, a division guard or an angle, each a
 * pure function of its arguments. ProjectOnPlane is built on Project, and SignedAngle on Angle, so
 * their handling of zero vectors carries over.
 */
#include "platform/math/vector3.h"

#include <cfloat>

#include "platform/math/mathf.h"

namespace platform {

Vector3 Vector3::Normalized() const {
  const float magnitude = Magnitude();
  return magnitude > 1e-5f ? *this / magnitude : Zero();
}

float Vector3::Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
  const Vector3 toTarget = target - current;
  const float sqrDistance = toTarget.SqrMagnitude();
  // Reaching or overshooting target returns it exactly, so repeated steps end on it without
  // jitter. A negative delta skips that test and steps away.
  if (sqrDistance == 0.0f ||
      (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
    return target;
  return current + toTarget / std::sqrt(sqrDistance) * maxDistanceDelta;
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
  const float sqrMagnitude = onNormal.SqrMagnitude();
  if (sqrMagnitude < FLT_MIN) return Zero();
  // Dividing by the squared length means onNormal need not be a unit vector: (3, 4, 0) onto (0, 2,
  // 0) gives 8 / 4 = 2 and so (0, 4, 0).
  return onNormal * (Dot(v, onNormal) / sqrMagnitude);
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
  // A zero normal projects to zero, which leaves v unchanged.
  return v - Project(v, planeNormal);
}

float Vector3::Angle(Vector3 from, Vector3 to) {
  // Widening before the products keeps large or small float components from overflowing or
  // vanishing when squared.
  const double ax = from.x, ay = from.y, az = from.z;
  const double bx = to.x, by = to.y, bz = to.z;
  const double sqrProduct = (ax * ax + ay * ay + az * az) * (bx * bx + by * by + bz * bz);
  if (sqrProduct < 1e-30) return 0.0f;
  // atan2 of sine and cosine keeps small and near-straight angles accurate.
  const double cx = ay * bz - az * by, cy = az * bx - ax * bz, cz = ax * by - ay * bx;
  const double cross = std::sqrt(cx * cx + cy * cy + cz * cz);
  const double dot = ax * bx + ay * by + az * bz;
  return static_cast<float>(std::atan2(cross, dot) * (180.0 / 3.14159265358979323846));
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
  // Only the side of the turn comes from axis; its length does not scale the angle.
  return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
  if (v.SqrMagnitude() > maxLength * maxLength) return v.Normalized() * maxLength;
  return v;
}

bool Vector3::Approximately(Vector3 a, Vector3 b, float eps) {
  return (a - b).SqrMagnitude() <= eps * eps;
}

}  // namespace platform
