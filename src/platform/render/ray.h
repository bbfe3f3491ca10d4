#pragma once
// A ray: an origin and a unit direction. Cameras make them from screen points; anything
// that casts rays (physics, touch picking) can take them.
#include "platform/math/vector3.h"

namespace platform {

struct Ray {
  Vector3 origin;
  Vector3 direction = Vector3::Forward();  // unit length

  constexpr Ray() = default;
  // The direction is normalised (a zero direction stays zero).
  Ray(Vector3 newOrigin, Vector3 newDirection)
      : origin(newOrigin), direction(newDirection.Normalized()) {}

  // The point `distance` along the ray.
  constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace platform
