#pragma once
// A 3D vector of floats. World axes: X right, Y up, Z forward (left-handed).
#include <cassert>
#include <cmath>

#include "platform/math/vector2.h"

namespace platform {

struct Vector3 {
  float x = 0;
  float y = 0;
  float z = 0;

  constexpr Vector3() = default;
  constexpr Vector3(float newX, float newY, float newZ) : x(newX), y(newY), z(newZ) {}
  constexpr Vector3(float newX, float newY) : x(newX), y(newY), z(0.0f) {}
  // (v.x, v.y, 0).
  explicit constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}
  // (x, y), dropping z.
  explicit constexpr operator Vector2() const { return {x, y}; }

  static constexpr Vector3 Zero() { return {0.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
  static constexpr Vector3 Up() { return {0.0f, 1.0f, 0.0f}; }
  static constexpr Vector3 Down() { return {0.0f, -1.0f, 0.0f}; }
  static constexpr Vector3 Left() { return {-1.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 Right() { return {1.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 Forward() { return {0.0f, 0.0f, 1.0f}; }
  static constexpr Vector3 Back() { return {0.0f, 0.0f, -1.0f}; }

  float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
  // This vector with length 1; the zero vector when its length is below 1e-5.
  Vector3 Normalized() const;
  void Normalize() { *this = Normalized(); }

  constexpr float& operator[](int i) {
    assert(i >= 0 && i < 3);
    return i == 0 ? x : (i == 1 ? y : z);
  }
  constexpr float operator[](int i) const {
    assert(i >= 0 && i < 3);
    return i == 0 ? x : (i == 1 ? y : z);
  }

  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // The usual component form; with these axes Cross(Up, Forward) == Right and
  // Cross(Forward, Up) == Left.
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(Vector3 a, Vector3 b);
  // a + (b - a) * t with t clamped to 0..1.
  static Vector3 Lerp(Vector3 a, Vector3 b, float t);
  static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  // current moved towards target by at most maxDistanceDelta (never past it).
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
  // v projected onto the line along onNormal; zero for a zero normal.
  static Vector3 Project(Vector3 v, Vector3 onNormal);
  // v with its component along planeNormal removed.
  static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
  // The unsigned angle between the two directions in degrees (0..180); 0 if either is zero.
  static float Angle(Vector3 from, Vector3 to);
  // As Angle, positive for a clockwise turn about `axis` seen from its tip looking down
  // (left-handed): SignedAngle(Forward, Right, Up) == 90.
  static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
  // Componentwise product.
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static constexpr Vector3 Min(Vector3 a, Vector3 b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
  }
  static constexpr Vector3 Max(Vector3 a, Vector3 b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
  }
  // v shortened to maxLength (>= 0) if it is longer.
  static Vector3 ClampMagnitude(Vector3 v, float maxLength);
  // inDirection mirrored by the plane with normal inNormal (a unit vector).
  static constexpr Vector3 Reflect(Vector3 inDirection, Vector3 inNormal) {
    const float twice = -2.0f * Dot(inNormal, inDirection);
    return {inNormal.x * twice + inDirection.x, inNormal.y * twice + inDirection.y,
            inNormal.z * twice + inDirection.z};
  }
  // True when a and b are within eps of each other (distance).
  static bool Approximately(Vector3 a, Vector3 b, float eps = 1e-5f);

  constexpr Vector3& operator+=(Vector3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  constexpr Vector3& operator-=(Vector3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  constexpr Vector3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  constexpr Vector3& operator/=(float s) {
    x /= s;
    y /= s;
    z /= s;
    return *this;
  }
};

constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vector3 operator-(Vector3 v) { return {-v.x, -v.y, -v.z}; }
constexpr Vector3 operator*(Vector3 v, float s) { return {v.x * s, v.y * s, v.z * s}; }
constexpr Vector3 operator*(float s, Vector3 v) { return {v.x * s, v.y * s, v.z * s}; }
constexpr Vector3 operator/(Vector3 v, float s) { return {v.x / s, v.y / s, v.z / s}; }
// Exact comparison; use Approximately for computed values.
constexpr bool operator==(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
constexpr bool operator!=(Vector3 a, Vector3 b) { return !(a == b); }

}  // namespace platform
