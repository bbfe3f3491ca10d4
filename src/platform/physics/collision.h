#pragma once
// What contact callbacks and ray casts report.
#include "platform/math/vector3.h"

namespace platform {

class Collider;
class Rigidbody;

// A contact between two solid colliders, as seen by one of them ("this" side): passed
// to OnCollisionEnter/Stay/Exit. The pointers are valid during the callback only.
struct Collision {
  Collider* collider = nullptr;    // the other collider
  Rigidbody* rigidbody = nullptr;  // the other collider's rigid body, or nullptr (static)
  Vector3 point;                   // world contact point (the deepest one)
  Vector3 normal;                  // unit, pointing from the other collider towards this one
  // Velocity of this side minus the other's at the contact point, taken before the
  // step resolved the contact (so Enter sees the impact speed).
  Vector3 relativeVelocity;
};

// The first collider a ray hit.
struct RaycastHit {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  Vector3 point;
  Vector3 normal;
  float distance = 0.0f;
};

}  // namespace platform
