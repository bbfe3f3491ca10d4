#pragma once
// RagdollHelper: switches a bean's body between its animation and a physics ragdoll.
// Switched on, every bone's rigid body goes dynamic and the animator stops, so the body
// falls and tumbles; switched off, the bodies go kinematic, the animator resumes with a
// get-up trigger, and for a short while each bone is blended from the pose the ragdoll
// left towards the animation.
//
// It lives on the body's root. The bones are the transforms below it that carry rigid
// bodies (with colliders and joints to their parent bones).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/engine/component.h"
#include "platform/engine/enum_names.h"
#include "platform/engine/fields.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"
#include "platform/physics/rigidbody.h"
#include "racers/arm_ik.h"

namespace racers {

class PathFollower;

class RagdollHelper : public platform::Component {
 public:
  enum class RagdollState { animated = 0, ragdolled = 1, blendToAnim = 2 };

  struct BodyPart {
    platform::Ref<platform::Transform> transform;
    platform::Quaternion storedRotation;
    platform::Vector3 defaultPosition;  // local
  };

  static void DescribeFields(platform::FieldTable<RagdollHelper>& t) {
    t.Add("leftToes", &RagdollHelper::leftToes)
        .Add("rightToes", &RagdollHelper::rightToes)
        .Add("leftFoot", &RagdollHelper::leftFoot)
        .Add("rightFoot", &RagdollHelper::rightFoot)
        .Add("head", &RagdollHelper::head)
        .Add("hips", &RagdollHelper::hips)
        .Add("rightArmIK", &RagdollHelper::rightArmIK)
        .Add("leftArmIK", &RagdollHelper::leftArmIK)
        .Add("transformsNotToLerp", &RagdollHelper::transformsNotToLerp)
        .Add("putzBalloon", &RagdollHelper::putzBalloon)
        .Add("customDeathFX", &RagdollHelper::customDeathFX)
        .Add("animatorToGetUpTransitionTime", &RagdollHelper::animatorToGetUpTransitionTime);
  }

  platform::Ref<platform::Transform> leftToes, rightToes, leftFoot, rightFoot, head, hips;
  platform::Ref<ArmIK> rightArmIK, leftArmIK;
  std::vector<platform::Ref<platform::Transform>> transformsNotToLerp;
  platform::Ref<platform::Transform> putzBalloon;
  int customDeathFX = 0;
  float animatorToGetUpTransitionTime = 0.05f;
  // The racer wearing the body.
  platform::Ref<PathFollower> player;

  // Switches the ragdoll on or off (see the class comment); `onComplete` runs at once when
  // switching on, and when the blend back ends when switching off. Always true.
  bool SetRagdolled(bool value, float getUpDuration, std::function<void()> onComplete = {},
                    std::optional<std::string> animTrigger = std::nullopt, bool death = false);
  // The mean of the feet, hips and head (world); the helper's own position, with an
  // error, when one of them is missing.
  platform::Vector3 GetAveragePosition() const;
  // An impulse to every bone: `lowerBodyForce` for those not above the hips, else
  // `upperBodyForce`.
  void AddTumbleForce(platform::Vector3 lowerBodyForce, platform::Vector3 upperBodyForce);

  RagdollState State() const { return state; }
  const std::vector<platform::Ref<platform::Rigidbody>>& RigidBodies() const { return rigidBodies; }
  platform::Rigidbody* HipsRB() const { return hipsRB.Get(); }
  const std::vector<BodyPart>& BodyParts() const { return bodyParts; }
  platform::Vector3 AverageOffsetFromRoot() const { return averageOffsetFromRoot; }

 protected:
  void Awake() override;
  // The blend back to the animation, after the animation has posed the body.
  void LateUpdate() override;

 private:
  void SetKinematic(bool kinematic);

  std::vector<platform::Ref<platform::Rigidbody>> rigidBodies;
  platform::Ref<platform::Rigidbody> hipsRB;
  std::vector<BodyPart> bodyParts;
  platform::Ref<platform::Animator> anim;
  std::function<void()> onBlendComplete;
  RagdollState state = RagdollState::animated;
  float ragdollToAnimatorBlendTime = 0.0f;
  double ragdollingEndTime = -100.0;
  platform::Vector3 averageOffsetFromRoot;
};

// Keeps a bone upright (world rotation identity, and optionally at its parent's origin)
// while its rigid body is a ragdoll's (not kinematic). For parts that must not spin, such
// as a balloon on a string.
class ZeroRotationWhileRagdolling : public platform::Component {
 public:
  static void DescribeFields(platform::FieldTable<ZeroRotationWhileRagdolling>& t) {
    t.Add("rigidbody", &ZeroRotationWhileRagdolling::rigidbody)
        .Add("zeroPositionAlso", &ZeroRotationWhileRagdolling::zeroPositionAlso);
  }
  platform::Ref<platform::Rigidbody> rigidbody;
  bool zeroPositionAlso = false;

 protected:
  void LateUpdate() override;
};

}  // namespace racers
