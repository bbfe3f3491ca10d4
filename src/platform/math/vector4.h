/*
 * Component-wise arithmetic that treats w like the other three, so subtracting two points with w =
 * 1 gives a direction with w = 0, while adding them gives w = 2. The free operators take their
 * operands by value and return a new vector.
 */
#pragma once
// A 4D vector of floats: homogeneous points and matrix rows and columns.
#include <cassert>
#include <cmath>

#include "platform/math/vector3.h"

namespace platform {

struct Vector4 {
  float x = 0;
  float y = 0;
  float z = 0;
  float w = 0;

  constexpr Vector4() = default;
  constexpr Vector4(float newX, float newY, float newZ, float newW)
      : x(newX), y(newY), z(newZ), w(newW) {}
  // (v, w): w = 1 for a point, 0 for a direction.
  constexpr Vector4(Vector3 v, float newW) : x(v.x), y(v.y), z(v.z), w(newW) {}
  // (x, y, z), dropping w (no divide).
  explicit constexpr operator Vector3() const { return {x, y, z}; }

  static constexpr Vector4 Zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
  static constexpr Vector4 One() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  // The squares overflow long before the components do: a component of 1e20 already gives infinity
  // here, and so in Magnitude.
  constexpr float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
  static constexpr float Dot(Vector4 a, Vector4 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }

  // Compares the index instead of stepping a pointer from x, which keeps it usable in constant
  // expressions. With NDEBUG the assert is gone and an index outside 0..3 falls through to w.
  constexpr float& operator[](int i) {
    assert(i >= 0 && i < 4);
    return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
  }
  constexpr float operator[](int i) const {
    assert(i >= 0 && i < 4);
    return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
  }
};

constexpr Vector4 operator+(Vector4 a, Vector4 b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
constexpr Vector4 operator-(Vector4 a, Vector4 b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
constexpr Vector4 operator-(Vector4 v) { return {-v.x, -v.y, -v.z, -v.w}; }
constexpr Vector4 operator*(Vector4 v, float s) { return {v.x * s, v.y * s, v.z * s, v.w * s}; }
constexpr Vector4 operator*(float s, Vector4 v) { return v * s; }
constexpr Vector4 operator/(Vector4 v, float s) { return {v.x / s, v.y / s, v.z / s, v.w / s}; }
// Exact comparison without tolerance: 0 equals -0, and a vector holding a NaN differs even from
// itself.
constexpr bool operator==(Vector4 a, Vector4 b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
constexpr bool operator!=(Vector4 a, Vector4 b) { return !(a == b); }

}  // namespace platform
