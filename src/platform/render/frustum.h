#pragma once
// Visibility tests for drawing: a bounding sphere around a mesh, carried into the world
// by its object's transform, against the six planes of a camera's view volume. Drawing
// skips what lies wholly outside; the test is conservative (a sphere near a corner of
// the volume may pass while outside it), never the other way.
#include "platform/math/matrix4x4.h"
#include "platform/math/vector3.h"
#include "platform/render/mesh.h"

namespace platform {

struct BoundingSphere {
  Vector3 centre;
  float radius = 0.0f;

  // The sphere around a box (its centre, half its diagonal).
  static BoundingSphere Around(const Bounds& bounds);
  // The sphere carried by an affine transform: the centre moved, the radius grown by the
  // largest stretch of any axis, so it still holds every transformed point.
  BoundingSphere Transformed(const Matrix4x4& transform) const;
};

class Frustum {
 public:
  // The view volume of a view-projection matrix (OpenGL clip space: -w..w on each axis).
  static Frustum FromViewProjection(const Matrix4x4& viewProjection);
  // False only when the sphere is wholly outside one of the planes.
  bool Intersects(const BoundingSphere& sphere) const;

 private:
  struct Plane {
    Vector3 normal;  // unit, pointing into the volume
    float offset = 0.0f;
  };
  Plane planes[6];
};

}  // namespace platform
