/*
 * Freezes the relative placement of two joined bodies by storing the same anchor, axes and
 * rotation in the frame of each side. CaptureFrame reads the transforms as they stand, so bodies
 * must already be in their intended pose when it runs. Changing the connected body wakes the
 * bodies involved and captures again if the joint is in a physics world.
 */
#include "platform/physics/joint.h"

#include <cmath>

#include "platform/engine/component_registry.h"
#include "platform/engine/object.h"
#include "platform/physics/physics_world.h"

namespace platform {

void Joint::OnEnable() { PhysicsWorld::Join().Add(this); }

void Joint::OnDisable() {
  if (world) world->Remove(this);
  world = nullptr;
}

void Joint::SetConnectedBody(Rigidbody* newBody) {
  // Must come before the assignment, which drops the reference to the old partner; asleep, it
  // would not respond to losing the joint.
  if (Rigidbody* old = connectedBody.Get(); old && !old->IsKinematic()) old->WakeUp();
  connectedBody = newBody;
  ++physics_detail::DormancyChanges();
  if (newBody && !newBody->IsKinematic()) newBody->WakeUp();
  if (Rigidbody* own = GetComponent<Rigidbody>(); own && !own->IsKinematic()) own->WakeUp();
  if (world) CaptureFrame();
}

void Joint::CaptureFrame() {
  const Transform& own = GetTransform();
  const Vector3 ownPosition = own.Position();
  const Quaternion ownRotation = own.Rotation();
  const Quaternion ownInverse = Quaternion::Inverse(ownRotation);
  const Vector3 anchorWorld = own.TransformPoint(LocalAnchor());
  // Only position and rotation are undone, so the object's scale stays in the result: a local
  // anchor (1, 0, 0) at scale 2 is stored as (2, 0, 0).
  anchorOwn = ownInverse * (anchorWorld - ownPosition);

  Vector3 axis = LocalAxis().Normalized();
  if (axis == Vector3::Zero()) axis = Vector3::Right();
  Vector3 cross = LocalSwingAxis();
  // Removes the part along the axis so the two are perpendicular: axis (1, 0, 0) with swing axis
  // (1, 1, 0) leaves (0, 1, 0). Parallel or zero input leaves nothing and takes the fallback.
  cross = (cross - axis * Vector3::Dot(cross, axis)).Normalized();
  // Up is used unless the axis lies within about 26 degrees of vertical, where the cross product
  // would become too short to normalize well.
  if (cross == Vector3::Zero()) {
    // Any direction across the axis will do.
    cross = Vector3::Cross(axis, std::fabs(axis.y) < 0.9f ? Vector3::Up() : Vector3::Right())
                .Normalized();
  }
  axisOwn = axis;
  crossOwn = cross;

  const Rigidbody* newOther = connectedBody.Get();
  // With no connected body, zero and identity make every "other" value a plain world-space one.
  const Vector3 otherPosition = newOther ? newOther->GetTransform().Position() : Vector3::Zero();
  const Quaternion otherInverse =
      newOther ? Quaternion::Inverse(newOther->GetTransform().Rotation()) : Quaternion::Identity();
  anchorOther = otherInverse * (anchorWorld - otherPosition);
  // If both turn about one axis, the other by 30 degrees and this one by 90, this holds 60.
  // Normalizing removes rounding drift from the product.
  relativeRotation = (otherInverse * ownRotation).Normalized();
  axisOther = otherInverse * (ownRotation * axisOwn);
  crossOther = otherInverse * (ownRotation * crossOwn);
  framed = true;
  // Tells a joint framed against a body that has since gone from one that was framed against the
  // world.
  framedWithBody = newOther != nullptr;
}

void CharacterJoint::DescribeFields(FieldTable<CharacterJoint>& t) {
  Joint::DescribeFields(t);
  t.Add("anchor", &CharacterJoint::anchor)
      .Add("axis", &CharacterJoint::axis)
      .Add("swingAxis", &CharacterJoint::swingAxis)
      .Add("swingLimit", &CharacterJoint::swingLimit)
      .Add("twistLimit", &CharacterJoint::twistLimit)
      .Add("damping", &CharacterJoint::damping);
}

void CharacterJoint::CheckConfiguration(std::vector<std::string>& problems) const {
  // The limit is on the squared length, so axes shorter than 1e-5 count as zero.
  if (axis.SqrMagnitude() < 1e-10f) problems.push_back("field \"axis\": must not be zero");
  if (swingLimit && *swingLimit < 0.0f)
    problems.push_back("field \"swingLimit\": must be 0 or more degrees, got " +
                       physics_detail::FormatNumber(*swingLimit));
  if (twistLimit && *twistLimit < 0.0f)
    problems.push_back("field \"twistLimit\": must be 0 or more degrees, got " +
                       physics_detail::FormatNumber(*twistLimit));
  if (damping < 0.0f)
    problems.push_back("field \"damping\": must be 0 or more, got " +
                       physics_detail::FormatNumber(damping));
}

SK_REGISTER_COMPONENT(FixedJoint);
SK_REGISTER_COMPONENT(CharacterJoint);

}  // namespace platform
