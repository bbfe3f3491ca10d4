#pragma once
// Colliders: the shapes physics collides. A collider takes part while it is enabled and
// its object is active; it belongs to the rigid body on its object or its nearest parent
// (AttachedRigidbody), or to no body (a static collider, which may still be moved by its
// transform, e.g. by an animation).
//
// Shapes are given in the object's local space and placed by its transform every step:
// a sphere's radius is scaled by the largest |scale| axis, a capsule's radius by the
// larger of its two cross axes and its height by its own axis, a box's size per axis.
//
// Configured fields: `isTrigger` (bool), `center` (local offset); SphereCollider
// `radius` (0.5); CapsuleCollider `radius` (0.5), `height` (2, end to end, caps
// included), `direction` (0 x, 1 y, 2 z; default 1); BoxCollider `size` ((1, 1, 1)).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/fields.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/physics/shapes.h"

namespace platform {

class Rigidbody;
class Physics;
class PhysicsWorld;

class Collider : public Component {
 public:
  enum class Shape { Sphere = 0, Capsule = 1, Box = 2 };

  virtual Shape ShapeType() const = 0;
  // The shape's size as one number: the configured radius of a sphere or capsule, the
  // length of a box's size vector.
  virtual float Radius() const = 0;

  bool IsTrigger() const { return isTrigger; }
  void SetIsTrigger(bool trigger) { isTrigger = trigger; }
  Vector3 Center() const { return center; }
  void SetCenter(Vector3 c) { center = c; }

  // The rigid body on this object or its nearest parent (active and enabled), or nullptr.
  Rigidbody* AttachedRigidbody() const;
  // The shape's centre in world space, from the transform now.
  Vector3 WorldCenter() const;
  // The world-space axis-aligned bounds of the shape, from the transform now.
  void WorldBounds(Vector3& min, Vector3& max) const;

  template <class T>
  static void DescribeFields(FieldTable<T>& t) {
    t.Add("isTrigger", &Collider::isTrigger);
    t.Add("center", &Collider::center);
  }

 protected:
  Collider() = default;
  void OnEnable() override;
  void OnDisable() override;
  // The shape in the object's frame (unscaled): centre and rotation relative to the
  // transform's position and rotation, dimensions scaled.
  virtual physics_detail::Shape LocalShape(Vector3 lossyScale) const = 0;

  bool isTrigger = false;
  Vector3 center;

 private:
  friend class PhysicsWorld;
  friend class Physics;
  physics_detail::Shape WorldShapeNow() const;

  // Kept by the physics world.
  PhysicsWorld* world = nullptr;
  uint32_t serial = 0;        // registration number, unique per enable
  Rigidbody* body = nullptr;  // attached body this step
  uint64_t chainKey = 0;      // the parent chain body was found on
  uint32_t bodyVersion = 0;   // the world's body set body was found in
  physics_detail::Shape worldShape;
  physics_detail::Shape bodyShape;  // in the body's centre-of-mass frame
  physics_detail::Shape lastShape;  // world (static) or body-frame shape of the last step
  Rigidbody* lastBody = nullptr;
  int lastLayer = 0;
  bool lastTrigger = false;
  bool placed = false;
  bool moved = false;   // a static collider moved since the last step
  bool stable = false;  // nothing about it changed since the last step
  Vector3 aabbMin, aabbMax;
  float margin = 0.0f;
};

class SphereCollider final : public Collider {
 public:
  static void DescribeFields(FieldTable<SphereCollider>& t);
  Shape ShapeType() const override { return Shape::Sphere; }
  float Radius() const override { return radius; }
  void SetRadius(float r) { radius = r; }
  void CheckConfiguration(std::vector<std::string>& problems) const override;

 protected:
  physics_detail::Shape LocalShape(Vector3 lossyScale) const override;

 private:
  float radius = 0.5f;
};

class CapsuleCollider final : public Collider {
 public:
  static void DescribeFields(FieldTable<CapsuleCollider>& t);
  Shape ShapeType() const override { return Shape::Capsule; }
  float Radius() const override { return radius; }
  void SetRadius(float r) { radius = r; }
  float Height() const { return height; }
  void SetHeight(float h) { height = h; }
  // 0 = x, 1 = y, 2 = z.
  int Direction() const { return direction; }
  void SetDirection(int d) { direction = d; }
  void CheckConfiguration(std::vector<std::string>& problems) const override;

 protected:
  physics_detail::Shape LocalShape(Vector3 lossyScale) const override;

 private:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;
};

class BoxCollider final : public Collider {
 public:
  static void DescribeFields(FieldTable<BoxCollider>& t);
  Shape ShapeType() const override { return Shape::Box; }
  float Radius() const override { return size.Magnitude(); }
  Vector3 Size() const { return size; }
  void SetSize(Vector3 s) { size = s; }
  void CheckConfiguration(std::vector<std::string>& problems) const override;

 protected:
  physics_detail::Shape LocalShape(Vector3 lossyScale) const override;

 private:
  Vector3 size = Vector3::One();
};

}  // namespace platform
