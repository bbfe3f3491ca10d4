/*
 * Simulates the bone's tip as one point in world space and turns the bone to face it. Start
 * records the local rotation as the rest pose and seeds the tip; each LateUpdate after that
 * restores the pose, advances the tip and aims the bone at it. No velocity is stored: it is the
 * gap between previousTip and currentTip, so making them equal, as ResetTip does, brings the tip
 * to rest.
 */
#include "platform/animation/spring_bone.h"

#include "platform/animation/animator.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/transform.h"

namespace platform {

SK_REGISTER_COMPONENT(SpringBone);

void SpringBone::DescribeFields(FieldTable<SpringBone>& t) {
  t.Add("boneAxis", &SpringBone::boneAxis)
      .Add("springLength", &SpringBone::springLength)
      .InRange(0.001f, 100.0f)
      .Add("stiffnessForce", &SpringBone::stiffnessForce)
      .InRange(0.0f, 1.0f)
      .Add("dragForce", &SpringBone::dragForce)
      .InRange(0.0f, 1.0f)
      .Add("springForce", &SpringBone::springForce);
}

Vector3 SpringBone::RestTip() const {
  const Transform& bone = GetTransform();
  const Quaternion parentRotation = bone.Parent() ? bone.Parent()->Rotation() : Quaternion();
  Vector3 axis = parentRotation * (restLocalRotation * boneAxis);
  // An axis too short to normalise falls back to world down.
  if (axis.SqrMagnitude() < 1e-12f) axis = Vector3(0.0f, -1.0f, 0.0f);
  return bone.Position() + axis.Normalized() * springLength;
}

void SpringBone::ResetTip() {
  currentTip = RestTip();
  previousTip = currentTip;
}

void SpringBone::Start() {
  restLocalRotation = GetTransform().LocalRotation();
  started = true;
  ResetTip();
}

void SpringBone::LateUpdate() {
  if (!started || Animator::Headless()) return;
  Transform& bone = GetTransform();
  // The clips do not key this bone: start every frame from its rest turn under the
  // parent's animated pose.
  bone.SetLocalRotation(restLocalRotation);
  const Vector3 origin = bone.Position();
  const Vector3 rest = RestTip();
  // A jump of the whole body (a respawn, a placement) is no swing.
  if ((currentTip - rest).SqrMagnitude() > 4.0f * springLength * springLength) ResetTip();

  const Vector3 momentum = (currentTip - previousTip) * (1.0f - dragForce);
  // With dragForce 0.4, a tip that moved 0.1 last frame carries on by 0.06; with stiffnessForce
  // 0.05, a tip 0.2 from rest is pulled back by 0.01.
  Vector3 next = currentTip + momentum + (rest - currentTip) * stiffnessForce + springForce;
  Vector3 fromOrigin = next - origin;
  if (fromOrigin.SqrMagnitude() < 1e-12f) fromOrigin = rest - origin;
  next = origin + fromOrigin.Normalized() * springLength;
  previousTip = currentTip;
  currentTip = next;

  // The bone is still in its rest turn here, so the turn from this direction to the tip is the
  // whole swing; it multiplies on the left because both directions are in world space.
  const Vector3 aim = bone.TransformDirection(boneAxis);
  bone.SetRotation(Quaternion::FromToRotation(aim, currentTip - origin) * bone.Rotation());
}

}  // namespace platform
