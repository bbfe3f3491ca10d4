#pragma once
// A rotation as a unit quaternion (x, y, z, w).
//
// Conventions (left-handed, Y up, +Z forward): a positive angle about an axis turns
// clockwise when seen from the axis' tip looking back to the origin, so
// AngleAxis(90, Up) * Forward == Right and Euler(90, 0, 0) * Forward == Down.
// Euler angles are in degrees and applied Z first, then X, then Y:
// Euler(x, y, z) == AngleAxis(y, Up) * AngleAxis(x, Right) * AngleAxis(z, Forward).
#include "platform/math/vector3.h"

namespace platform {

struct Quaternion {
  float x = 0;
  float y = 0;
  float z = 0;
  float w = 1;

  constexpr Quaternion() = default;
  constexpr Quaternion(float newX, float newY, float newZ, float newW)
      : x(newX), y(newY), z(newZ), w(newW) {}

  static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

  // The rotation with these Euler angles in degrees (Z, then X, then Y).
  static Quaternion Euler(float x, float y, float z);
  static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
  // Euler angles of this rotation, each in [0, 360); x is taken within [0, 90] or
  // [270, 360) and, at x = +-90 where y and z turn about the same axis, z is 0.
  Vector3 EulerAngles() const;

  // A rotation of `degrees` about `axis` (any length; identity for a zero axis).
  static Quaternion AngleAxis(float degrees, Vector3 axis);
  // The angle in degrees (0..360) and unit axis of this rotation; axis (1, 0, 0) for
  // no rotation.
  void ToAngleAxis(float& angle, Vector3& axis) const;

  // The rotation whose forward (+Z) is `forward` and whose up is as close to `up` as it
  // can be. Identity for a zero forward; when forward is parallel to up (or up is zero),
  // the shortest turn from +Z onto forward.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
  // The shortest rotation turning direction `from` onto direction `to`; for opposite
  // directions a half turn about the axis closest to world up.
  static Quaternion FromToRotation(Vector3 from, Vector3 to);

  // The opposite rotation.
  static Quaternion Inverse(Quaternion q);
  // This quaternion scaled to length 1; identity when it is (nearly) zero.
  Quaternion Normalized() const;
  void Normalize() { *this = Normalized(); }

  static constexpr float Dot(Quaternion a, Quaternion b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  // The angle in degrees (0..180) of the rotation taking a to b.
  static float Angle(Quaternion a, Quaternion b);

  // Spherical interpolation along the shortest path, t clamped to 0..1.
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
  // Normalised linear interpolation along the shortest path, t clamped to 0..1; faster
  // than Slerp, not at constant speed.
  static Quaternion Lerp(Quaternion a, Quaternion b, float t);
  // from turned towards to by at most maxDegrees (never past it).
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);

  // True when a and b are the same rotation within eps per component (q and -q are the
  // same rotation).
  static bool Approximately(Quaternion a, Quaternion b, float eps = 1e-5f);
};

// Composition: (a * b) * v == a * (b * v), i.e. b is applied first.
Quaternion operator*(Quaternion a, Quaternion b);
// v rotated by q.
Vector3 operator*(Quaternion q, Vector3 v);
// Exact comparison; use Approximately for computed rotations.
constexpr bool operator==(Quaternion a, Quaternion b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
constexpr bool operator!=(Quaternion a, Quaternion b) { return !(a == b); }

}  // namespace platform
