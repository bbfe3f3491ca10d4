/*
 * Turns configured dimensions and the current transform into a world-space shape, and keeps the
 * collider in the physics world while it is enabled. Each subclass applies the scale in
 * LocalShape, then WorldShapeNow adds position and rotation; centre and bounds are recomputed this
 * way on every call. CheckConfiguration only reports bad values, so LocalShape has to cope with
 * them itself.
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/component_registry.h"
#include "platform/engine/object.h"
#include "platform/physics/physics_world.h"

namespace platform {

using physics_detail::ShapeKind;

namespace {
Vector3 AbsScale(Vector3 s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }

void RequirePositive(std::vector<std::string>& problems, const char* field, float value) {
  // Negated so that NaN, which fails every comparison, is reported as well.
  if (!(value > 0.0f))
    problems.push_back(std::string("field \"") + field + "\": must be more than 0, got " +
                       physics_detail::FormatNumber(value));
}
}  // namespace

// ---- Collider ----

void Collider::OnEnable() { PhysicsWorld::Join().Add(this); }

void Collider::OnDisable() {
  if (world) world->Remove(this);
  // Clearing the pointer makes a repeated disable harmless.
  world = nullptr;
}

Rigidbody* Collider::AttachedRigidbody() const { return PhysicsWorld::FindBody(GetObject()); }

physics_detail::Shape Collider::WorldShapeNow() const {
  const Transform& t = GetTransform();
  return LocalShape(t.LossyScale()).Placed(t.Position(), t.Rotation());
}

Vector3 Collider::WorldCenter() const { return WorldShapeNow().center; }

void Collider::WorldBounds(Vector3& min, Vector3& max) const { WorldShapeNow().Bounds(min, max); }

// ---- SphereCollider ----

void SphereCollider::DescribeFields(FieldTable<SphereCollider>& t) {
  Collider::DescribeFields(t);
  t.Add("radius", &SphereCollider::radius);
}

void SphereCollider::CheckConfiguration(std::vector<std::string>& problems) const {
  RequirePositive(problems, "radius", radius);
}

physics_detail::Shape SphereCollider::LocalShape(Vector3 lossyScale) const {
  const Vector3 s = AbsScale(lossyScale);
  physics_detail::Shape shape;
  shape.kind = ShapeKind::Sphere;
  // The offset keeps the sign of the scale while the radius uses its magnitude: center (1, 0, 0)
  // under scale (-2, 1, 1) moves to (-2, 0, 0), and radius 0.5 becomes 1.
  shape.center = Vector3::Scale(center, lossyScale);
  shape.radius = std::fabs(radius) * std::max({s.x, s.y, s.z});
  return shape;
}

// ---- CapsuleCollider ----

void CapsuleCollider::DescribeFields(FieldTable<CapsuleCollider>& t) {
  Collider::DescribeFields(t);
  t.Add("radius", &CapsuleCollider::radius);
  t.Add("height", &CapsuleCollider::height);
  t.Add("direction", &CapsuleCollider::direction);
}

void CapsuleCollider::CheckConfiguration(std::vector<std::string>& problems) const {
  RequirePositive(problems, "radius", radius);
  if (height < 0.0f)
    problems.push_back("field \"height\": must be 0 or more, got " +
                       physics_detail::FormatNumber(height));
  if (direction < 0 || direction > 2)
    problems.push_back("field \"direction\": must be 0 (x), 1 (y) or 2 (z), got " +
                       std::to_string(direction));
}

physics_detail::Shape CapsuleCollider::LocalShape(Vector3 lossyScale) const {
  const Vector3 s = AbsScale(lossyScale);
  // SetDirection stores any int, so the clamp keeps the indexing below in range; 5 is treated as 2
  // (z).
  const int axis = std::clamp(direction, 0, 2);
  // The modulo picks the two other axes: for axis 1 they are 2 and 0.
  const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  physics_detail::Shape shape;
  shape.kind = ShapeKind::Capsule;
  shape.center = Vector3::Scale(center, lossyScale);
  shape.axis = axis;
  shape.radius = std::fabs(radius) * across;
  // Height includes the caps, so one radius comes off half of it: the defaults at scale 1 give 2 *
  // 0.5 - 0.5 = 0.5. A height below the diameter stops at 0, leaving a sphere.
  shape.halfSegment = std::max(0.0f, std::fabs(height) * s[axis] * 0.5f - shape.radius);
  return shape;
}

// ---- BoxCollider ----

void BoxCollider::DescribeFields(FieldTable<BoxCollider>& t) {
  Collider::DescribeFields(t);
  t.Add("size", &BoxCollider::size);
}

void BoxCollider::CheckConfiguration(std::vector<std::string>& problems) const {
  // Unlike a radius, a size of 0 is accepted, giving a flat box.
  if (size.x < 0.0f || size.y < 0.0f || size.z < 0.0f)
    problems.push_back("field \"size\": every axis must be 0 or more");
}

physics_detail::Shape BoxCollider::LocalShape(Vector3 lossyScale) const {
  physics_detail::Shape shape;
  shape.kind = ShapeKind::Box;
  shape.center = Vector3::Scale(center, lossyScale);
  // The absolute value is taken after multiplying, so a negative size or scale cannot give
  // negative extents: size 2 at scale -3 gives 3.
  shape.halfExtents = AbsScale(Vector3::Scale(size, lossyScale)) * 0.5f;
  return shape;
}

SK_REGISTER_COMPONENT(SphereCollider);
SK_REGISTER_COMPONENT(CapsuleCollider);
SK_REGISTER_COMPONENT(BoxCollider);

}  // namespace platform
