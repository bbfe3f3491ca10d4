#pragma once
// SpringBone: a bone that trails behind its parent's motion on a spring, for loose parts
// a skeleton's clips do not animate (a cape, a ponytail). The bone's tip — `springLength`
// along `boneAxis` from the bone — is a point mass: each frame, after the animation, it
// keeps its momentum less `dragForce`, is pulled back towards where the animated pose
// puts it by `stiffnessForce` and pushed by the constant `springForce`, stays at
// `springLength` from the bone, and the bone turns to point at it.
//
// Fields: `boneAxis` (local, towards the tip; default down), `springLength` (units),
// `stiffnessForce` (0 ... 1 of the way back per frame), `dragForce` (0 ... 1 of the
// momentum lost per frame), `springForce` (world units per frame, e.g. a light pull down;
// owners may change it at run time). Forces are per frame, as the pose is kept per frame.
//
// The bone is only drawn: headless runs (Animator::SetHeadless) leave it as it is.
#include "platform/engine/component.h"
#include "platform/engine/fields.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace platform {

class SpringBone : public Component {
 public:
  static void DescribeFields(FieldTable<SpringBone>& t);

  Vector3 boneAxis{0.0f, -1.0f, 0.0f};
  float springLength = 0.5f;
  float stiffnessForce = 0.05f;
  float dragForce = 0.4f;
  Vector3 springForce{0.0f, -0.003f, 0.0f};

  // Where the simulated tip is now (world).
  Vector3 TipPosition() const { return currentTip; }
  // Forgets the motion: the tip goes back to where the pose puts it, at rest (after a
  // teleport such as a respawn).
  void ResetTip();

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  // Where the tip is in the animated pose.
  Vector3 RestTip() const;

  Quaternion restLocalRotation;
  Vector3 currentTip;
  Vector3 previousTip;
  bool started = false;
};

}  // namespace platform
