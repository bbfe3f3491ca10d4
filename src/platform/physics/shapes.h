#pragma once
// Geometry for the physics layer: collider shapes placed in the world, contact generation
// between two of them, overlap tests and ray casts. Internal to physics/.
#include <cmath>
#include <cstdint>

#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace platform::physics_detail {

// A 3x3 float matrix, row-major; for inertia tensors.
struct Mat3 {
  float m[3][3] = {};

  static Mat3 Diagonal(Vector3 d) {
    Mat3 r;
    r.m[0][0] = d.x;
    r.m[1][1] = d.y;
    r.m[2][2] = d.z;
    return r;
  }
  static Mat3 FromRotation(Quaternion q);
  Vector3 operator*(Vector3 v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
            m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
  }
  Mat3 operator*(const Mat3& o) const;
  Mat3& operator+=(const Mat3& o);
  Mat3 Transposed() const;
  // The inverse; the zero matrix when singular.
  Mat3 Inverse() const;
};

// Quaternion operations the solver runs many times a step, inline (the same formulas as
// the engine's operators).
inline Quaternion QMul(Quaternion a, Quaternion b) {
  return {
      a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
      a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
inline Vector3 QRotate(Quaternion q, Vector3 v) {
  const Vector3 u(q.x, q.y, q.z);
  const Vector3 t = Vector3::Cross(u, v) * 2.0f;
  return v + t * q.w + Vector3::Cross(u, t);
}
// The inverse of a unit quaternion.
inline Quaternion QConjugate(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
inline Quaternion QNormalize(Quaternion q) {
  const float l2 = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
  if (l2 < 1e-12f) return Quaternion::Identity();
  const float inv = 1.0f / std::sqrt(l2);
  return {q.x * inv, q.y * inv, q.z * inv, q.w * inv};
}

enum class ShapeKind : uint8_t { Sphere = 0, Capsule = 1, Box = 2 };

// A collider's shape in some frame (the world, or a body's frame).
struct Shape {
  ShapeKind kind = ShapeKind::Sphere;
  Vector3 center;
  Quaternion rotation;
  float radius = 0.0f;       // sphere and capsule
  float halfSegment = 0.0f;  // capsule: half the distance between the two cap centres
  int axis = 1;              // capsule: the local axis of its segment (0 x, 1 y, 2 z)
  Vector3 halfExtents;       // box

  // The capsule's segment direction (unit) in the shape's frame.
  Vector3 AxisDirection() const;
  // The radius of a sphere around the centre that holds the whole shape.
  float BoundingRadius() const;
  // Volume, for splitting a body's mass between its colliders.
  float Volume() const;
  // Inertia about the centre, in the shape's own axes, for a mass of 1.
  Vector3 UnitInertia() const;
  void Bounds(Vector3& min, Vector3& max) const;
  // This shape moved into a parent frame (position p, rotation q).
  Shape Placed(Vector3 p, Quaternion q) const;
  // Exactly the same shape in the same place.
  bool operator==(const Shape& o) const {
    return kind == o.kind && center == o.center && rotation == o.rotation && radius == o.radius &&
           halfSegment == o.halfSegment && axis == o.axis && halfExtents == o.halfExtents;
  }
};

// One contact between shapes a and b: the nearest (or deepest) points on each surface,
// the normal pointing from b towards a, and the signed separation along it (negative
// when they overlap).
struct ContactPoint {
  Vector3 pointA;
  Vector3 pointB;
  Vector3 normal;
  float separation = 0.0f;
};

inline constexpr int kMaxContactsPerPair = 8;

// Contacts closer than `margin` (speculative ones included). Returns how many were
// written to `out` (at most kMaxContactsPerPair).
int Collide(const Shape& a, const Shape& b, float margin, ContactPoint* out);
// True when the shapes overlap.
bool Overlap(const Shape& a, const Shape& b);
// The first hit of a ray (unit direction) within maxDistance: distance and surface normal.
// A ray starting inside a shape hits it at distance 0 with the normal opposite the ray.
bool RayCast(const Shape& s, Vector3 origin, Vector3 direction, float maxDistance, float& distance,
             Vector3& normal);

// Parameters (0..1) of the closest points between segments p1-q1 and p2-q2.
void ClosestSegmentSegment(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2, float& s, float& t);
// The parameter (0..1) of the point of segment a-b closest to p.
float ClosestSegmentPoint(Vector3 a, Vector3 b, Vector3 p);

}  // namespace platform::physics_detail
