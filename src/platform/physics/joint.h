#pragma once
// Joints: constraints between the rigid body on the joint's own object and
// `connectedBody` (a Ref<Rigidbody>; empty = the world). The relative placement of the
// two (and the joint's anchor and axes) is taken when the joint is enabled and again
// whenever SetConnectedBody is called;
// if the connected body is destroyed, the joint holds on to the world where it was.
// Bodies joined by a joint never collide with each other. Disabling or destroying the
// joint removes the constraint. A joint on an object without a rigid body does nothing.
//
// FixedJoint: keeps the relative position and rotation.
// CharacterJoint: a ball joint at `anchor` (a point in the own object's local space):
// the two bodies keep that point together and turn freely about it, except for two
// optional limits in degrees: `swingLimit`, the largest angle between the twist `axis`
// (local, default (1, 0, 0)) and where it was relative to the connected body, and
// `twistLimit`, the largest turn about that axis either way (measured with `swingAxis`,
// local, default (0, 1, 0)). Unset limits leave the motion free. `damping` (per second,
// default 5) slows the turning of one body relative to the other, as muscles would, so
// limbs come to rest instead of swinging along their limits for ever.
#include <cstdint>
#include <optional>

#include "platform/engine/component.h"
#include "platform/engine/fields.h"
#include "platform/engine/ref.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/physics/rigidbody.h"

namespace platform {

class PhysicsWorld;

class Joint : public Component {
 public:
  Rigidbody* ConnectedBody() const { return connectedBody.Get(); }
  // Connects to `body` (nullptr: the world), keeping the current relative placement.
  void SetConnectedBody(Rigidbody* body);

  template <class T>
  static void DescribeFields(FieldTable<T>& t) {
    t.Add("connectedBody", &Joint::connectedBody);
  }

 protected:
  Joint() = default;
  void OnEnable() override;
  void OnDisable() override;
  // The joint point in the own object's local space.
  virtual Vector3 LocalAnchor() const { return Vector3::Zero(); }
  // Directions in the own object's local space: the twist axis and a reference axis
  // across it.
  virtual Vector3 LocalAxis() const { return Vector3::Right(); }
  virtual Vector3 LocalSwingAxis() const { return Vector3::Up(); }
  // What the solver keeps: the relative rotation (fixed), or the limits in degrees.
  virtual bool LocksRotation() const { return false; }
  virtual std::optional<float> SwingLimitDegrees() const { return std::nullopt; }
  virtual std::optional<float> TwistLimitDegrees() const { return std::nullopt; }
  virtual float Damping() const { return 0.0f; }

  Ref<Rigidbody> connectedBody;

 private:
  friend class PhysicsWorld;
  // Records the anchors and the relative rotation from the transforms as they are now.
  void CaptureFrame();

  PhysicsWorld* world = nullptr;
  bool framed = false;
  bool framedWithBody = false;  // the frame was taken relative to a connected body
  Vector3 anchorOwn;            // in the own transform's frame (unscaled)
  Vector3 anchorOther;          // in the connected transform's frame, or the world
  Quaternion relativeRotation;  // own rotation in the connected body's (or world) frame
  Vector3 axisOwn, axisOther;   // twist axis, in each frame
  Vector3 crossOwn, crossOther;
  Rigidbody* ownBody = nullptr;  // the rigid body on this object, found for bodyVersion
  uint32_t bodyVersion = 0;
  Rigidbody* body = nullptr;   // own body this step
  Rigidbody* other = nullptr;  // connected body this step
  bool locksRotation = false;  // this step's settings, in radians
  bool hasSwingLimit = false, hasTwistLimit = false;
  float swingLimit = 0.0f, twistLimit = 0.0f;
  float swingCosine = 1.0f, twistCosine = 1.0f;
  float damping = 0.0f;
};

class FixedJoint final : public Joint {
 public:
  static void DescribeFields(FieldTable<FixedJoint>& t) { Joint::DescribeFields(t); }

 protected:
  bool LocksRotation() const override { return true; }
};

class CharacterJoint final : public Joint {
 public:
  static void DescribeFields(FieldTable<CharacterJoint>& t);
  void CheckConfiguration(std::vector<std::string>& problems) const override;

  Vector3 Anchor() const { return anchor; }
  void SetAnchor(Vector3 a) { anchor = a; }
  Vector3 Axis() const { return axis; }
  void SetAxis(Vector3 a) { axis = a; }
  Vector3 SwingAxis() const { return swingAxis; }
  void SetSwingAxis(Vector3 a) { swingAxis = a; }
  std::optional<float> SwingLimit() const { return swingLimit; }
  void SetSwingLimit(std::optional<float> degrees) { swingLimit = degrees; }
  std::optional<float> TwistLimit() const { return twistLimit; }
  void SetTwistLimit(std::optional<float> degrees) { twistLimit = degrees; }
  float GetDamping() const { return damping; }
  void SetDamping(float d) { damping = d; }

 protected:
  Vector3 LocalAnchor() const override { return anchor; }
  Vector3 LocalAxis() const override { return axis; }
  Vector3 LocalSwingAxis() const override { return swingAxis; }
  std::optional<float> SwingLimitDegrees() const override { return swingLimit; }
  std::optional<float> TwistLimitDegrees() const override { return twistLimit; }
  float Damping() const override { return damping; }

 private:
  Vector3 anchor;
  Vector3 axis = Vector3::Right();
  Vector3 swingAxis = Vector3::Up();
  std::optional<float> swingLimit;
  std::optional<float> twistLimit;
  float damping = 5.0f;
};

}  // namespace platform
