#pragma once
// Directions derived from a facing vector, against the world up (0, 1, 0), and copies of a
// vector with one component replaced.
#include "platform/math/vector3.h"

namespace core {

class VectorHelper {
 public:
  VectorHelper() = delete;

  static platform::Vector3 GetForward(platform::Vector3 v) { return v.Normalized(); }
  static platform::Vector3 GetBack(platform::Vector3 v) { return -v.Normalized(); }
  // cross(normalise(v), up), not renormalised: GetRight((0, 0, 1)) == (-1, 0, 0).
  static platform::Vector3 GetRight(platform::Vector3 v) {
    return platform::Vector3::Cross(v.Normalized(), platform::Vector3::Up());
  }
  static platform::Vector3 GetLeft(platform::Vector3 v) { return -GetRight(v); }
  // cross(cross(n, up), n) with n = normalise(v).
  static platform::Vector3 GetUp(platform::Vector3 v) {
    const platform::Vector3 n = v.Normalized();
    return platform::Vector3::Cross(platform::Vector3::Cross(n, platform::Vector3::Up()), n);
  }
  static platform::Vector3 GetDown(platform::Vector3 v) { return -GetUp(v); }

  static platform::Vector3 WithX(platform::Vector3 v, float x) { return {x, v.y, v.z}; }
  static platform::Vector3 WithY(platform::Vector3 v, float y) { return {v.x, y, v.z}; }
  static platform::Vector3 WithZ(platform::Vector3 v, float z) { return {v.x, v.y, z}; }
};

}  // namespace core
