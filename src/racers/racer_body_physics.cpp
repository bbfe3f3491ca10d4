/*
 * Switches a racer's body between two physical forms: one capsule with a rigid body while it runs,
 * and loose bones once it dies. TakeFrom or FillFrom first collects the parts from a body;
 * ResetRagdoll then gathers the ragdoll's colliders into the list that GoLimp later turns on.
 * Until that gathering has run, a death would enable no bone colliders. A body may lack some of
 * the parts, so they are tested before use.
 */
#include "racers/racer_body_physics.h"

#include "core/helpers.h"
#include "platform/engine/engine.h"
#include "platform/engine/object.h"
#include "platform/physics/joint.h"
#include "racers/arm_ik.h"
#include "racers/path_follower.h"

namespace racers {
using platform::Vector3;

platform::Transform* RacerBodyPhysics::FindJoints(platform::Transform& bodyTransform) {
  const auto isJoints = [](platform::Transform* t) { return t->GetObject().Name() == "joints"; };
  return core::Helpers::FindChildRecursive(&bodyTransform, isJoints);
}

void RacerBodyPhysics::TakeFrom(platform::Transform& bodyTransform) {
  platform::Object& bodyObject = bodyTransform.GetObject();
  AssignCollider(bodyObject.GetComponent<platform::CapsuleCollider>());
  interactionRigidBody = bodyObject.GetComponent<platform::Rigidbody>();
  ragdollHelper = bodyObject.GetComponent<RagdollHelper>();
  ragdollJoints = FindJoints(bodyTransform);
}

// Parts already held stay, but the joints are replaced whenever this body has some; unlike in
// TakeFrom, a body without them leaves the old reference alone.
void RacerBodyPhysics::FillFrom(platform::Transform& bodyTransform) {
  platform::Object& bodyObject = bodyTransform.GetObject();
  if (!interactionRigidBody) interactionRigidBody = bodyObject.GetComponent<platform::Rigidbody>();
  if (!interactionCollider) AssignCollider(bodyObject.GetComponent<platform::CapsuleCollider>());
  if (!ragdollHelper) ragdollHelper = bodyObject.GetComponent<RagdollHelper>();
  if (platform::Transform* joints = FindJoints(bodyTransform)) ragdollJoints = joints;
}

// The defaults are read from the capsule's present shape, so assigning one that is still ducked
// would make the duck its default. Null drops the capsule but leaves the earlier defaults in
// place.
void RacerBodyPhysics::AssignCollider(platform::CapsuleCollider* collider) {
  interactionCollider = collider;
  if (!collider) return;
  defaultColliderCenter = collider->Center();
  defaultColliderRadius = collider->Radius();
  defaultColliderHeight = collider->Height();
}

// Leaves the recorded defaults untouched, which is what lets RestoreCapsuleShape undo it.
void RacerBodyPhysics::SetCapsuleShape(platform::Vector3 center, float radius, float height) {
  platform::CapsuleCollider* collider = interactionCollider.Get();
  if (!collider) return;
  collider->SetCenter(center);
  collider->SetRadius(radius);
  collider->SetHeight(height);
}

void RacerBodyPhysics::RestoreCapsuleShape() {
  SetCapsuleShape(defaultColliderCenter, defaultColliderRadius, defaultColliderHeight);
}

void RacerBodyPhysics::ToggleInteractionCollider(bool active) {
  // Set before the parts are tested, so the flag follows the request even on a body with no
  // capsule or rigid body.
  interactionColliderActive = active;
  if (platform::CapsuleCollider* collider = interactionCollider.Get()) collider->SetEnabled(active);
  platform::Rigidbody* body = interactionRigidBody.Get();
  if (!body) return;
  body->SetVelocity({});
  if (active) {
    body->WakeUp();
    body->SetSleepThreshold(0.0f);
    body->SetIsKinematic(false);
  } else {
    body->Sleep();
    body->SetIsKinematic(true);
  }
}

void RacerBodyPhysics::ToggleRagdollColliders(bool active) {
  for (auto& ref : ragdollColliders)
    if (platform::Collider* collider = ref.Get()) collider->SetEnabled(active);
}

// Needs the interaction capsule assigned beforehand, since the gathering below recognises it by
// comparison. Without a helper the colliders are still gathered and turned off, but the bones are
// left as they are.
void RacerBodyPhysics::ResetRagdoll(PathFollower& owner) {
  if (platform::Rigidbody* body = interactionRigidBody.Get()) body->SetVelocity({});
  RagdollHelper* helper = ragdollHelper.Get();
  if (helper) {
    if (ArmIK* arm = helper->rightArmIK.Get()) arm->ClearWeights();
    if (ArmIK* arm = helper->leftArmIK.Get()) arm->ClearWeights();
    if (platform::Transform* hips = helper->hips.Get()) hips->SetLocalPosition({});
    helper->player = &owner;
  }
  ragdollColliders.clear();
  // Walked, not listed: a respawn allocates nothing once the list has its size.
  owner.GetObject().ForEachComponentInChildren<platform::Collider>(
      [this](platform::Collider* collider) {
        // A listed capsule would be switched off here and on at death, bypassing
        // ToggleInteractionCollider and its flag.
        if (collider == interactionCollider.Get() ||
            collider->GetObject().Layer() == kRagdollIgnoredLayer)
          return;
        ragdollColliders.emplace_back(collider);
      });
  ToggleRagdollColliders(false);
  if (!helper) return;
  for (const auto& ref : helper->RigidBodies()) {
    platform::Rigidbody* body = ref.Get();
    if (!body) continue;
    body->SetUseGravity(true);
    // Joints attach the racer to items it grabbed; a fresh body holds nothing.
    for (platform::FixedJoint* joint : body->GetObject().GetComponents<platform::FixedJoint>())
      platform::Destroy(joint);
  }
  helper->SetRagdolled(false, 1000.0f);
  helper->SetEnabled(false);
}

void RacerBodyPhysics::GoLimp(Vector3 momentum) {
  RagdollHelper* helper = ragdollHelper.Get();
  if (!helper) return;
  helper->SetEnabled(true);
  // The bones go dynamic first: a kinematic body takes no impulse, and the throw would
  // be lost.
  helper->SetRagdolled(true, 1000.0f);
  // A racer standing still is thrown down onto the course rather than not at all.
  if (momentum.SqrMagnitude() < 1.0f) momentum.y = -5.0f;
  // For example, momentum (0.6, 0, 0) has squared length 0.36, so y becomes -5 and the throw is
  // (6, -50, 0); the sideways part is kept.
  helper->AddTumbleForce(momentum * 10.0f, Vector3::One());
  ToggleRagdollColliders(true);
}

}  // namespace racers
