/*
 * Moves a body through three states: animated, ragdolled and blending back. Awake gathers the
 * bones and has to run first. SetRagdolled hands the pose to physics or back to the animator,
 * switching the kinematic and animator flags together so that the two do not both drive the bones.
 * LateUpdate then mixes each frame's animated pose with the rotations stored at switch-off until
 * the blend ends.
 */
#include "racers/ragdoll_helper.h"

#include <algorithm>

#include "platform/engine/component_registry.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/math/mathf.h"

namespace racers {

SK_REGISTER_COMPONENT(ArmIK);
SK_REGISTER_COMPONENT(RagdollHelper);
SK_REGISTER_COMPONENT(ZeroRotationWhileRagdolling);

namespace {
// Every transform below `root`, `root` first, depth first in child order.
void CollectTransforms(platform::Transform& root, std::vector<platform::Transform*>& out) {
  out.push_back(&root);
  for (platform::Transform* child : root.Children()) CollectTransforms(*child, out);
}
}  // namespace

void RagdollHelper::Awake() {
  rigidBodies.clear();
  // The search can also return a rigid body on the root itself. That one is no bone, and
  // SetKinematic must not switch it.
  for (platform::Rigidbody* body : GetObject().GetComponentsInChildren<platform::Rigidbody>(true))
    if (&body->GetObject() != &GetObject()) {
      // The bones only follow the animation until the bean ragdolls; where they fall is
      // only seen (play reads nothing of it), so unwatched play need not simulate it.
      body->SetDormantWhileKinematic(true);
      body->SetCosmetic(true);
      rigidBodies.emplace_back(body);
    }
  if (platform::Transform* h = hips.Get())
    hipsRB = h->GetObject().GetComponent<platform::Rigidbody>();
  anim = GetObject().GetComponentInChildren<platform::Animator>(true);
  // The bones' animated pose is only drawn, and read once the bean ragdolls.
  if (platform::Animator* a = anim.Get()) a->SetPoseIsCosmetic(true);
  if (ArmIK* arm = rightArmIK.Get()) arm->SetEnabled(false);
  if (ArmIK* arm = leftArmIK.Get()) arm->SetEnabled(false);
  SetKinematic(true);

  std::vector<platform::Transform*> all;
  CollectTransforms(GetTransform(), all);
  bodyParts.clear();
  for (platform::Transform* t : all) {
    // Excluded transforms keep the animator's pose during the blend. Their children are still
    // listed, because the tree was flattened first.
    const bool excluded = std::any_of(transformsNotToLerp.begin(), transformsNotToLerp.end(),
                                      [t](const auto& ref) { return ref.Get() == t; });
    if (excluded) continue;
    BodyPart part;
    part.transform = t;
    part.defaultPosition = t->LocalPosition();
    bodyParts.push_back(part);
  }
  // Measured in the pose at Awake; zero when a point is missing, as GetAveragePosition then falls
  // back to the root.
  averageOffsetFromRoot = GetAveragePosition() - GetTransform().Position();
}

void RagdollHelper::SetKinematic(bool kinematic) {
  for (auto& ref : rigidBodies)
    if (platform::Rigidbody* body = ref.Get()) body->SetIsKinematic(kinematic);
}

// A call drops any pending callback and takes the new duration even when the state stays the same.
// Switching on a body that is already ragdolled returns without running `onComplete`.
bool RagdollHelper::SetRagdolled(bool value, float getUpDuration, std::function<void()> onComplete,
                                 std::optional<std::string> animTrigger, bool death) {
  (void)death;
  onBlendComplete = nullptr;
  ragdollToAnimatorBlendTime = getUpDuration;
  if (value) {
    if (state == RagdollState::ragdolled) return true;
    SetKinematic(false);
    if (platform::Animator* a = anim.Get()) a->SetEnabled(false);
    state = RagdollState::ragdolled;
    if (onComplete) onComplete();
    return true;
  }
  if (state != RagdollState::ragdolled) return true;
  SetKinematic(true);
  ragdollingEndTime = platform::Time::TimeSinceStart();
  if (platform::Animator* a = anim.Get()) a->SetEnabled(true);
  state = RagdollState::blendToAnim;
  // Stored before the animator poses the bones again, as these rotations are where the blend
  // starts.
  for (BodyPart& part : bodyParts)
    if (platform::Transform* t = part.transform.Get()) part.storedRotation = t->LocalRotation();
  // The second part starts from the first one's rotation instead of its own.
  if (bodyParts.size() > 1) bodyParts[1].storedRotation = bodyParts[0].storedRotation;
  if (platform::Animator* a = anim.Get()) {
    if (animTrigger) {
      a->SetTrigger(*animTrigger);
    } else {
      const platform::Transform* h = hips.Get();
      // A hips forward axis that points upwards means the body lies on its back. Without hips the
      // belly trigger is used.
      const bool onBack = h && h->Forward().y > 0.0f;
      a->SetTrigger(onBack ? "GetUpFromBack" : "GetUpFromBelly");
    }
  }
  onBlendComplete = std::move(onComplete);
  return true;
}

void RagdollHelper::LateUpdate() {
  if (state != RagdollState::blendToAnim) return;
  // With a blend time of 0.5 and the default transition time of 0.05, 0.3 s after the switch
  // `since` is 0.25 and the blend 0.5. During the first 0.05 s `since` is negative and the clamp
  // holds the blend at 1, the full ragdoll pose. A blend time of 0 ends the blend on the first
  // LateUpdate.
  const double since =
      platform::Time::TimeSinceStart() - ragdollingEndTime - animatorToGetUpTransitionTime;
  const float blend =
      ragdollToAnimatorBlendTime > 0.0f
          ? platform::Mathf::Clamp01(1.0f - static_cast<float>(since) / ragdollToAnimatorBlendTime)
          : 0.0f;
  for (BodyPart& part : bodyParts) {
    platform::Transform* t = part.transform.Get();
    if (!t) continue;
    if (t == putzBalloon.Get()) {
      t->SetLocalPosition({});
      t->SetRotation(platform::Quaternion::Identity());
    } else if (t != &GetTransform()) {
      // Blend 1 gives the stored rotation, 0 the animated one. The root is passed over, so the
      // blend leaves the whole body's facing alone.
      t->SetLocalRotation(
          platform::Quaternion::Slerp(t->LocalRotation(), part.storedRotation, blend));
    }
  }
  if (blend <= 0.0f) {
    state = RagdollState::animated;
    // The state is set and the callback moved out before it runs, because it may call SetRagdolled
    // and leave a new callback, which clearing afterwards would erase.
    if (auto done = std::move(onBlendComplete)) {
      onBlendComplete = nullptr;
      done();
    }
  }
}

platform::Vector3 RagdollHelper::GetAveragePosition() const {
  const platform::Transform* l = leftFoot.Get();
  const platform::Transform* r = rightFoot.Get();
  const platform::Transform* h = hips.Get();
  const platform::Transform* top = head.Get();
  if (!l || !r || !h || !top) {
    platform::Log::Error("Missing average position point!");
    return GetTransform().Position();
  }
  // The feet count as one point, their midpoint, so feet, hips and head weigh about a third each.
  return ((l->Position() + r->Position()) * 0.5f + h->Position() + top->Position()) * 0.3333f;
}

void RagdollHelper::AddTumbleForce(platform::Vector3 lowerBodyForce,
                                   platform::Vector3 upperBodyForce) {
  const platform::Transform* h = hips.Get();
  const float hipsY = h ? h->Position().y : GetTransform().Position().y;
  for (auto& ref : rigidBodies) {
    platform::Rigidbody* body = ref.Get();
    if (!body) continue;
    // Equal height counts as lower, so a rigid body on the hips gets `lowerBodyForce`.
    const bool lower = body->GetTransform().Position().y <= hipsY;
    body->AddForce(lower ? lowerBodyForce : upperBodyForce,
                   platform::Rigidbody::ForceMode::Impulse);
  }
}

// While the rigid body is kinematic or unset, the transform keeps the pose it has. Otherwise the
// rotation is reset every frame, undoing what the simulation turned.
void ZeroRotationWhileRagdolling::LateUpdate() {
  const platform::Rigidbody* body = rigidbody.Get();
  if (!body || body->IsKinematic()) return;
  GetTransform().SetRotation(platform::Quaternion::Identity());
  if (zeroPositionAlso) GetTransform().SetLocalPosition({});
}

}  // namespace racers
