#pragma once
// Transform: the position, rotation and scale of an object, and its place in the
// object tree. Every object has exactly one, made with it and destroyed with it.
//
// Local values are relative to the parent; world values are computed on demand and
// cached until the transform or one of its parents moves.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/math/matrix4x4.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace platform {

class Transform final : public Component {
 public:
  Transform() { isTransform = true; }

  // Tree.
  Transform* Parent() const { return parent; }
  // Makes `parent` (or none) the parent, appended as its last child. With
  // worldPositionStays the world placement is kept, otherwise the local one.
  // Refuses (returns false) to make a transform its own ancestor.
  bool SetParent(Transform* parent, bool worldPositionStays = true);
  size_t ChildCount() const { return children.size(); }
  Transform* GetChild(size_t index) const {
    return index < children.size() ? children[index] : nullptr;
  }
  const std::vector<Transform*>& Children() const { return children; }
  // The direct child with this name, or a path of names "a/b/c".
  Transform* Find(std::string_view path) const;
  Transform* Root();
  bool IsChildOf(const Transform* ancestor) const;
  size_t GetSiblingIndex() const;
  void SetSiblingIndex(size_t index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }

  // Local placement.
  Vector3 LocalPosition() const { return localPosition; }
  void SetLocalPosition(Vector3 p);
  Quaternion LocalRotation() const { return localRotation; }
  void SetLocalRotation(Quaternion q);
  Vector3 LocalEulerAngles() const { return localRotation.EulerAngles(); }
  void SetLocalEulerAngles(Vector3 euler) { SetLocalRotation(Quaternion::Euler(euler)); }
  Vector3 LocalScale() const { return localScale; }
  void SetLocalScale(Vector3 s);
  void SetLocalPositionAndRotation(Vector3 p, Quaternion q);

  // World placement.
  Vector3 Position() const;
  void SetPosition(Vector3 p);
  Quaternion Rotation() const;
  void SetRotation(Quaternion q);
  Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetEulerAngles(Vector3 euler) { SetRotation(Quaternion::Euler(euler)); }
  void SetPositionAndRotation(Vector3 p, Quaternion q);
  // The product of the scales from the root down (exact without rotated, skewed parents).
  Vector3 LossyScale() const;

  Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
  Vector3 Right() const { return Rotation() * Vector3::Right(); }
  Vector3 Up() const { return Rotation() * Vector3::Up(); }
  // Turns the transform so that its forward points along `forward`.
  void SetForward(Vector3 forward);

  const Matrix4x4& LocalToWorldMatrix() const;
  // A number that changes whenever the world placement is worked out anew (never 0, never
  // the same for two transforms): caches of world values keep their results while it
  // stays the same.
  uint64_t WorldVersion() const {
    UpdateWorld();
    return worldVersion;
  }
  Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }
  Vector3 TransformPoint(Vector3 p) const { return LocalToWorldMatrix().MultiplyPoint3x4(p); }
  Vector3 InverseTransformPoint(Vector3 p) const {
    return WorldToLocalMatrix().MultiplyPoint3x4(p);
  }
  Vector3 TransformDirection(Vector3 d) const { return Rotation() * d; }
  Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(Rotation()) * d; }
  Vector3 TransformVector(Vector3 v) const { return LocalToWorldMatrix().MultiplyVector(v); }

  void Translate(Vector3 by) { SetPosition(Position() + by); }
  void Rotate(Vector3 eulerDegrees);  // about the local axes
  void LookAt(Vector3 worldTarget, Vector3 worldUp = Vector3::Up());

 private:
  friend class Object;
  friend class Engine;
  void MarkWorldDirty();
  void UpdateWorld() const;
  void DetachFromParent();

  Transform* parent = nullptr;
  std::vector<Transform*> children;
  Vector3 localPosition;
  Quaternion localRotation;
  Vector3 localScale = Vector3::One();

  mutable bool worldDirty = true;
  mutable uint64_t worldVersion = 0;
  mutable Matrix4x4 localToWorld;
  mutable Quaternion worldRotation;
  mutable Vector3 lossyScale = Vector3::One();
};

}  // namespace platform
