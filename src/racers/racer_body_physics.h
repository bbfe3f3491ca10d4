#pragma once
// RacerBodyPhysics: the physical parts of a racer's body. The interaction capsule and its
// rigid body stand for the racer against collision-based obstructions (off, kinematic
// and asleep unless the racer is in such an obstruction's range); the ragdoll takes over
// the body's bones when the racer dies, and is put back under the animation when it
// respawns.
//
// The parts are the body's: its capsule, rigid body and RagdollHelper on the body's
// root, its bones under the child named "joints". The ragdoll's colliders are every
// active collider below the racer except the capsule and those on the ignored layer.
#include <vector>

#include "platform/engine/ref.h"
#include "platform/engine/transform.h"
#include "platform/math/vector3.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "racers/ragdoll_helper.h"

namespace racers {

class PathFollower;

class RacerBodyPhysics {
 public:
  // Colliders on this layer belong to the body but never to its ragdoll (a cape, a
  // balloon's string).
  static constexpr int kRagdollIgnoredLayer = 20;

  // Takes the capsule, rigid body, ragdoll and joints of the body at `bodyTransform`.
  void TakeFrom(platform::Transform& bodyTransform);
  // The same, only for the parts not taken yet.
  void FillFrom(platform::Transform& bodyTransform);
  // Uses the capsule as the interaction collider and records its defaults.
  void AssignCollider(platform::CapsuleCollider* collider);

  // Switches the capsule; the rigid body stops, and wakes dynamic or sleeps kinematic.
  void ToggleInteractionCollider(bool active);
  // Another shape for the capsule (an item's duck), and its own shape back.
  void SetCapsuleShape(platform::Vector3 center, float radius, float height);
  void RestoreCapsuleShape();
  void ToggleRagdollColliders(bool active);
  // Puts the body back under its animation for `owner`: the bodies still, the arms'
  // IK off, the hips home, the ragdoll's colliders found again and off, gravity back,
  // grips let go, the ragdoll off and disabled.
  void ResetRagdoll(PathFollower& owner);
  // The body goes limp and is thrown by `momentum` × 10 at the lower body and (1, 1, 1)
  // above the hips; a racer standing still (momentum below 1) is thrown down instead.
  void GoLimp(platform::Vector3 momentum);

  platform::CapsuleCollider* InteractionCollider() const { return interactionCollider.Get(); }
  platform::Rigidbody* InteractionRigidBody() const { return interactionRigidBody.Get(); }
  bool IsInteractionColliderActive() const { return interactionColliderActive; }
  RagdollHelper* GetRagdollHelper() const { return ragdollHelper.Get(); }
  platform::Transform* RagdollJoints() const { return ragdollJoints.Get(); }
  const std::vector<platform::Ref<platform::Collider>>& RagdollColliders() const {
    return ragdollColliders;
  }
  platform::Vector3 DefaultColliderCenter() const { return defaultColliderCenter; }
  float DefaultColliderRadius() const { return defaultColliderRadius; }
  float DefaultColliderHeight() const { return defaultColliderHeight; }

 private:
  // The body's descendant named "joints", or nullptr.
  static platform::Transform* FindJoints(platform::Transform& bodyTransform);

  platform::Ref<platform::Rigidbody> interactionRigidBody;
  platform::Ref<platform::CapsuleCollider> interactionCollider;
  platform::Vector3 defaultColliderCenter;
  float defaultColliderRadius = 0.0f;
  float defaultColliderHeight = 0.0f;
  // The flag stands for the capsule's state when the body has none.
  bool interactionColliderActive = false;
  platform::Ref<RagdollHelper> ragdollHelper;
  std::vector<platform::Ref<platform::Collider>> ragdollColliders;
  platform::Ref<platform::Transform> ragdollJoints;
};

}  // namespace racers
