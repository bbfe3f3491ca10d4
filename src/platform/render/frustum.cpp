#include "platform/render/frustum.h"

#include <algorithm>
#include <cmath>

namespace platform {

BoundingSphere BoundingSphere::Around(const Bounds& bounds) {
  return {bounds.Center(), bounds.Size().Magnitude() * 0.5f};
}

BoundingSphere BoundingSphere::Transformed(const Matrix4x4& transform) const {
  const float stretch = std::sqrt(std::max({transform.MultiplyVector({1, 0, 0}).SqrMagnitude(),
                                            transform.MultiplyVector({0, 1, 0}).SqrMagnitude(),
                                            transform.MultiplyVector({0, 0, 1}).SqrMagnitude()}));
  return {transform.MultiplyPoint3x4(centre), radius * stretch};
}

Frustum Frustum::FromViewProjection(const Matrix4x4& m) {
  // A point is inside when -w <= x, y, z <= w in clip space: each plane is the last row
  // of the matrix plus or minus one of the others.
  const Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
  const Vector4 rows[6] = {
      {r3.x + r0.x, r3.y + r0.y, r3.z + r0.z, r3.w + r0.w},
      {r3.x - r0.x, r3.y - r0.y, r3.z - r0.z, r3.w - r0.w},
      {r3.x + r1.x, r3.y + r1.y, r3.z + r1.z, r3.w + r1.w},
      {r3.x - r1.x, r3.y - r1.y, r3.z - r1.z, r3.w - r1.w},
      {r3.x + r2.x, r3.y + r2.y, r3.z + r2.z, r3.w + r2.w},
      {r3.x - r2.x, r3.y - r2.y, r3.z - r2.z, r3.w - r2.w},
  };
  Frustum f;
  for (int i = 0; i < 6; ++i) {
    const Vector3 n{rows[i].x, rows[i].y, rows[i].z};
    const float length = n.Magnitude();
    // A degenerate plane (a broken matrix) rejects nothing.
    f.planes[i] = length > 1e-12f ? Plane{n * (1.0f / length), rows[i].w / length}
                                  : Plane{Vector3::Zero(), 1.0f};
  }
  return f;
}

bool Frustum::Intersects(const BoundingSphere& sphere) const {
  for (const Plane& p : planes)
    if (Vector3::Dot(p.normal, sphere.centre) + p.offset < -sphere.radius) return false;
  return true;
}

}  // namespace platform
